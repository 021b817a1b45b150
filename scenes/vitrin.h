#pragma once
// The showroom set behind the menu and the boot screen: a night lot with a lit turntable
// and the police car on it, beacons flashing (menus/Vitrin turns it and keeps it in
// front of the camera). The camera is turned to look down on it.
#include "platform/scene.h"

namespace sahneler {

void VitrinKur(cp::Engine& e, cp::SceneObject& kamera);

}  // namespace sahneler
