#pragma once
// Stand-in until the vehicle branch lands: a chase camera behind its target.
#include "platform/scene.h"

class Arac_kamera : public cp::Component {
 public:
  int varyasyon = 1;
  cp::Transform* Hedef = nullptr;
  float uzaklik = 10.f;
  float yukseklik = 5.f;
  void OnPhysicsTick() override;
};
