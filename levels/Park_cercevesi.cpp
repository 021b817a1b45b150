/*
 * Paints the bay's lines green or back, following the level controller's park rule. On a level
 * start BayDegisti reads the controller's current bay and stores each line with its own material;
 * OnFrame tests the boxes and passes the result to Boya. Before the first start there is no bay,
 * so nothing is painted.
 */
#include "levels/Park_cercevesi.h"

#include "levels/Sistem_ParkEt.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/SurusYardimlari.h"
#include "platform/physics.h"

void Park_cercevesi::OnStart() {
  acik = yardim::Acik(kayit::kYardimParkCerceve);
  if (park)
    abonelik_ = park->deneme.Dinle([this](Deneme::Olay olay, const Deneme&) {
      if (olay == Deneme::Olay::Basladi && acik) BayDegisti();
    });
  yesilBoya = cp::Material::Make("park_cizgisi_yesil", cp::Vec4(0.2f, 0.95f, 0.3f, 1.f), cp::Vec4(0.1f, 0.6f, 0.15f, 1.f));
}

std::vector<cp::MeshRenderer*> Park_cercevesi::Cizgiler(cp::SceneObject& o) {
  std::vector<cp::MeshRenderer*> out;
  for (cp::SceneObject* c : o.children())
    if (c->name().rfind("cizgi_", 0) == 0)
      if (auto* mr = c->GetComponent<cp::MeshRenderer>()) out.push_back(mr);
  return out;
}

void Park_cercevesi::Boya(bool yesilMi) {
  // Materials are assigned only on a change, not in every frame.
  if (yesilMi == yesil) return;
  yesil = yesilMi;
  for (auto& [mr, kendi] : cizgiler) mr->material = yesil ? yesilBoya : kendi;
}

void Park_cercevesi::BayDegisti() {
  // Another level: the old bay keeps its paint.
  Boya(false);
  // Only after the repaint, which still needs the stored materials.
  cizgiler.clear();
  bay = park->parkpoint;
  if (bay)
    for (cp::MeshRenderer* mr : Cizgiler(bay->sceneObject())) cizgiler.push_back({mr, mr->material});
}

void Park_cercevesi::OnFrame() {
  if (!park || !acik) return;
  // A bay without a collider counts as the car being outside.
  const cp::Collider* b = bay ? bay->sceneObject().GetComponent<cp::Collider>() : nullptr;
  bool icinde = b && park->oyuncucol && bay->sceneObject().activeInHierarchy() &&
                Sistem_ParkEt::ParkIcinde(park->oyuncucol->WorldBounds(), b->WorldBounds());
  Boya(icinde);
}
