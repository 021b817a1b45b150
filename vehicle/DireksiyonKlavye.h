#pragma once
// Steering from the keyboard: the keys turn the wheel towards full lock rather than
// snapping it there, fastest at rest and slower as the car picks up speed, so a tap
// at speed is a small correction. The rate is `hizi` units a second at rest, falling
// as hizi / (1 + speed / `dusus`), times the player's steering speed setting. A pad's
// stick, the touch slider and input scripts are not ramped.
#include "platform/physics.h"
#include "platform/scene.h"

class DireksiyonKlavye : public cp::Component {
 public:
  cp::Rigidbody* govde = nullptr;
  float hizi = 4.f;     // per second at rest: full lock in a quarter second
  float dusus = 10.f;   // m/s at which the rate has halved
  float carpan = 1.f;   // the steering speed setting, read at start

  void OnStart() override;
  void OnPhysicsTick() override;
  void OnDestroyed() override;

  // The ramp's rate for a car at `speed` m/s.
  float Oran(float speed) const;
};
