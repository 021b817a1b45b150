#include "scenes/serbest_surus.h"

#include <memory>
#include <string>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/Arac_kontrol_global.h"
#include "vehicle/PolisArabasi.h"
#include "vehicle/SliderJoyStick.h"
#include "vehicle/SurusKisayollari.h"
#include "world/Sistem_sonsuzyol.h"

namespace sahneler {

namespace {

using cp::Vec2;
using cp::Vec3;
using cp::Vec4;

constexpr float kYolGenislik = 12.f;  // asphalt, two lanes each way
constexpr float kSeritGenislik = 80.f; // segment with its grass verges

void Gorsel(cp::Engine& e, cp::SceneObject& parent, const std::string& name, cp::MeshShape shape, Vec3 size, Vec3 pos,
            std::shared_ptr<cp::Material> m) {
  cp::SceneObject& o = e.CreateObject(name, &parent);
  o.transform().SetLocalPosition(pos);
  auto& mr = o.AddComponent<cp::MeshRenderer>();
  mr.shape = shape;
  mr.size = size;
  mr.material = std::move(m);
  mr.castShadows = false;
}

// One road segment, its origin in the middle of its surface (y = 0).
cp::SceneObject& Yol(cp::Engine& e, const std::string& name, float z) {
  static auto asfalt = [] {
    auto m = cp::Material::Make("asfalt", Vec4(0.22f, 0.22f, 0.24f, 1.f));
    m->texture = "asphalt";
    m->roughness = 0.9f;
    return m;
  }();
  static auto cim = cp::Material::Make("cim", Vec4(0.25f, 0.5f, 0.2f, 1.f));
  static auto bordur_k = cp::Material::Make("bordur_kirmizi", Vec4(0.75f, 0.1f, 0.1f, 1.f));
  static auto bordur_b = cp::Material::Make("bordur_beyaz", Vec4(0.92f, 0.92f, 0.92f, 1.f));
  static auto cizgi = cp::Material::Make("serit_cizgisi", Vec4(0.95f, 0.95f, 0.9f, 1.f));
  static auto sari = cp::Material::Make("serit_sari", Vec4(0.95f, 0.75f, 0.1f, 1.f));

  cp::SceneObject& yol = e.CreateObject(name);
  yol.transform().SetPosition(Vec3(0.f, 0.f, z));
  auto& bc = yol.AddComponent<cp::BoxCollider>();
  bc.size = Vec3(kSeritGenislik, 1.f, kYolUzunlugu);
  bc.center = Vec3(0.f, -0.5f, 0.f);
  bc.friction = 0.9f;

  const float L = kYolUzunlugu;
  Gorsel(e, yol, "cim", cp::MeshShape::Box, Vec3(kSeritGenislik, 0.02f, L), Vec3(0, -0.01f, 0), cim);
  Gorsel(e, yol, "asfalt", cp::MeshShape::Box, Vec3(kYolGenislik, 0.02f, L), Vec3(0, 0.0f, 0), asfalt);
  // Kerbs: red and white blocks along both edges.
  const int bloklar = 20;
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < bloklar; ++i) {
      float bz = -L / 2 + (i + 0.5f) * (L / bloklar);
      Gorsel(e, yol, "bordur", cp::MeshShape::Box, Vec3(0.4f, 0.12f, L / bloklar),
             Vec3(side * (kYolGenislik / 2 + 0.2f), 0.05f, bz), (i % 2) ? bordur_k : bordur_b);
    }
  // Lane markings: a double yellow centre line, dashed white lane lines.
  Gorsel(e, yol, "orta_cizgi_sol", cp::MeshShape::Box, Vec3(0.12f, 0.01f, L), Vec3(-0.12f, 0.015f, 0), sari);
  Gorsel(e, yol, "orta_cizgi_sag", cp::MeshShape::Box, Vec3(0.12f, 0.01f, L), Vec3(0.12f, 0.015f, 0), sari);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 6; ++i)
      Gorsel(e, yol, "kesik_cizgi", cp::MeshShape::Box, Vec3(0.15f, 0.01f, 4.f),
             Vec3(side * kYolGenislik / 4, 0.015f, -L / 2 + 5.f + i * 10.f), cizgi);
    Gorsel(e, yol, "kenar_cizgi", cp::MeshShape::Box, Vec3(0.15f, 0.01f, L),
           Vec3(side * (kYolGenislik / 2 - 0.3f), 0.015f, 0), cizgi);
  }
  // Posts along the verges so speed shows even off the asphalt.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 3; ++i)
      Gorsel(e, yol, "direk", cp::MeshShape::Cylinder, Vec3(1.2f, 0.12f, 0.12f),
             Vec3(side * (kYolGenislik / 2 + 2.5f), 0.6f, -L / 2 + 10.f + i * 20.f), bordur_b);
  return yol;
}

