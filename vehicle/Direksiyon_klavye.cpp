/*
 * Sets the steering axis's key ramp in the shared input from the body's speed each physics tick,
 * and zeroes it when destroyed.
 */
#include "vehicle/Direksiyon_klavye.h"

#include "persistence/SurusYardimlari.h"
#include "platform/input.h"

void Direksiyon_klavye::OnStart() {
  carpan = yardim::DireksiyonHizi();
  engine().input().SetKeyRamp(cp::kAxisSteer, Oran(0.f));
}

// With the defaults, 30 m/s gives 4 / (1 + 3) = 1 a second.
float Direksiyon_klavye::Oran(float speed) const { return hizi * carpan / (1.f + speed / dusus); }

void Direksiyon_klavye::OnPhysicsTick() {
  float v = govde ? glm::length(govde->velocity()) : 0.f;
  engine().input().SetKeyRamp(cp::kAxisSteer, Oran(v));
}

void Direksiyon_klavye::OnDestroyed() { engine().input().SetKeyRamp(cp::kAxisSteer, 0.f); }
