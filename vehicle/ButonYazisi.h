#pragma once
// Keeps a button's caption readable whatever tint the button shows: dark letters on a
// light button, white ones on a dark (for instance red) one. It sits on the caption
// and follows the button of its parent object every frame.
#include "platform/scene.h"
#include "platform/ui.h"

class ButonYazisi : public cp::Component {
 public:
  cp::Color32 koyu{20, 24, 40, 255};
  cp::Color32 acik{255, 255, 255, 255};
  // The colour of the button's picture, which the tint multiplies.
  cp::Color32 zemin{255, 255, 255, 255};

  void OnStart() override { OnFrame(); }
  void OnFrame() override;
};
