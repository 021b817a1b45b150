/*
 * Shows the mission-complete panel in the first frame where the controller reports the mission
 * finished and its result panel is up. A latch keeps it from coming back after Kapat while that
 * report stands.
 */
#include "levels/GorevSonu.h"

#include <string>

#include "boot/Dil.h"
#include "levels/BolumKatalogu.h"
#include "levels/Sistem_ParkEt.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"

void GorevSonu::OnStart() {
  if (panel) panel->SetActive(false);
}

void GorevSonu::OnFrame() {
  if (!kontrol || !panel) return;
  if (!kontrol->gorevTamamlandi) {
    // Clearing the latch here lets the next completed mission show the panel again.
    gosterildi_ = false;
    return;
  }
  const bool sonuc = kontrol->arayuz_oyunsonu && kontrol->arayuz_oyunsonu->activeInHierarchy();
  if (gosterildi_ || !sonuc) return;
  gosterildi_ = true;
  const int g = kontrol->GorevNo;
  if (t_gorev) t_gorev->SetText(Dil::Al("gorevname_" + std::to_string(g)));
  // Without a catalogue the most is shown as 0.
  const int enCok = katalog ? katalog->MaxYildiz(g) : 0;
  if (t_yildiz)
    t_yildiz->SetText(Dil::Al("gorev_tamam_yildiz") + ": " + std::to_string(kayit::Toplam(kayit::GorevYildiz(g))) + " / " +
                      std::to_string(enCok));
  if (t_kupa) t_kupa->SetText(Dil::Al("gorev_tamam_kupa") + ": " + std::to_string(kayit::Toplam(kayit::kKupa)));
  panel->SetActive(true);
}

void GorevSonu::Kapat() {
  if (panel) panel->SetActive(false);
}
