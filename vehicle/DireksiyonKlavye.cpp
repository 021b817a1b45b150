/*
 * Keeps the steering axis's key ramp rate in step with the car's speed while the component lives.
 */
#include "vehicle/DireksiyonKlavye.h"

#include "persistence/SurusYardimlari.h"
#include "platform/input.h"

void DireksiyonKlavye::OnStart() {
  carpan = yardim::DireksiyonHizi();
  engine().input().SetKeyRamp(cp::kAxisSteer, Oran(0.f));
}

// With the defaults, 4 per second at rest becomes 2 at 10 m/s and 1 at 30.
float DireksiyonKlavye::Oran(float speed) const { return hizi * carpan / (1.f + speed / dusus); }

void DireksiyonKlavye::OnPhysicsTick() {
  float v = govde ? glm::length(govde->velocity()) : 0.f;
  engine().input().SetKeyRamp(cp::kAxisSteer, Oran(v));
}

void DireksiyonKlavye::OnDestroyed() { engine().input().SetKeyRamp(cp::kAxisSteer, 0.f); }
