#pragma once
// The showroom behind the menu and the boot screen: the police car turning slowly on a
// turntable with its beacons flashing. The set keeps its place in front of the screen's
// camera, so it stays in view whichever menu panel the camera has moved to.
#include <functional>

#include "platform/math.h"
#include "platform/scene.h"

class Vitrin : public cp::Component {
 public:
  cp::Transform* kamera = nullptr;  // the screen's camera, which the set follows
  cp::Transform* set = nullptr;     // the set's root (ground, turntable, lights)
  cp::Transform* arac = nullptr;    // the car, turned about its vertical axis
  std::function<void()> acilis;  // starts the show when the set starts (the beacons)
  cp::Vec3 setYeri{0.f};    // where the set's root sits from the camera
  cp::Vec3 aracYeri{0.f};   // where the car stands from the camera
  float donusHizi = 12.f;   // degrees a second
  float baslangicYonu = 215.f;

  void OnStart() override;
  void OnFrame() override;


 private:
  void Yerlestir();
  float yon_ = 0.f;
};
