#pragma once
// The showroom set behind the menu and the boot screen: a night lot with a lit turntable
// and the police car on it, beacons flashing (menus/Vitrin turns it and keeps it in
// front of the camera). The camera is turned to look down on it.
#include "platform/scene.h"

namespace sahneler {

// The showroom's two roots: the set (ground, turntable, lights) and the car.
struct VitrinKokleri {
  cp::SceneObject* set = nullptr;
  cp::SceneObject* araba = nullptr;
};
VitrinKokleri VitrinKur(cp::Engine& e, cp::SceneObject& kamera);

}  // namespace sahneler
