#pragma once
// Reversing guide lines: while the car backs up, the paths its two rear wheels will
// take at the present steering angle are drawn on the ground behind it, bending as the
// wheel turns, red for the first metre, yellow for the next and green beyond.
//
// The paths are the car's own geometry: with the front wheels at an angle d, the rear
// axle turns about a point on its own line, wheelbase / tan(d) to the side; each rear
// wheel runs on a circle about it. The lines start level with the rear bumper and are
// thin strips, children of the car.
#include <array>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

class GeriCizgileri : public cp::Component {
 public:
  static constexpr int kParca = 16;  // strips per line

  cp::WheelCollider* onSol = nullptr;  // a front wheel: its steer angle
  cp::WheelCollider* arkaSol = nullptr;
  cp::WheelCollider* arkaSag = nullptr;
  cp::Rigidbody* govde = nullptr;
  float arkaTampon = -2.4f;  // the rear bumper along the car (its frame): the lines start there
  float uzunluk = 4.f;       // metres of path drawn behind it
  float kalinlik = 0.09f;

  void OnAwake() override;
  void OnStart() override;
  void OnFrame() override;

  bool Gorunur() const { return gorunur; }
  // Where the rear wheel on `sag` (right, else left) is after backing `s` metres at the
  // present steering angle, in the car's frame (x right, z forward, on the ground).
  cp::Vec3 Yol(bool sag, float s) const;
  // The strips of a line, from the car outwards (for tests and looks).
  const std::array<cp::SceneObject*, kParca>& Parcalar(bool sag) const { return sag ? sagParca : solParca; }

 private:
  void Ciz();
  bool acik = true;
  bool gorunur = false;
  cp::SceneObject* kok = nullptr;
  std::array<cp::SceneObject*, kParca> solParca{}, sagParca{};
};
