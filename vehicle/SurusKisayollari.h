#pragma once
// Keys of the driving screen: C cycles the chase camera's view; in the free drive the
// back key (Escape) leaves like the back button does. The keys rest while a panel
// covers the driving screen (the level choice, a result, the pause menu).
#include <vector>

#include "platform/scene.h"
#include "vehicle/Arac_kamera.h"

class SurusKisayollari : public cp::Component {
 public:
  Arac_kamera* kamera = nullptr;
  bool geriTusu = false;
  std::vector<cp::SceneObject*> ortuler;

  void OnFrame() override;
  // Button entry of the back button: to "Menu" when the game has it, else quit.
  void GeriDon();
  // No covering panel is up.
  bool Serbest() const;
};
