#pragma once
// Puts the free-drive car back on the road: when the player asks (the "yola dön"
// button or the R key) and by itself when the car is stuck, that is lying on its side
// or roof, or standing still with the throttle open, for `bekleme` seconds, or fallen
// below the ground. The car lands in the right-hand lane of the nearest stretch of
// road, facing along it, at rest.
#include <vector>

#include "platform/scene.h"

class YolKurtarma : public cp::Component {
 public:
  // The controls' action that puts the car back at once (R, unless the player chose another).
  static constexpr const char* kEylem = "yola_don";
  cp::SceneObject* arac = nullptr;
  std::vector<cp::SceneObject*> yollar;  // the road segments, each with its collider
  float serit = 3.f;     // the lane's centre, metres right of the road's centre line
  float bekleme = 3.f;   // seconds stuck before the car is put back
  float dusme = -5.f;    // below this height the car has left the world

  void OnPhysicsTick() override;
  void OnFrame() override;
  // Button entry: puts the car back on the road now.
  void YolaDon();

  int Sayac() const { return sayac; }  // how many times the car was put back

 private:
  float takili = 0.f;  // seconds the car has been stuck
  int sayac = 0;
};
