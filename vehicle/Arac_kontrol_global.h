#pragma once
// Free-drive controller: turns the axes "Direksiyon", "Gaz" and "Fren" into commands
// for the car's four physics wheels every physics tick (rear-wheel drive, both front
// wheels steer alike, all four brake), keeps the wheel models on the physics wheels
// and shows the speed and the highest speed reached. Controls are always live; at or
// above top speed the rear wheels keep the torque they were last given.
#include <string>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "vehicle/AracHizi.h"

class Arac_kontrol_global : public cp::Component {
 public:
  cp::WheelCollider* Tekercol_onsol = nullptr;
  cp::WheelCollider* Tekercol_onsag = nullptr;
  cp::WheelCollider* Tekercol_arkasol = nullptr;  // its rotation rate feeds both speed estimates
  cp::WheelCollider* Tekercol_arkasag = nullptr;
  cp::SceneObject* FL = nullptr;
  cp::SceneObject* FR = nullptr;
  cp::SceneObject* BL = nullptr;
  cp::SceneObject* BR = nullptr;
  arac::ModelYeri modelYerleri[4];  // FL, BL, FR, BR as last posed
  float maxHiz = 180.f;
  float maxTork = 350.f;
  float maxTekeracisi = 45.f;

 private:
  float hiz = 0.f;
  float hiz2 = 0.f;

 public:
  float maxFrentorku = 2200.f;

 private:
  float gaz = 0.f;
  float donus = 0.f;
  float fren = 0.f;

 public:
  cp::Text* text_hiz = nullptr;
  cp::Text* text_maxhiz = nullptr;

 private:
  int tmaxhiz = 0;

 public:
  void OnPhysicsTick() override;
  void OnFrame() override;

  // Read-outs for tests and tools.
  float Hiz() const { return hiz; }
  int TMaxHiz() const { return tmaxhiz; }
};
