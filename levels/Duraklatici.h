#pragma once
// The pause from the keys and the gamepad, and when the window loses the focus. While a
// level is being driven (no panel over it, the park test armed), the pause action (P,
// the pad's Start and Back unless the player chose others) or the back key (Escape, the
// pad's east button) opens the pause menu, as the pause button does; on the pause menu
// either resumes. A level whose window loses the focus pauses too, and resumes only
// from the pause menu.
#include <vector>

#include "platform/scene.h"

class Sistem_ParkEt;

class Duraklatici : public cp::Component {
 public:
  Sistem_ParkEt* park = nullptr;
  // Panels that cover the level (the level choice, the start cover, a result, ...): no
  // pause while one is up. The pause menu is the level controller's own.
  std::vector<cp::SceneObject*> ortuler;

  void OnFrame() override;

  static constexpr const char* kEylem = "durdur";
};
