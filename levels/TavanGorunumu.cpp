#include "levels/TavanGorunumu.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Whether the segment a -> b passes through the box.
bool Keser(cp::Vec3 a, cp::Vec3 b, const cp::Bounds& k) {
  float t0 = 0.f, t1 = 1.f;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < k.min[i] || a[i] > k.max[i]) return false;
      continue;
    }
    float u = (k.min[i] - a[i]) / d, v = (k.max[i] - a[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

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

cp::Bounds TavanGorunumu::kutu(std::size_t i) const {
  const cp::MeshRenderer& r = *parcalar_[i].r;
  const glm::mat4 m = r.transform().localToWorld();
  cp::Bounds b{cp::Vec3(1e9f), cp::Vec3(-1e9f)};
  for (int c = 0; c < 8; ++c) {
    const cp::Vec3 kose((c & 1 ? 0.5f : -0.5f) * r.size.x, (c & 2 ? 0.5f : -0.5f) * r.size.y,
                        (c & 4 ? 0.5f : -0.5f) * r.size.z);
    const cp::Vec3 w = cp::Vec3(m * glm::vec4(kose, 1.f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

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
    for (const cp::Vec3& h : hedefler) bu = bu || Keser(goz, h, k);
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
