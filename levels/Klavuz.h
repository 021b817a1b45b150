#pragma once
// Keeps its object turned toward the main camera about the vertical axis (the guide
// sprite over the bay).
#include "platform/scene.h"

class Klavuz : public cp::Component {
 public:
  void OnFrame() override;
};
