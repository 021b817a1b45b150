/*
 * Fits the driving aids to a police car: a parking sensor with its display and sounds, reversing
 * lines and, when a chase camera is given, an overhead view with its button. Kur adds the
 * components to the car's root or the camera's object, fills in what they work with, and returns
 * pointers to them. The display is built by a helper that writes its arcs and labels straight into
 * the sensor. The translucent ghost car is separate and needs no call to Kur.
 */
#include "scenes/surus_yardimlari.h"

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/render.h"
#include "scenes/arayuz.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/GeriCizgileri.h"
#include "vehicle/ParkSensoru.h"
#include "vehicle/UsttenKamera.h"

namespace surus_yardimlari {

namespace {

using cp::Vec2;

// The sensor display at the left edge, between the buttons above it and the remote's
// opener below: a small car with three arcs before it and three behind it, each end's
// gap written beside its arcs.
void SensorPanosu(cp::Engine& e, cp::SceneObject& ekran, ParkSensoru& s) {
  cp::SceneObject& pano = arayuz::Nesne(
      e, &ekran, {.ad = "sensor_pano", .yer = arayuz::Bagli(Vec2(0.f, 0.5f), Vec2(0.f, 0.5f), Vec2(40.f, 85.f), Vec2(320.f, 330.f))});
  arayuz::ResimVer(pano, {arayuz::Renk(10, 14, 26, 130), "rounded"});
  // The car sits left of the middle to make room for the read-outs: the widest arc covers x -134
  // to -6, the number 10 to 90 and the unit 94 to 150.
  const float x = -70.f;
  arayuz::Resim(e, &pano, {.ad = "sensor_araba", .yer = arayuz::Orta(Vec2(x, 0.f), Vec2(44.f, 88.f)),
                           .zemin = {arayuz::Renk(235, 238, 242, 230), "rounded"}});
  arayuz::Resim(e, &pano, {.ad = "sensor_cam", .yer = arayuz::Orta(Vec2(x, 14.f), Vec2(34.f, 22.f)),
                           .zemin = {arayuz::Renk(30, 40, 60, 230), "rounded"}});
  const Vec2 boy[3] = {{80.f, 24.f}, {104.f, 26.f}, {128.f, 28.f}};
  // Index 0 is the arc nearest the car. It starts at 64 - 12 = 52, clear of the car's end at 44,
  // and the last one ends at 144, inside the panel's half height of 165.
  const float y[3] = {64.f, 96.f, 130.f};
  for (int i = 0; i < 3; ++i) {
    s.onYaylar[i] = &arayuz::Resim(e, &pano, {.ad = "sensor_on_" + std::to_string(i),
                                              .yer = arayuz::Orta(Vec2(x, y[i]), boy[i]),
                                              .zemin = {arayuz::kBeyaz, "arc"}});
    s.arkaYaylar[i] = &arayuz::Resim(e, &pano, {.ad = "sensor_arka_" + std::to_string(i),
                                                .yer = arayuz::Orta(Vec2(x, -y[i]), boy[i]),
                                                .zemin = {arayuz::kBeyaz, "arc_down"}});
  }
  // The gap's number and, beside it, its unit from the language file.
  for (int uc = 0; uc < 2; ++uc) {
    // Level with the middle arc of that end.
    const float yy = uc == 0 ? 96.f : -96.f;
    const std::string ad = uc == 0 ? "sensor_on" : "sensor_arka";
    // Has no language key, unlike the unit beside it; the sensor gets the pointer to this label.
    cp::Text& sayi = arayuz::Yazi(e, &pano, {.ad = ad + "_yazi", .yer = arayuz::Orta(Vec2(50.f, yy), Vec2(80.f, 40.f)),
                                             .punto = 32.f, .kalin = true, .hiza = cp::TextAlign::Right});
    cp::Text& birim = arayuz::Yazi(e, &pano, {.ad = ad + "_birim", .yer = arayuz::Orta(Vec2(122.f, yy), Vec2(56.f, 40.f)),
                                              .dilAnahtari = "sensor_birim", .punto = 28.f, .kalin = true,
                                              .hiza = cp::TextAlign::Left});
    (uc == 0 ? s.onYazi : s.arkaYazi) = &sayi;
    (uc == 0 ? s.onBirim : s.arkaBirim) = &birim;
  }
  s.pano = &pano;
}

// Each call adds another source to the same object, so keep the returned reference to tell them
// apart.
cp::AudioSource& Ses(cp::SceneObject& o, const char* klip, double uzunluk, bool dongu) {
  auto& a = o.AddComponent<cp::AudioSource>();
  a.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{klip, uzunluk});
  a.loop = dongu;
  a.SetVolume(0.6f);
  return a;
}

}  // namespace

