#pragma once
// The on-screen drive controls both driving scenes use: a steering slider bottom-left,
// brake and throttle sliders bottom-right (throttle outermost). Each hangs from its own
// screen corner with a margin, whatever the window's shape, and carries its caption on
// a small plate above the track, where the knob never covers it.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class SliderJoyStick;

namespace surus_kontrolleri {

struct Basliklar {
  std::string direksiyon = "Direksiyon", fren = "Fren", gaz = "Gaz";
  // The captions are language keys, set by DilToText when the scene starts.
  bool dilAnahtari = false;
};

struct Kaydiricilar {
  SliderJoyStick* direksiyon = nullptr;
  SliderJoyStick* fren = nullptr;
  SliderJoyStick* gaz = nullptr;
};

// Gives `o` a rect pinned at `anchor` (a point of its parent) with its own `pivot`,
// offset by `pos`, of `size` canvas units.
cp::UIRect& Rect(cp::SceneObject& o, cp::Vec2 anchor, cp::Vec2 pivot, cp::Vec2 pos, cp::Vec2 size);

// Builds "slider_Direksiyon", "slider_Fren" and "slider_Gaz" (each with its caption
// child "yazi") under `ekran`, a rect spanning the whole canvas.
Kaydiricilar Kur(cp::Engine& e, cp::SceneObject& ekran, const Basliklar& basliklar = {});

}  // namespace surus_kontrolleri
