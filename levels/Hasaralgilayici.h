#pragma once
// Collision detector on the player's car: turns solid contacts with anything but a
// level boundary (tag "bolumsiniri") into damage on the level controller, with 1.5 s of
// immunity after each counted hit and a start protection that the level controller
// lifts 2 s after the first start cover of a scene visit.
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"

class Sistem_ParkEt;

class Hasaralgilayici : public cp::Component {
 public:
  bool dokunulmaz = true;  // immune: contacts are ignored
  // Where the last counted contact touched the car (world): the middle of the overlap of
  // the two colliders' boxes, on the car's box. The hit's sparks fly from there.
  cp::Vec3 sonTemasNoktasi{0.f};

  void OnContact(cp::SceneObject& other) override;
  // Owned by the detector: immune, damage, 1.5 s, armed.
  cp::Routine HasarKaydi();
  // Not started here: the level controller runs it as its own routine.
  cp::Routine BaslangicKorumasiniKaldir();

  static constexpr float kBagisiklikSuresi = 1.5f;
  static constexpr float kBaslangicKorumasi = 2.f;

 private:
  Sistem_ParkEt* Kontrolcu() const;  // the level controller of the main camera
  cp::Vec3 TemasNoktasi(cp::SceneObject& other) const;
  bool uyarildi_ = false;            // the missing-controller warning was logged
};
