#pragma once
// A second camera component with chase-camera tuning fields. It only finds the
// target's rigid body at start; its frame tick does nothing, so an object that
// carries only this component stays where it is.
#include "platform/physics.h"
#include "platform/scene.h"

class AracKamera : public cp::Component {
 public:
  cp::Transform* Arac = nullptr;

 private:
  cp::Rigidbody* Rigid_Arac = nullptr;

 public:
  float uzaklik = 10.f;
  float yukseklik = 5.f;
  float uyumhizi_yukseklik = 2.f;
  float uyumhizi_donus = 3.f;
  float HizlanirkenZoom = 0.3f;
  float FOV = 60.f;

 private:
  float varsayılan_yukseklik = 0.f;

 public:
  int varyasyon = 1;

  void OnStart() override;
  void OnFrame() override {}

  cp::Rigidbody* RigidArac() const { return Rigid_Arac; }
};
