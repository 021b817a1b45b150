#pragma once
// Keys of the free-drive screen: C cycles the chase camera's view, the back key
// (Escape) leaves like the back button does.
#include "platform/scene.h"
#include "vehicle/Arac_kamera.h"

class SurusKisayollari : public cp::Component {
 public:
  Arac_kamera* kamera = nullptr;

  void OnFrame() override;
  // Button entry of the back button: to "Menu" when the game has it, else quit.
  void GeriDon();
};
