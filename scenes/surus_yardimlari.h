#pragma once
// The driving aids both driving scenes carry: the parking sensors with their HUD
// display and beeps (and, as they come, the other aids). Each aid reads its own
// setting when the scene starts; switched off it shows and sounds nothing.
#include "platform/scene.h"
#include "vehicle/PolisArabasi.h"

class Park_sensoru;

namespace surus_yardimlari {

struct Yardimlar {
  Park_sensoru* sensor = nullptr;
};

// Builds the aids for `araba` under `ekran`, a rect spanning the whole canvas.
Yardimlar Kur(cp::Engine& e, cp::SceneObject& ekran, const PolisArabasi& araba);

}  // namespace surus_yardimlari
