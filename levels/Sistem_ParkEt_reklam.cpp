// Level controller: the rewarded video that doubles a won level's reward.
#include <memory>
#include <string>

#include "boot/Dil.h"
#include "common/OyunAyarlari.h"
#include "levels/Sistem_ParkEt.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/services.h"

void Sistem_ParkEt::OdulluReklam_yukle() {
  if (!OdulluReklam) return;
  cp::AdRequest istek;
  OdulluReklam->LoadAd(istek, kimlik_odullu);
}

void Sistem_ParkEt::SansliOdul() { OdulluReklam_goster(); }

void Sistem_ParkEt::OdulluReklam_goster() {
  if (!OdulluReklam || !OdulluReklam->IsLoaded()) return;
  // The payout belongs to the record, not to this panel: a video that ends after this
  // scene visit (the clip plays on over the next scene) still credits the reward of the
  // level it was shown for. The handlers hold a weak flag of this visit's controller and
  // go through it only while it lives.
  std::weak_ptr<bool> canli = canli_;
  cp::Engine* motor = &engine();
  const int h = hamodul;
  OdulluReklam->SetOnUserEarnedReward([this, canli, motor, h](const cp::Reward& odul) {
    if (auto c = canli.lock(); c && *c)
      OdulluReklam_odulver(nullptr, odul);
    else
      CiftOdulKaydet(*motor, h);
  });
  OdulluReklam->SetOnAdClosed([this, canli, motor]() {
    if (auto c = canli.lock(); c && *c)
      OdulluReklam_kapatildi(nullptr, nullptr);
    else
      motor->log().Said("rewarded video: closed", "kapatıldı");
  });
  OdulluReklam->Show();
  OgeGoster(8, false);
  Myprefs::SetInt(kayit::kReklamOdulu, 1);
}

void Sistem_ParkEt::CiftOdulKaydet(cp::Engine& motor, int h) {
  motor.log().Said("rewarded video: the reward is earned", "ödül alındı");
  // Added the way every trophy is: it saturates at the limit and never wraps.
  {
    Myprefs::Toplu odul;
    kayit::ToplamaEkle(kayit::kKupa, kayit::DoygunTopla(h, h));
  }
  if (motor.services())
    motor.services()->ReportScore(kayit::Toplam(kayit::kKupa), OyunAyarlari::Al(motor).gpgs.leaderboard_usta_ofrler,
                                  [](bool) {});
}

void Sistem_ParkEt::OdulluReklam_odulver(const void* sender, const cp::Reward& odul) {
  (void)sender;
  (void)odul;
  const int h = hamodul;
  EtiketYaz(Oge(3), "2x " + Dil::Al("kazanc") + ": " + std::to_string(2 * h));
  if (cp::SceneObject* e = Oge(8)) {
    if (cp::SceneObject* b = e->FindChild("Button")) b->SetActive(false);
    if (cp::SceneObject* t = e->FindChild("Text"))
      if (auto* label = t->GetComponent<cp::Text>()) label->SetText(Dil::Al("odulikiyekatlandi"));
  }
  CiftOdulKaydet(engine(), h);
}

void Sistem_ParkEt::OdulluReklam_kapatildi(const void* sender, const void* args) {
  (void)sender;
  (void)args;
  engine().log().Said("rewarded video: closed", "kapatıldı");
}
