/*
 * Swaps the outline's materials as the car's box enters and leaves the bay. A level start stores
 * the bay's lines beside their own materials; OnFrame then applies the park rule and hands the
 * result to Boya, which touches the materials only when that result changes. With the setting off,
 * no bay is taken up.
 */
#include "levels/ParkCercevesi.h"

#include "persistence/KayitAnahtarlari.h"
#include "persistence/SurusYardimlari.h"
#include "platform/physics.h"

void ParkCercevesi::OnStart() {
  acik = yardim::Acik(kayit::kYardimParkCerceve);
  if (deneme) {
    if (acik) BayDegisti(deneme->yer);
    abonelik_ = deneme->Dinle([this](Deneme::Olay olay, const Deneme& d) {
      if (olay == Deneme::Olay::Basladi && acik) BayDegisti(d.yer);
    });
  }
  yesilBoya = cp::Material::Make("park_cizgisi_yesil", cp::Vec4(0.2f, 0.95f, 0.3f, 1.f), cp::Vec4(0.1f, 0.6f, 0.15f, 1.f));
}

std::vector<cp::MeshRenderer*> ParkCercevesi::Cizgiler(cp::SceneObject& o) {
  std::vector<cp::MeshRenderer*> out;
  for (cp::SceneObject* c : o.children())
    if (c->name().rfind("cizgi_", 0) == 0)
      if (auto* mr = c->GetComponent<cp::MeshRenderer>()) out.push_back(mr);
  return out;
}

void ParkCercevesi::Boya(bool yesilMi) {
  if (yesilMi == yesil) return;
  yesil = yesilMi;
  for (auto& [mr, kendi] : cizgiler) mr->material = yesil ? yesilBoya : kendi;
}

void ParkCercevesi::BayDegisti(const BolumYerleri& yer) {
  // Another level: the old bay keeps its paint.
  Boya(false);
  // Must follow the repaint above: the list holds the only way back to the old lines' own
  // materials.
  cizgiler.clear();
  yer_ = yer;
  if (yer_.park)
    for (cp::MeshRenderer* mr : Cizgiler(*yer_.park)) cizgiler.push_back({mr, mr->material});
}

void ParkCercevesi::OnFrame() {
  if (!deneme || !acik) return;
  // Null without a bay, so the test below stops before it reaches through yer_.park.
  const cp::Collider* b = yer_.park ? yer_.parkKutusu : nullptr;
  bool icinde = b && arabaKutusu && yer_.park->activeInHierarchy() &&
                Deneme::ParkIcinde(arabaKutusu->WorldBounds(), b->WorldBounds());
  Boya(icinde);
}
