#include "menus/LiderlikTablosu.h"

#include "boot/Dil.h"
#include "common/OyunAyarlari.h"
#include "platform/services.h"

void LiderlikTablosu::Yenile() {
  if (!engine().services()) {
    if (T_liste) T_liste->SetText(Dil::Al("liderlik_hata"));
    return;
  }
  std::weak_ptr<bool> canli = canli_;
  engine().services()->LoadScores(
      OyunAyarlari::Al(engine()).gpgs.leaderboard_usta_ofrler,
      [this, canli](cp::ServiceStatus durum, std::vector<cp::LeaderboardEntry> skorlar) {
        if (canli.expired() || !T_liste) return;
        if (durum != cp::ServiceStatus::Success) {
          T_liste->SetText(Dil::Al("liderlik_hata"));
          return;
        }
        if (skorlar.empty()) {
          T_liste->SetText(Dil::Al("liderlik_bos"));
          return;
        }
        std::string liste;
        int n = 0;
        for (const cp::LeaderboardEntry& s : skorlar) {
          if (n++ == EnFazlaSatir) break;
          int sira = s.rank > 0 ? s.rank : n;
          liste += std::to_string(sira) + ". " + s.player + "   " + std::to_string(s.score) + "\n";
        }
        T_liste->SetText(liste);
      });
}