cp::UIRect& Rect(cp::SceneObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
  auto& r = o.AddComponent<cp::UIRect>();
  r.anchorMin = r.anchorMax = anchor;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  return r;
}

cp::Text& Etiket(cp::Engine& e, cp::SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                 const std::string& text, float font) {
  cp::SceneObject& o = e.CreateObject(name, &parent);
  Rect(o, anchor, pos, size);
  auto& t = o.AddComponent<cp::Text>();
  t.SetText(text);
  t.fontSize = font;
  t.bold = true;
  return t;
}

SliderJoyStick& Kaydirici(cp::Engine& e, cp::SceneObject& canvas, const std::string& axis, Vec2 anchor, Vec2 pos,
                          Vec2 size, float lo, bool dikey) {
  cp::SceneObject& o = e.CreateObject("slider_" + axis, &canvas);
  Rect(o, anchor, pos, size);
  auto& img = o.AddComponent<cp::Image>();
  img.color = cp::Color32{20, 20, 30, 150};
  auto& s = o.AddComponent<cp::Slider>();
  s.minValue = lo;
  s.maxValue = 1.f;
  s.direction = dikey ? cp::Slider::Direction::BottomToTop : cp::Slider::Direction::LeftToRight;
  s.SetValueWithoutNotify(0.f);
  auto& j = o.AddComponent<SliderJoyStick>();
  j.AxisName = axis;
  Etiket(e, o, "yazi", Vec2(0.5f, 0.f), Vec2(0, -30), Vec2(size.x + 80, 50), axis, 28.f);
  return j;
}

cp::Button& Dugme(cp::Engine& e, cp::SceneObject& canvas, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                  const std::string& text) {
  cp::SceneObject& o = e.CreateObject(name, &canvas);
  Rect(o, anchor, pos, size);
  auto& img = o.AddComponent<cp::Image>();
  img.color = cp::Color32{20, 30, 80, 200};
  auto& b = o.AddComponent<cp::Button>();
  Etiket(e, o, "yazi", Vec2(0.5f), Vec2(0.f), size, text, 34.f).color = cp::Color32{255, 255, 255, 255};
  return b;
}

}  // namespace

