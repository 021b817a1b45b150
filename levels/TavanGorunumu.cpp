#include "levels/TavanGorunumu.h"

#include <algorithm>
#include <memory>

#include "levels/Kutular.h"

int TavanGorunumu::Ekle(cp::MeshRenderer& parca, int grup) {
  if (parca.material) parca.material = std::make_shared<cp::Material>(*parca.material);
  else parca.material = cp::Material::Make("tavan", cp::Vec4(1.f));
  if (grup < 0 || static_cast<std::size_t>(grup) >= acik_.size()) {
    grup = static_cast<int>(acik_.size());
    acik_.push_back(1e9f);
  }
  parcalar_.push_back({&parca, parca.material->color.a, grup});
  return grup;
}

cp::Bounds TavanGorunumu::kutu(std::size_t i) const { return kutular::MeshKutusu(*parcalar_[i].r); }

void TavanGorunumu::OnFrame() {
  const float dt = engine().frameDeltaTime();
  cp::Camera* cam = engine().MainCamera();
  cp::SceneObject* araba = engine().FindWithTag("oyuncu");
  // The view as it is drawn (eased, moved off the walls) and points over the car's
  // middle and its two ends, so that no part of the car hides behind a beam.
  std::vector<cp::Vec3> hedefler;
  cp::Vec3 goz(0.f);
  if (cam && araba) {
    const cp::Transform& ct = cam->transform();
    goz = ct.drawnPosition() + ct.drawnRotation() * cam->viewOffset;
    const cp::Transform& at = araba->transform();
    const cp::Vec3 p = at.drawnPosition(), ileri = at.drawnRotation() * cp::Vec3(0.f, 0.f, 1.f);
    hedefler = {p + cp::Vec3(0.f, 0.7f, 0.f), p + ileri * 2.1f + cp::Vec3(0.f, 0.9f, 0.f),
                p - ileri * 2.1f + cp::Vec3(0.f, 0.9f, 0.f)};
  }
  std::vector<char> yolda(acik_.size(), 0);
  for (std::size_t i = 0; i < parcalar_.size() && !hedefler.empty(); ++i) {
    cp::Bounds k = kutu(i);
    k.min -= cp::Vec3(pay), k.max += cp::Vec3(pay);
    // A piece right by the lens fills the bottom or the top of the picture.
    bool bu = glm::length(glm::clamp(goz, k.min, k.max) - goz) < yakin;
    // Seen from above, a piece anywhere between the view and the car lies across the
    // picture of the ground the car drives on, at whatever height the lines pass it.
    if (k.max.y < goz.y) k.min.y = -1e4f, k.max.y = 1e4f;
    for (const cp::Vec3& h : hedefler) bu = bu || kutular::Keser(goz, h, k);
    if (bu) yolda[static_cast<std::size_t>(parcalar_[i].grup)] = 1;
  }
  for (std::size_t g = 0; g < acik_.size(); ++g) acik_[g] = yolda[g] ? 0.f : acik_[g] + dt;
  for (Parca& p : parcalar_) {
    const std::size_t g = static_cast<std::size_t>(p.grup);
    float& a = p.r->material->color.a;
    if (yolda[g]) a = std::min(a, seffaflik);
    else if (acik_[g] > bekleme) a = std::min(p.tamAlfa, a + belirmeHizi * dt);
  }
}
