#pragma once
// Parking drive controller of the player's car (tagged "oyuncu"). Every physics tick
// it turns the axes "Direksiyon", "Gaz" and "Fren" into commands for the four physics
// wheels (rear-wheel drive, both front wheels steer alike, all four brake) and shapes
// the idle sound by throttle; every frame tick it puts the wheel models on the
// physics wheels and writes the speed label. The level controller locks the controls
// through `kontroller` (locked: no steering, no throttle, full brake) and runs the
// motor-start routine `MarsaBas`.
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "vehicle/AracHizi.h"

class Arac_kontrol_parket : public cp::Component {
 public:
  cp::WheelCollider* Tekercol_onsol = nullptr;
  cp::WheelCollider* Tekercol_onsag = nullptr;
  cp::WheelCollider* Tekercol_arkasol = nullptr;  // its rotation rate feeds every speed estimate
  cp::WheelCollider* Tekercol_arkasag = nullptr;
  cp::SceneObject* FL = nullptr;
  cp::SceneObject* FR = nullptr;
  cp::SceneObject* BL = nullptr;
  cp::SceneObject* BR = nullptr;
  arac::ModelYeri modelYerleri[4];  // FL, BL, FR, BR as last posed
  cp::AudioSource* ses_mars = nullptr;
  cp::AudioSource* ses_bekleme = nullptr;

 private:
  bool mars = false;
  bool sesler = false;  // sound shaping, decided once at start from "ayar_ses"

 public:
  float maxHiz = 180.f;
  float maxTork = 350.f;
  float maxTekeracisi = 45.f;

 private:
  float hiz = 0.f;
  float hiz2 = 0.f;
  float hiz3 = 0.f;
  float hiz4 = 0.f;

 public:
  float maxFrentorku = 2200.f;
  bool kontroller = true;

 private:
  float gaz = 0.f;
  float donus = 0.f;
  float fren = 0.f;

 public:
  cp::Text* text_hiz = nullptr;

 private:
  int tmaxhiz = 0;  // highest whole speed shown so far

 public:
  void OnStart() override;
  void OnPhysicsTick() override;
  void OnFrame() override;

  // The motor-start routine, not yet running: starter, 3 s, idle sound.
  cp::Routine MarsaBas();

  // Read-outs for tests and tools.
  bool SesSekillendirme() const { return sesler; }
  float Hiz() const { return hiz; }
  int TMaxHiz() const { return tmaxhiz; }
};