// The root has no parent and is returned inactive, so the caller has to place it and switch it on.
// All parts share one material.
cp::SceneObject& HayaletAraba(cp::Engine& e) {
  cp::SceneObject& kok = e.CreateObject("hayalet_araba");
  auto boya = cp::Material::Make("hayalet", cp::Vec4(0.75f, 0.88f, 1.f, 0.42f), cp::Vec4(0.2f, 0.3f, 0.45f, 0.f));
  auto parca = [&](const char* ad, cp::MeshShape sekil, cp::Vec3 boy, cp::Vec3 yer) {
    cp::AddMeshPart(e, &kok, {ad, sekil, boy, yer, boya, false});
  };
  // The police car's measures: 4.8 long, 1.9 wide, wheels of 0.34 on a 2.85 wheelbase.
  parca("govde", cp::MeshShape::Box, cp::Vec3(1.9f, 0.6f, 4.6f), cp::Vec3(0.f, 0.55f, 0.f));
  // Its underside, at 0.845, dips just below the body's top at 0.85, so no gap shows between them.
  parca("kabin", cp::MeshShape::Box, cp::Vec3(1.7f, 0.55f, 2.3f), cp::Vec3(0.f, 1.12f, -0.2f));
  // Wheels 0 and 1 go to the front and 2 and 3 to the back, odd ones at +x. Their centres are one
  // radius up, so they rest on y = 0.
  for (int i = 0; i < 4; ++i)
    parca("teker", cp::MeshShape::Wheel, cp::Vec3(0.26f, 0.68f, 0.68f),
          cp::Vec3(i % 2 ? 0.8f : -0.8f, 0.34f, i < 2 ? 1.425f : -1.425f));
  kok.SetActive(false);
  return kok;
}

// The car's root, its collider and wheels 0, 2 and 3 must be set before this call. It adds new
// components each time, so call it once per car.
Yardimlar Kur(cp::Engine& e, cp::SceneObject& kok, const PolisArabasi& araba, const Tanim& tanim) {
  // The aids' read-outs and buttons keep to the safe area too.
  cp::SceneObject& ekran = arayuz::Nesne(e, &kok, {"yardim_guvenli_alan", arayuz::TamEkran()});
  ekran.AddComponent<cp::SafeArea>();
  Yardimlar y;
  // The sources sit on a child of the car's root, apart from its own components.
  cp::SceneObject& sesler = e.CreateObject("sensor_sesleri", araba.kok);
  auto& s = araba.kok->AddComponent<ParkSensoru>();
  s.arac = araba.kok;
  s.govde = araba.carpisma;
  s.rb = araba.govde;
  s.gizleyenler = tanim.sensorGizleyenler;
  // The beep is a short one-shot; the tone loops, so it sounds until it is stopped.
  s.bip = &Ses(sesler, "sensor_bip", 0.08, false);
  s.ton = &Ses(sesler, "sensor_ton", 1.0, true);
  SensorPanosu(e, ekran, s);
  y.sensor = &s;

  auto& cizgi = araba.kok->AddComponent<GeriCizgileri>();
  cizgi.onSol = araba.tekerler[0];
  cizgi.arkaSol = araba.tekerler[2];
  cizgi.arkaSag = araba.tekerler[3];
  cizgi.govde = araba.govde;
  // The collider's rear face along its own z: a centre of 0 and a length of 4.8 give -2.4.
  cizgi.arkaTampon = araba.carpisma->center.z - araba.carpisma->size.z * 0.5f;
  y.cizgiler = &cizgi;

  // The overhead view shares the chase camera's object; its button sits by the camera
  // button, and only while the aid is on.
  if (tanim.kamera) {
    auto& u = tanim.kamera->sceneObject().AddComponent<UsttenKamera>();
    u.Hedef = &araba.kok->transform();
    u.takip = tanim.kamera;
    u.ortuler = tanim.ortuler;
    y.ustten = &u;
    // Made after the component because its callback needs it. The callback refers to the component
    // itself, so it stays valid after Kur returns, but only while that component exists.
    y.usttenDugme = &arayuz::Dugme(e, &ekran,
                                   {.ad = "b_ustten",
                                    .yer = tanim.usttenYeri,
                                    .dilAnahtari = "yardim_ustten_dugme",
                                    .zemin = {tanim.dugmeRengi, "rounded"},
                                    .yaziAdi = "yazi",
                                    .punto = tanim.dugmePunto,
                                    .tik = [&u] { u.Degistir(); }});
    u.dugme = &y.usttenDugme->sceneObject();
  }
  return y;
}

}  // namespace surus_yardimlari
