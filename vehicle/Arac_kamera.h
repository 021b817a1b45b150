#pragma once
// Chase camera on a camera's object. Every physics tick it sits `uzaklik` behind the
// target along a smoothed heading, at a smoothed height, looking at the target; every
// frame tick it widens the field of view with the target's speed. Three views:
// 1 behind (turns round while reversing faster than 6 km/h), 2 facing the car's front,
// 3 close and high. `vrsdegistir` cycles them.
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

class Arac_kamera : public cp::Component {
 public:
  int varyasyon = 1;
  cp::Transform* Hedef = nullptr;

 private:
  cp::Rigidbody* Rigid_hedef = nullptr;

 public:
  float uzaklik = 10.f;
  float yukseklik = 5.f;
  float uyumhizi_yukseklik = 2.f;
  float uyumhizi_donus = 3.f;
  float defaultFOV = 60.f;
  float HizlanirkenZoom = 0.3f;

 private:
  float vrs_yukselik = 0.f;  // extra height; nothing changes it
  float speed = 0.f;         // the target's forward speed times 3

 public:
  void OnStart() override;
  void OnPhysicsTick() override;
  void OnFrame() override;
  // Button entry: next view.
  void vrsdegistir();

  float Speed() const { return speed; }
  cp::Rigidbody* RigidHedef() const { return Rigid_hedef; }
};
