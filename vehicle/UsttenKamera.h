#pragma once
// The overhead view: a camera straight above the car looking down, the car's nose
// towards the top of the screen, high enough to show the car and a few metres all
// round. In a level it shows the running level's bay with the car: higher, and moved
// towards the bay as far as it must, the car as near the middle as it can be. It has its own control (a button and the V key) and leaves the chase
// camera's three-view cycle as it is: while it is on, the chase camera rests, and it
// takes over again from where the overhead view leaves the camera.
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"
#include "vehicle/Arac_kamera.h"

class UsttenKamera : public cp::Component {
 public:
  // The controls' action that switches it (the V key, unless the player chose another).
  static constexpr const char* kEylem = "ustten";
  cp::Transform* Hedef = nullptr;  // the car
  Arac_kamera* takip = nullptr;    // the chase camera on the same object
  float yukseklik = 14.f;          // metres above the car
  float gorus = 60.f;              // field of view while overhead
  float enFazlaYukseklik = 50.f;   // the highest it rises to show the bay
  float kenarPayi = 0.7f;          // share of the half-screen the bay may reach to (the rest is HUD)
  bool izinli = true;              // the aid is on (the setting); off, the view never comes on
  cp::SceneObject* dugme = nullptr;  // its button, shown only while the aid is on
  // The running level's bay (its box), shown with the car while its level object is
  // active; handed over at each level start, none in the free drive.
  cp::Collider* bay = nullptr;
  // While any of these is active (a panel over the driving screen) the key does nothing.
  std::vector<cp::SceneObject*> ortuler;

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsTick() override;

  // Button entry: the overhead view on, or back to the chase camera.
  void Degistir();
  bool Acik() const { return acik; }

 private:
  void Yerlestir();
  // Where the view sits for a car heading `ileri`: right above the car, or in a level
  // where it shows the car and the bay.
  cp::Vec3 Konum(cp::Vec3 ileri) const;
  static constexpr float kArabaPayi = 3.f;  // metres round the car that stay in view
  bool acik = false;
};