void SerbestSurusKur(cp::Engine& e) {
  // Light and a wide plain under everything for the horizon.
  cp::SceneObject& isik = e.CreateObject("Directional Light");
  isik.transform().SetRotation(cp::FromEuler(Vec3(50.f, -30.f, 0.f)));
  auto& light = isik.AddComponent<cp::Light>();
  light.type = cp::Light::Type::Directional;
  light.intensity = 1.1f;
  light.color = Vec4(1.f, 0.97f, 0.92f, 1.f);
  light.castShadows = true;
  cp::SceneObject& ova = e.CreateObject("ova");
  ova.transform().SetPosition(Vec3(0.f, -0.05f, 0.f));
  auto& ovaMr = ova.AddComponent<cp::MeshRenderer>();
  ovaMr.shape = cp::MeshShape::Plane;
  ovaMr.size = Vec3(4000.f, 1.f, 4000.f);
  ovaMr.material = cp::Material::Make("ova", Vec4(0.3f, 0.52f, 0.25f, 1.f));
  ovaMr.castShadows = false;

  // Road: three segments end to end, the car on the first.
  cp::SceneObject& y1 = Yol(e, "Yol_1", 0.f);
  cp::SceneObject& y2 = Yol(e, "Yol_2", kYolUzunlugu);
  cp::SceneObject& y3 = Yol(e, "Yol_3", 2 * kYolUzunlugu);

  PolisArabasi araba = PolisArabasi::Kur(e, "PolisArabasi", Vec3(kYolGenislik / 4, 0.f, -15.f), 0.f);
  araba.kok->SetTag("oyuncu");

  cp::SceneObject& sistem = e.CreateObject("Sistem");
  auto& yol = sistem.AddComponent<Sistem_sonsuzyol>();
  yol.arac = araba.kok;
  yol.Yol_1 = &y1;
  yol.Yol_2 = &y2;
  yol.Yol_3 = &y3;

  // Camera behind the car.
  cp::SceneObject& kameraObj = e.CreateObject("Main Camera");
  kameraObj.SetTag("MainCamera");
  kameraObj.transform().SetPosition(araba.kok->transform().position() + Vec3(0.f, 5.f, -10.f));
  kameraObj.transform().LookAt(araba.kok->transform().position());
  auto& cam = kameraObj.AddComponent<cp::Camera>();
  cam.isMain = true;
  cam.farClip = 1500.f;
  auto& kamera = kameraObj.AddComponent<Arac_kamera>();
  kamera.Hedef = &araba.kok->transform();

  // Screen: speed, top speed, sliders, camera and back buttons.
  cp::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  Rect(canvas, Vec2(0.5f), Vec2(0.f), Vec2(1920.f, 1080.f));
  cp::Text& hiz = Etiket(e, canvas, "text_hiz", Vec2(0.5f, 1.f), Vec2(0, -90), Vec2(320, 130), "0", 110.f);
  Etiket(e, canvas, "birim", Vec2(0.5f, 1.f), Vec2(0, -175), Vec2(200, 50), "km/h", 36.f);
  Etiket(e, canvas, "maxhiz_baslik", Vec2(1.f, 1.f), Vec2(-300, -60), Vec2(220, 50), "MAX", 30.f);
  cp::Text& maxhiz = Etiket(e, canvas, "text_maxhiz", Vec2(1.f, 1.f), Vec2(-300, -115), Vec2(220, 70), "0", 60.f);
  Etiket(e, canvas, "maxhiz_birim", Vec2(1.f, 1.f), Vec2(-300, -165), Vec2(200, 40), "km/h", 28.f);

  Kaydirici(e, canvas, "Direksiyon", Vec2(0.f, 0.f), Vec2(330, 130), Vec2(500, 90), -1.f, false);
  Kaydirici(e, canvas, "Gaz", Vec2(1.f, 0.f), Vec2(-150, 280), Vec2(110, 420), -1.f, true);
  Kaydirici(e, canvas, "Fren", Vec2(1.f, 0.f), Vec2(-330, 220), Vec2(110, 300), 0.f, true);

  cp::Button& kameraDugme = Dugme(e, canvas, "b_kamera", Vec2(1.f, 1.f), Vec2(-110, -250), Vec2(170, 90), "Kamera");
  kameraDugme.AddListener([&kamera] { kamera.vrsdegistir(); });
  auto& tuslar = canvas.AddComponent<SurusKisayollari>();
  tuslar.kamera = &kamera;
  cp::Button& geri = Dugme(e, canvas, "b_geri", Vec2(0.f, 1.f), Vec2(90, -70), Vec2(130, 90), "<");
  geri.AddListener([&tuslar] { tuslar.GeriDon(); });

  auto& k = araba.kok->AddComponent<Arac_kontrol_global>();
  k.Tekercol_onsol = araba.tekerler[0];
  k.Tekercol_onsag = araba.tekerler[1];
  k.Tekercol_arkasol = araba.tekerler[2];
  k.Tekercol_arkasag = araba.tekerler[3];
  k.FL = araba.modeller[0];
  k.FR = araba.modeller[1];
  k.BL = araba.modeller[2];
  k.BR = araba.modeller[3];
  k.text_hiz = &hiz;
  k.text_maxhiz = &maxhiz;
}

}  // namespace sahneler
