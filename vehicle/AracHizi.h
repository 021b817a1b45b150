#pragma once
// The drive controllers' speed estimate from a wheel's radius and a rotation rate.
// The factor is 6, not 2π: with the radius in metres the result is close to km/h,
// and it is the number the speed label shows and compares with the top speed.
// Single precision, in this order.
#include <cstring>

#include "platform/math.h"
#include "platform/scene.h"

namespace arac {

inline float HizTahmini(float radius, float rpm) {
  float a = radius * 6.f;
  float b = a * rpm;
  float c = b * 60.f;
  return c / 1000.f;
}

// What a wheel model was last put on, so a frame with no step since leaves it be.
struct ModelYeri {
  cp::Vec3 pos{0.f};
  cp::Quat rot{1.f, 0.f, 0.f, 0.f};
  const cp::SceneObject* model = nullptr;
  unsigned long long surum = ~0ull;  // the model's transform version right after
};

// Puts a wheel model on a physics wheel's world pose. A model already on the same pose
// (bit for bit), and not moved since, nor anything above it, is left as it is: setting
// it again would give it the same local pose.
template <class Wheel>
void ModeliYerlestir(const Wheel& wheel, cp::SceneObject& model, ModelYeri& yer) {
  cp::Vec3 pos;
  cp::Quat rot;
  wheel.GetWorldPose(pos, rot);
  cp::Transform& t = model.transform();
  if (yer.model == &model && t.version() == yer.surum && std::memcmp(&pos, &yer.pos, sizeof pos) == 0 &&
      std::memcmp(&rot, &yer.rot, sizeof rot) == 0)
    return;
  t.SetPositionAndRotation(pos, rot);
  yer = {pos, rot, &model, t.version()};
}

}  // namespace arac
