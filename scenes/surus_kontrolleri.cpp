#include "scenes/surus_kontrolleri.h"

#include <algorithm>

#include "boot/DilToText.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "vehicle/SliderJoyStick.h"

namespace surus_kontrolleri {

cp::UIRect& Rect(cp::SceneObject& o, cp::Vec2 anchor, cp::Vec2 pivot, cp::Vec2 pos, cp::Vec2 size) {
  auto& r = o.AddComponent<cp::UIRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return r;
}

namespace {

using cp::Vec2;

constexpr float kKenar = 40.f;              // screen margin
constexpr Vec2 kYatay{560.f, 140.f};        // steering track
constexpr Vec2 kDikey{140.f, 300.f};        // brake and throttle tracks, about a quarter of the screen high
constexpr float kAra = 80.f;                // gap between brake and throttle
constexpr float kAlt = kKenar + 40.f;       // from the bottom edge

// A touch slider that springs back and publishes its axis, with its caption outside
// the track (above it), clear of the knob wherever the knob is.
SliderJoyStick& Kaydirici(cp::Engine& e, cp::SceneObject& ekran, const std::string& axis, const std::string& baslik,
                          bool dilAnahtari, Vec2 corner, Vec2 inset, Vec2 size, float lo, bool dikey) {
  cp::SceneObject& o = e.CreateObject("slider_" + axis, &ekran);
  Rect(o, corner, corner, inset, size);
  auto& img = o.AddComponent<cp::Image>();
  img.color = cp::Color32{15, 18, 28, 140};
  img.sprite = "rounded";
  auto& s = o.AddComponent<cp::Slider>();
  s.minValue = lo;
  s.maxValue = 1.f;
  s.direction = dikey ? cp::Slider::Direction::BottomToTop : cp::Slider::Direction::LeftToRight;
  s.SetValueWithoutNotify(0.f);
  auto& j = o.AddComponent<SliderJoyStick>();
  j.AxisName = axis;
  // The caption sits on its own dark plate so kerbs and sky behind it do not swallow it.
  const float w = std::clamp(size.x, 170.f, 240.f);
  cp::SceneObject& yazi = e.CreateObject("yazi", &o);
  Rect(yazi, Vec2(0.5f, 1.f), Vec2(0.5f, 0.f), Vec2(0.f, 12.f), Vec2(w, 48.f));
  auto& t = yazi.AddComponent<cp::Text>();
  t.fontSize = 30.f;
  t.bold = true;
  t.color = cp::Color32{255, 255, 255, 255};
  if (dilAnahtari)
    yazi.AddComponent<DilToText>().Anahtar = baslik;
  else
    t.SetText(baslik);
  auto& plaka = yazi.AddComponent<cp::Image>();
  plaka.sprite = "rounded";
  plaka.color = cp::Color32{10, 14, 26, 170};
  plaka.raycastTarget = false;
  return j;
}

}  // namespace

Kaydiricilar Kur(cp::Engine& e, cp::SceneObject& ekran, const Basliklar& b) {
  Kaydiricilar k;
  k.direksiyon = &Kaydirici(e, ekran, cp::kAxisSteer, b.direksiyon, b.dilAnahtari, Vec2(0.f, 0.f),
                            Vec2(kKenar + 20.f, kAlt), kYatay, -1.f, false);
  k.gaz = &Kaydirici(e, ekran, cp::kAxisThrottle, b.gaz, b.dilAnahtari, Vec2(1.f, 0.f), Vec2(-kKenar - 20.f, kAlt),
                     kDikey, -1.f, true);
  k.fren = &Kaydirici(e, ekran, cp::kAxisBrake, b.fren, b.dilAnahtari, Vec2(1.f, 0.f),
                      Vec2(-kKenar - 20.f - kDikey.x - kAra, kAlt), kDikey, 0.f, true);
  return k;
}

}  // namespace surus_kontrolleri
