#include "world/YolKurtarma.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace {

// Turned more than 60 degrees from upright.
constexpr float kDevrik = 0.5f;
// Slower than this (m/s) with the throttle open counts as held fast.
constexpr float kDuran = 0.5f;
constexpr float kGaz = 0.1f;

}  // namespace

void YolKurtarma::OnFrame() {
  if (engine().input().ActionPressed(kEylem)) YolaDon();
}

void YolKurtarma::OnPhysicsTick() {
  if (!arac) return;
  const cp::Transform& t = arac->transform();
  if (t.position().y < dusme) {
    YolaDon();
    return;
  }
  const auto* rb = arac->GetComponent<cp::Rigidbody>();
  float hiz = rb ? glm::length(rb->velocity()) : 0.f;
  bool devrik = t.up().y < kDevrik;
  bool sikisti = hiz < kDuran && std::fabs(engine().input().GetAxis(cp::kAxisThrottle)) > kGaz;
  takili = (devrik || sikisti) ? takili + float(engine().deltaTime()) : 0.f;
  if (takili >= bekleme) YolaDon();
}

void YolKurtarma::YolaDon() {
  if (!arac) return;
  cp::Vec3 p = arac->transform().position();
  // The nearest point of the road along it: on the segment under the car, else at the
  // end of the road it has run past.
  const cp::SceneObject* enYakin = nullptr;
  float enIyi = std::numeric_limits<float>::max(), z = p.z;
  for (const cp::SceneObject* yol : yollar) {
    const auto* c = yol ? yol->GetComponent<cp::Collider>() : nullptr;
    if (!c) continue;
    cp::Bounds b = c->WorldBounds();
    float kenar = std::min(2.5f, b.size().z * 0.5f);  // keep clear of the segment's very end
    float zz = std::clamp(p.z, b.min.z + kenar, b.max.z - kenar);
    float d = std::fabs(zz - p.z);
    if (d < enIyi) enIyi = d, z = zz, enYakin = yol;
  }
  float x = (enYakin ? enYakin->transform().position().x : 0.f) + serit;
  float y = enYakin ? enYakin->transform().position().y : 0.f;
  arac->transform().SetPosition(cp::Vec3(x, y, z));
  arac->transform().SetRotation(cp::AngleAxis(0.f, cp::kUp));
  if (auto* rb = arac->GetComponent<cp::Rigidbody>()) {
    rb->SetVelocity(cp::Vec3(0.f));
    rb->SetAngularVelocity(cp::Vec3(0.f));
  }
  for (cp::SceneObject* c : arac->children())
    for (cp::WheelCollider* w : c->GetComponents<cp::WheelCollider>()) w->StopSpin();
  takili = 0.f;
  ++sayac;
  engine().log().Info("road recovery: the car is put back on the road");
}
