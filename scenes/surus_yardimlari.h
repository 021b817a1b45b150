#pragma once
// The driving aids both driving scenes carry: the parking sensors with their HUD
// display and beeps, the reversing guide lines, and the overhead view with its button. Each aid reads its own setting when the scene starts; switched off it
// shows and sounds nothing.
#include <vector>

#include "platform/scene.h"
#include "scenes/arayuz.h"
#include "vehicle/PolisArabasi.h"

class Arac_kamera;
class GeriCizgileri;
class ParkSensoru;
class UsttenKamera;

namespace surus_yardimlari {

struct Tanim {
  // The chase camera whose object the overhead view shares; no overhead view without one.
  Arac_kamera* kamera = nullptr;
  arayuz::Yerlesim usttenYeri = arayuz::Kose(cp::Vec2(1.f, 1.f), cp::Vec2(-40.f, -170.f), cp::Vec2(220.f, 110.f));
  // While any of these is active (a panel over the driving screen) the keys do nothing.
  std::vector<cp::SceneObject*> ortuler{};
  // While any of these is open (the beacon remote at the left edge) the sensor display
  // makes way for it.
  std::vector<cp::SceneObject*> sensorGizleyenler{};
  cp::Color32 dugmeRengi{18, 30, 78, 210};
  float dugmePunto = 36.f;
};

struct Yardimlar {
  ParkSensoru* sensor = nullptr;
  GeriCizgileri* cizgiler = nullptr;
  UsttenKamera* ustten = nullptr;
  cp::Button* usttenDugme = nullptr;  // "b_ustten"
};

// A see-through police car without physics, for the ghost of a best run: the body,
// the cabin and the wheels in one pale, glassy paint. Starts hidden.
cp::SceneObject& HayaletAraba(cp::Engine& e);

// Builds the aids for `araba` under `ekran`, a rect spanning the whole canvas.
Yardimlar Kur(cp::Engine& e, cp::SceneObject& ekran, const PolisArabasi& araba, const Tanim& tanim = {});

}  // namespace surus_yardimlari
