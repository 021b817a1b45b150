#pragma once
// A small "R" beside the speed read-out while the car rolls backwards. The read-out
// itself shows only forward speed (0 when reversing); the mark says which way the car
// goes. It follows the car's own motion, not the pedal: a car reversing with the
// throttle released still shows it.
#include "platform/physics.h"
#include "platform/scene.h"

class GeriIsareti : public cp::Component {
 public:
  cp::Rigidbody* govde = nullptr;    // the car's body
  cp::SceneObject* isaret = nullptr;  // the mark, shown and hidden
  float esik = 0.15f;                 // m/s backwards from which the car counts as reversing

  void OnStart() override;
  void OnFrame() override;
  bool geri() const { return geri_; }

 private:
  bool geri_ = false;
  void Goster(bool on);
};
