#pragma once
// Keeps the far scenery (the wide plain and the hills on the horizon) centred under a
// target: every frame tick the object moves to the target's x and z and keeps its own
// height and rotation, so the horizon never comes closer however far the car drives.
#include "platform/scene.h"

class ManzaraTakip : public cp::Component {
 public:
  cp::Transform* hedef = nullptr;

  void OnStart() override;
  void OnFrame() override;

 private:
  void Izle();
};
