#include "scenes/surus_kontrolleri.h"

#include <algorithm>

#include "platform/input.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/SliderJoyStick.h"
#include "vehicle/SurusKisayollari.h"

namespace surus_kontrolleri {

namespace {

using cp::Vec2;

constexpr float kKenar = 40.f;              // screen margin
constexpr Vec2 kYatay{560.f, 140.f};        // steering track
constexpr Vec2 kDikey{140.f, 300.f};        // brake and throttle tracks, about a quarter of the screen high
constexpr float kAra = 80.f;                // gap between brake and throttle
constexpr float kAlt = kKenar + 40.f;       // from the bottom edge

// A touch slider that springs back and publishes its axis, with its caption outside
// the track (above it), clear of the knob wherever the knob is.
SliderJoyStick& Kaydirici(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t, const std::string& axis,
                          const std::string& baslik, Vec2 corner, Vec2 inset, Vec2 size, float lo, bool dikey) {
  cp::SceneObject& o = arayuz::Nesne(e, &ekran, {"slider_" + axis, arayuz::Kose(corner, inset, size)});
  arayuz::ResimVer(o, {t.izRengi, "rounded"}, true);
  auto& s = o.AddComponent<cp::Slider>();
  s.minValue = lo;
  s.maxValue = 1.f;
  s.direction = dikey ? cp::Slider::Direction::BottomToTop : cp::Slider::Direction::LeftToRight;
  s.SetValueWithoutNotify(0.f);
  auto& j = o.AddComponent<SliderJoyStick>();
  j.AxisName = axis;
  // The caption sits on its own dark plate so kerbs and sky behind it do not swallow it.
  const float w = std::clamp(size.x, 170.f, 240.f);
  arayuz::Yazi(e, &o,
               {.ad = "yazi",
                .yer = arayuz::Bagli(Vec2(0.5f, 1.f), Vec2(0.5f, 0.f), Vec2(0.f, 12.f), Vec2(w, 48.f)),
                .dilAnahtari = baslik,
                .punto = t.punto,
                .kalin = true,
                .plaka = {t.plakaRengi, "rounded"}});
  return j;
}

}  // namespace

SurusEkrani Kur(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t) {
  SurusEkrani s;
  const Basliklar& b = t.basliklar;
  s.kaydiricilar.direksiyon = &Kaydirici(e, ekran, t, cp::kAxisSteer, b.direksiyon, Vec2(0.f, 0.f),
                                         Vec2(kKenar + 20.f, kAlt), kYatay, -1.f, false);
  s.kaydiricilar.gaz = &Kaydirici(e, ekran, t, cp::kAxisThrottle, b.gaz, Vec2(1.f, 0.f), Vec2(-kKenar - 20.f, kAlt),
                                  kDikey, -1.f, true);
  s.kaydiricilar.fren = &Kaydirici(e, ekran, t, cp::kAxisBrake, b.fren, Vec2(1.f, 0.f),
                                   Vec2(-kKenar - 20.f - kDikey.x - kAra, kAlt), kDikey, 0.f, true);

  auto& tuslar = ekran.AddComponent<SurusKisayollari>();
  tuslar.kamera = t.kamera;
  tuslar.geriTusu = t.geriTusu;
  tuslar.ortuler = t.ortuler;
  s.tuslar = &tuslar;
  if (Arac_kamera* kamera = t.kamera)
    s.kamera = &arayuz::Dugme(e, &ekran,
                              {.ad = "b_kamera",
                               .yer = t.kameraYeri,
                               .dilAnahtari = b.kamera,
                               .zemin = {t.dugmeRengi, "rounded"},
                               .yaziAdi = "yazi",
                               .punto = t.dugmePunto,
                               .tik = [kamera] { kamera->vrsdegistir(); }});
  return s;
}

}  // namespace surus_kontrolleri
