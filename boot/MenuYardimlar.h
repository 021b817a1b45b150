#pragma once
// The driving aids' panel: a switch for each aid and a slider for the keyboard
// steering speed. It shows the stored settings when it starts and stores every change
// at once; the driving scenes read them when they start.
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class MenuYardimlar : public cp::Component {
 public:
  std::vector<cp::Toggle*> ayarla_yardimlar;  // in the order of yardim::kAyarlar
  cp::Slider* ayarla_direksiyon = nullptr;    // the steering speed, 0.5 to 2

  void OnStart() override { YardimlariYukle(); }

  // Fills the panel from the stored settings.
  void YardimlariYukle();
  // The switch of aid `i` changed: stores 1 or 0 under its key.
  void Ayaryap_yardim(int i);
  // The steering slider changed: stores its value.
  void Ayaryap_direksiyon();
};
