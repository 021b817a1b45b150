#include "levels/KameraSiniri.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "levels/CarpmaEtkisi.h"
#include "platform/render.h"

namespace {

// Where the segment a -> b first enters the box, as a fraction of its length; above 1
// when it does not. A segment that starts inside the box does not count (the car
// itself against a wall).
float Giris(cp::Vec3 a, cp::Vec3 b, const cp::Bounds& k) {
  float t0 = 0.f, t1 = 1.f;
  bool icerde = true;
  for (int i = 0; i < 3; ++i) {
    float d = b[i] - a[i];
    if (a[i] < k.min[i] || a[i] > k.max[i]) icerde = false;
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < k.min[i] || a[i] > k.max[i]) return 2.f;
      continue;
    }
    float u = (k.min[i] - a[i]) / d, v = (k.max[i] - a[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return 2.f;
  }
  return icerde ? 2.f : t0;
}

bool Soyundan(const cp::SceneObject& o, const cp::SceneObject& ata) {
  for (const cp::SceneObject* p = &o; p; p = p->parent())
    if (p == &ata) return true;
  return false;
}

}  // namespace

cp::Vec3 KameraSiniri::gorusNoktasi() const {
  const cp::Transform& t = transform();
  if (auto* cam = sceneObject().GetComponent<cp::Camera>()) return t.position() + t.rotation() * cam->viewOffset;
  return t.position();
}

void KameraSiniri::OnFrame() {
  auto* cam = sceneObject().GetComponent<cp::Camera>();
  if (!cam) return;
  const cp::Vec3 goz = transform().position();
  float istenen = 0.f;
  if (hedef) {
    const cp::Vec3 bakis = hedef->position() + cp::Vec3(0.f, bakisYuksekligi, 0.f);
    const float boy = glm::length(goz - bakis);
    float enErken = 2.f;
    for (cp::Collider* c : engine().FindComponents<cp::Collider>()) {
      if (!c->enabled() || c->isTrigger || Soyundan(c->sceneObject(), hedef->sceneObject())) continue;
      cp::Bounds k = c->WorldBounds();
      // The ground and flat markings never hide the car.
      if (k.max.y < 0.3f || k.size().x > 150.f || k.size().z > 150.f) continue;
      // The lot's boundary counts as if it rose to the sky: seen from behind, even a low
      // wall lies across the view, and beyond it is no place to look from.
      if (c->sceneObject().CompareTag("bolumsiniri")) k.max.y = 1e4f;
      k.min -= cp::Vec3(pay), k.max += cp::Vec3(pay);
      enErken = std::min(enErken, Giris(bakis, goz, k));
    }
    if (enErken <= 1.f && boy > 1e-3f) istenen = std::max(0.f, (1.f - enErken) * boy);
  }
  // In at once (the wall must never be seen through), out at an easy pace.
  const float dt = engine().frameDeltaTime();
  cekme_ = istenen >= cekme_ ? istenen : std::max(istenen, cekme_ - acilmaHizi * dt);
  // Moving in along the line to the car is moving along the view, which looks at it.
  cp::Vec3 kayma(0.f, 0.f, cekme_);
  float yalpa = 0.f;
  if (etki) {
    kayma += etki->sarsinti();
    yalpa = etki->yalpa();
  }
  cam->viewOffset = kayma;
  cam->viewRoll = yalpa;
}
