#pragma once
// The drive controllers' speed estimate from a wheel's radius and a rotation rate.
// The factor is 6, not 2π: with the radius in metres the result is close to km/h,
// and it is the number the speed label shows and compares with the top speed.
// Single precision, in this order.
#include "platform/math.h"
#include "platform/scene.h"

namespace arac {

inline float HizTahmini(float radius, float rpm) {
  float a = radius * 6.f;
  float b = a * rpm;
  float c = b * 60.f;
  return c / 1000.f;
}

// Puts a wheel model on a physics wheel's world pose (position first, then rotation).
template <class Wheel>
void ModeliYerlestir(const Wheel& wheel, cp::SceneObject& model) {
  cp::Vec3 pos;
  cp::Quat rot;
  wheel.GetWorldPose(pos, rot);
  model.transform().SetPosition(pos);
  model.transform().SetRotation(rot);
}

}  // namespace arac
