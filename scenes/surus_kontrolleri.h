#pragma once
// The driving screen both driving scenes use: the drive sliders (steering bottom-left,
// brake and throttle bottom-right, throttle outermost), the camera view button and the
// keys of the driving screen. Each control hangs from its own screen corner or edge
// with a margin, whatever the window's shape; the sliders carry their captions on a
// small plate above the track, where the knob never covers them.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/arayuz.h"

class Arac_kamera;
class SliderJoyStick;
class SurusKisayollari;

namespace surus_kontrolleri {

// Captions of the controls: language keys, set by DilToText when the scene starts.
struct Basliklar {
  std::string direksiyon = "park_direksiyon", fren = "park_fren", gaz = "park_gaz";
  std::string kamera = "park_kamera";
};

struct Tanim {
  Basliklar basliklar{};
  // The chase camera that the camera button and the C key cycle; no camera control
  // without one.
  Arac_kamera* kamera = nullptr;
  arayuz::Yerlesim kameraYeri = arayuz::Kose(cp::Vec2(1.f, 1.f), cp::Vec2(-40.f, -40.f), cp::Vec2(220.f, 110.f));
  // The back key leaves the scene (the free drive); the level scene has its own ways out.
  bool geriTusu = false;
  // While any of these is active (a panel over the driving screen) the keys do nothing.
  std::vector<cp::SceneObject*> ortuler{};
  // Look of the controls.
  cp::Color32 izRengi{15, 18, 28, 140};         // slider tracks
  cp::Color32 plakaRengi{10, 14, 26, 170};      // caption plates
  cp::Color32 dugmeRengi{18, 30, 78, 210};      // buttons
  float punto = 30.f;                           // slider captions
  float dugmePunto = 36.f;                      // button captions
};

struct Kaydiricilar {
  SliderJoyStick* direksiyon = nullptr;
  SliderJoyStick* fren = nullptr;
  SliderJoyStick* gaz = nullptr;
};

struct SurusEkrani {
  Kaydiricilar kaydiricilar;
  cp::Button* kamera = nullptr;  // "b_kamera"
  SurusKisayollari* tuslar = nullptr;
};

// Builds "slider_Direksiyon", "slider_Fren" and "slider_Gaz" (each with its caption
// child "yazi"), the camera button "b_kamera" and the keys under `ekran`, a rect
// spanning the whole canvas.
SurusEkrani Kur(cp::Engine& e, cp::SceneObject& ekran, const Tanim& tanim = {});

}  // namespace surus_kontrolleri
