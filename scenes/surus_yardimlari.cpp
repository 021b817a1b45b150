#include "scenes/surus_yardimlari.h"

#include <memory>
#include <string>

#include "platform/audio.h"
#include "scenes/arayuz.h"
#include "vehicle/Park_sensoru.h"

namespace surus_yardimlari {

namespace {

using cp::Vec2;

// The sensor display at the left edge, half way up: a small car with three arcs
// before it and three behind it, the gaps written beyond the arcs.
void SensorPanosu(cp::Engine& e, cp::SceneObject& ekran, Park_sensoru& s) {
  cp::SceneObject& pano = arayuz::Nesne(
      e, &ekran, {.ad = "sensor_pano", .yer = arayuz::Bagli(Vec2(0.f, 0.5f), Vec2(0.f, 0.5f), Vec2(40.f, 40.f), Vec2(230.f, 470.f))});
  arayuz::ResimVer(pano, {arayuz::Renk(10, 14, 26, 130), "rounded"});
  arayuz::Resim(e, &pano, {.ad = "sensor_araba", .yer = arayuz::Orta(Vec2(0.f), Vec2(62.f, 124.f)),
                           .zemin = {arayuz::Renk(235, 238, 242, 230), "rounded"}});
  arayuz::Resim(e, &pano, {.ad = "sensor_cam", .yer = arayuz::Orta(Vec2(0.f, 18.f), Vec2(48.f, 30.f)),
                           .zemin = {arayuz::Renk(30, 40, 60, 230), "rounded"}});
  const Vec2 boy[3] = {{110.f, 34.f}, {150.f, 38.f}, {190.f, 42.f}};
  const float y[3] = {98.f, 138.f, 180.f};
  for (int i = 0; i < 3; ++i) {
    s.onYaylar[i] = &arayuz::Resim(e, &pano, {.ad = "sensor_on_" + std::to_string(i),
                                              .yer = arayuz::Orta(Vec2(0.f, y[i]), boy[i]),
                                              .zemin = {arayuz::kBeyaz, "arc"}});
    s.arkaYaylar[i] = &arayuz::Resim(e, &pano, {.ad = "sensor_arka_" + std::to_string(i),
                                                .yer = arayuz::Orta(Vec2(0.f, -y[i]), boy[i]),
                                                .zemin = {arayuz::kBeyaz, "arc_down"}});
  }
  // The gap's number and, beside it, its unit from the language file.
  for (int uc = 0; uc < 2; ++uc) {
    const float yy = uc == 0 ? 214.f : -214.f;
    const std::string ad = uc == 0 ? "sensor_on" : "sensor_arka";
    cp::Text& sayi = arayuz::Yazi(e, &pano, {.ad = ad + "_yazi", .yer = arayuz::Orta(Vec2(-48.f, yy), Vec2(110.f, 36.f)),
                                             .punto = 30.f, .kalin = true, .hiza = cp::TextAlign::Right});
    cp::Text& birim = arayuz::Yazi(e, &pano, {.ad = ad + "_birim", .yer = arayuz::Orta(Vec2(56.f, yy), Vec2(90.f, 36.f)),
                                              .dilAnahtari = "sensor_birim", .punto = 30.f, .kalin = true,
                                              .hiza = cp::TextAlign::Left});
    (uc == 0 ? s.onYazi : s.arkaYazi) = &sayi;
    (uc == 0 ? s.onBirim : s.arkaBirim) = &birim;
  }
  s.pano = &pano;
}

cp::AudioSource& Ses(cp::SceneObject& o, const char* klip, double uzunluk, bool dongu) {
  auto& a = o.AddComponent<cp::AudioSource>();
  a.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{klip, uzunluk});
  a.loop = dongu;
  a.SetVolume(0.6f);
  return a;
}

}  // namespace

Yardimlar Kur(cp::Engine& e, cp::SceneObject& ekran, const PolisArabasi& araba) {
  Yardimlar y;
  cp::SceneObject& sesler = e.CreateObject("sensor_sesleri", araba.kok);
  auto& s = araba.kok->AddComponent<Park_sensoru>();
  s.arac = araba.kok;
  s.govde = araba.carpisma;
  s.rb = araba.govde;
  s.bip = &Ses(sesler, "sensor_bip", 0.08, false);
  s.ton = &Ses(sesler, "sensor_ton", 1.0, true);
  SensorPanosu(e, ekran, s);
  y.sensor = &s;
  return y;
}

}  // namespace surus_yardimlari
