// Level controller: the rewarded video that doubles a won level's reward.
#include <memory>
#include <string>

#include "boot/Dil.h"
#include "levels/Sistem_ParkEt.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"

void Sistem_ParkEt::OdulluReklam_yukle() {
  if (!OdulluReklam) return;
  cp::AdRequest istek;
  OdulluReklam->LoadAd(istek, kimlik_odullu);
}

void Sistem_ParkEt::SansliOdul() { OdulluReklam_goster(); }

void Sistem_ParkEt::OdulluReklam_goster() {
  if (!OdulluReklam || !OdulluReklam->IsLoaded()) return;
  // The handlers hold a weak flag of this visit's controller: a callback that outlives
  // the controller finds it cleared and does nothing.
  std::weak_ptr<bool> canli = canli_;
  OdulluReklam->SetOnUserEarnedReward([this, canli](const cp::Reward& odul) {
    if (auto c = canli.lock(); c && *c) OdulluReklam_odulver(nullptr, odul);
  });
  OdulluReklam->SetOnAdClosed([this, canli]() {
    if (auto c = canli.lock(); c && *c) OdulluReklam_kapatildi(nullptr, nullptr);
  });
  reklamKaydi_ = true;
  OdulluReklam->Show();
  OgeGoster(8, false);
  Myprefs::SetInt(kayit::kReklamOdulu, 1);
}

void Sistem_ParkEt::OdulluReklam_odulver(const void* sender, const cp::Reward& odul) {
  (void)sender;
  (void)odul;
  engine().log().Info("ödül alındı");
  const int h = hamodul;
  EtiketYaz(Oge(3), "2x " + Dil::Al("kazanc") + ": " + std::to_string(2 * h));
  if (cp::SceneObject* e = Oge(8)) {
    if (cp::SceneObject* b = e->FindChild("Button")) b->SetActive(false);
    if (cp::SceneObject* t = e->FindChild("Text"))
      if (auto* label = t->GetComponent<cp::Text>()) label->SetText(Dil::Al("odulikiyekatlandi"));
  }
  kayit::ToplamaEkle(kayit::kKupa, kayit::DoygunTopla(h, h));
  LiderTablosunaKaydet();
}

void Sistem_ParkEt::OdulluReklam_kapatildi(const void* sender, const void* args) {
  (void)sender;
  (void)args;
  engine().log().Info("kapatıldı");
}
