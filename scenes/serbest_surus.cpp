#include "scenes/serbest_surus.h"

#include <memory>
#include <string>

#include "boot/DilToText.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/arayuz.h"
#include "scenes/surus_kontrolleri.h"
#include "scenes/surus_yardimlari.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/Arac_kontrol_global.h"
#include "vehicle/PolisArabasi.h"
#include "vehicle/SurusKisayollari.h"
#include "world/ManzaraTakip.h"
#include "world/OrijinKaydirma.h"
#include "world/Sistem_sonsuzyol.h"
#include "world/YolKurtarma.h"
#include "world/YolUzatma.h"

namespace sahneler {

namespace {

using cp::Vec2;
using cp::Vec3;
using cp::Vec4;

constexpr float kYolGenislik = 12.f;  // asphalt, two lanes each way
constexpr float kSeritGenislik = 80.f; // segment with its grass verges

std::shared_ptr<cp::Material> Renk(const char* name, Vec4 c, Vec4 e = Vec4(0.f), float rough = 0.8f) {
  auto m = cp::Material::Make(name, c, e);
  m->roughness = rough;
  return m;
}

// The road's dressing casts no shadows.
cp::SceneObject& Gorsel(cp::Engine& e, cp::SceneObject& parent, const std::string& name, cp::MeshShape shape,
                        Vec3 size, Vec3 pos, std::shared_ptr<cp::Material> m) {
  return cp::AddMeshPart(e, &parent, {name, shape, size, pos, std::move(m), false});
}

// A standing round post: a cylinder's axis is its local X, so it is turned onto Y.
cp::SceneObject& Dikme(cp::Engine& e, cp::SceneObject& parent, const std::string& name, float height, float thick,
                       Vec3 foot, std::shared_ptr<cp::Material> m) {
  cp::SceneObject& o =
      Gorsel(e, parent, name, cp::MeshShape::Cylinder, Vec3(height, thick, thick), foot + Vec3(0, height / 2, 0), m);
  o.transform().SetLocalRotation(cp::AngleAxis(90.f, cp::kForward));
  return o;
}

// A small fixed pseudo-random sequence, so every build lays the same verges.
struct Zar {
  unsigned s;
  float Al(float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * float((s >> 8) & 0xFFFF) / 65535.f;
  }
};

struct YolMalzemeleri {
  std::shared_ptr<cp::Material> asfalt, cim, bordurK, bordurB, cizgi, sari, direk, siyah, reflektor, gri, lamba,
      govde, cam1, cam2, yaprak, tabela, tabelaYazi, km, kmKirmizi;
  YolMalzemeleri() {
    asfalt = Renk("asfalt", Vec4(0.22f, 0.22f, 0.24f, 1.f), Vec4(0.f), 0.9f);
    asfalt->texture = "asphalt";
    cim = Renk("cim", Vec4(0.27f, 0.5f, 0.2f, 1.f));
    cim->texture = cp::kTextureGrass;
    bordurK = Renk("bordur_kirmizi", Vec4(0.75f, 0.1f, 0.1f, 1.f));
    bordurB = Renk("bordur_beyaz", Vec4(0.92f, 0.92f, 0.92f, 1.f));
    cizgi = Renk("serit_cizgisi", Vec4(0.95f, 0.95f, 0.9f, 1.f));
    sari = Renk("serit_sari", Vec4(0.95f, 0.75f, 0.1f, 1.f));
    direk = Renk("direk_beyaz", Vec4(0.95f, 0.95f, 0.95f, 1.f), Vec4(0.f), 0.5f);
    siyah = Renk("direk_siyah", Vec4(0.05f, 0.05f, 0.06f, 1.f));
    reflektor = Renk("reflektor", Vec4(1.f, 0.55f, 0.1f, 1.f), Vec4(0.35f, 0.15f, 0.f, 0.f), 0.3f);
    gri = Renk("aydinlatma_direk", Vec4(0.55f, 0.57f, 0.6f, 1.f), Vec4(0.f), 0.4f);
    gri->metallic = 0.6f;
    lamba = Renk("aydinlatma_lamba", Vec4(1.f, 0.95f, 0.8f, 1.f), Vec4(0.7f, 0.65f, 0.5f, 0.f), 0.3f);
    govde = Renk("agac_govde", Vec4(0.36f, 0.24f, 0.14f, 1.f));
    cam1 = Renk("cam_yaprak", Vec4(0.1f, 0.32f, 0.14f, 1.f));
    cam2 = Renk("cam_yaprak_acik", Vec4(0.16f, 0.4f, 0.16f, 1.f));
    yaprak = Renk("agac_yaprak", Vec4(0.3f, 0.52f, 0.18f, 1.f));
    tabela = Renk("tabela_mavi", Vec4(0.05f, 0.22f, 0.6f, 1.f), Vec4(0.f), 0.5f);
    tabelaYazi = Renk("tabela_yazi", Vec4(0.95f, 0.95f, 0.95f, 1.f), Vec4(0.15f, 0.15f, 0.15f, 0.f), 0.5f);
    km = Renk("km_tasi", Vec4(0.93f, 0.93f, 0.9f, 1.f));
    kmKirmizi = Renk("km_tasi_kirmizi", Vec4(0.8f, 0.12f, 0.1f, 1.f));
  }
};

// A street lamp on the verge at `side` (-1 left, +1 right), its arm over the road.
void Aydinlatma(cp::Engine& e, cp::SceneObject& yol, const YolMalzemeleri& m, int side, float z) {
  const float x = side * (kYolGenislik / 2 + 2.2f), h = 8.f;
  Gorsel(e, yol, "aydinlatma_kaide", cp::MeshShape::Box, Vec3(0.5f, 0.4f, 0.5f), Vec3(x, 0.2f, z), m.gri);
  Dikme(e, yol, "aydinlatma_direk", h, 0.2f, Vec3(x, 0.f, z), m.gri);
  Gorsel(e, yol, "aydinlatma_kol", cp::MeshShape::Box, Vec3(2.2f, 0.12f, 0.12f), Vec3(x - side * 1.0f, h, z), m.gri);
  Gorsel(e, yol, "aydinlatma_kafa", cp::MeshShape::Box, Vec3(0.9f, 0.16f, 0.4f), Vec3(x - side * 2.1f, h - 0.06f, z),
         m.gri);
  Gorsel(e, yol, "aydinlatma_isik", cp::MeshShape::Box, Vec3(0.7f, 0.04f, 0.3f), Vec3(x - side * 2.1f, h - 0.16f, z),
         m.lamba);
}

// A pine (stacked cones) or a leafy tree (a ball on a trunk).
void Agac(cp::Engine& e, cp::SceneObject& yol, const YolMalzemeleri& m, Vec3 at, float boy, bool cam) {
  if (cam) {
    Dikme(e, yol, "agac_govde", boy * 0.3f, 0.3f, at, m.govde);
    Gorsel(e, yol, "agac_yaprak", cp::MeshShape::Cone, Vec3(boy * 0.45f, boy * 0.55f, boy * 0.45f),
           at + Vec3(0, boy * 0.45f, 0), m.cam1);
    Gorsel(e, yol, "agac_yaprak", cp::MeshShape::Cone, Vec3(boy * 0.33f, boy * 0.42f, boy * 0.33f),
           at + Vec3(0, boy * 0.76f, 0), m.cam2);
  } else {
    Dikme(e, yol, "agac_govde", boy * 0.45f, 0.35f, at, m.govde);
    Gorsel(e, yol, "agac_yaprak", cp::MeshShape::Sphere, Vec3(boy * 0.55f, boy * 0.5f, boy * 0.55f),
           at + Vec3(0, boy * 0.68f, 0), m.yaprak);
  }
}

// A blue road sign on two legs, a white rim, and three places with their distances in
// white letters, the names in the player's language. `numara` sets the distances.
void Tabela(cp::Engine& e, cp::SceneObject& yol, const YolMalzemeleri& m, int side, float z, int numara) {
  const float x = side * (kYolGenislik / 2 + 4.5f), w = 4.8f, h = 1.8f, alt = 2.2f;
  for (int leg = -1; leg <= 1; leg += 2)
    Dikme(e, yol, "tabela_ayak", alt + h, 0.12f, Vec3(x + leg * w * 0.35f, 0.f, z + 0.08f), m.gri);
  Gorsel(e, yol, "tabela", cp::MeshShape::Box, Vec3(w, h, 0.08f), Vec3(x, alt + h / 2, z), m.tabela);
  // Facing the oncoming car (towards -z): rim and lines on that face.
  const float f = z - 0.045f;
  Gorsel(e, yol, "tabela_cerceve", cp::MeshShape::Box, Vec3(w - 0.12f, 0.05f, 0.01f), Vec3(x, alt + h - 0.08f, f),
         m.tabelaYazi);
  Gorsel(e, yol, "tabela_cerceve", cp::MeshShape::Box, Vec3(w - 0.12f, 0.05f, 0.01f), Vec3(x, alt + 0.08f, f),
         m.tabelaYazi);
  for (int s = -1; s <= 1; s += 2)
    Gorsel(e, yol, "tabela_cerceve", cp::MeshShape::Box, Vec3(0.05f, h - 0.12f, 0.01f),
           Vec3(x + s * (w / 2 - 0.08f), alt + h / 2, f), m.tabelaYazi);
  struct Yer {
    const char* anahtar;
    int km;
  };
  // Each segment's sign has distances of its own.
  const int ek = 3 * ((numara * 7) % 11);
  const Yer yerler[3] = {{"tabela_karakol", 2 + ek % 5}, {"tabela_sehir", 14 + ek}, {"tabela_havalimani", 41 + ek}};
  const cp::Color32 beyaz{242, 242, 242, 255};
  // A row's name on the left and its distance on the right share one line of the sign.
  auto yazi = [&](const char* ad, float y, cp::TextAlign hiza) -> cp::WorldText& {
    cp::SceneObject& o = e.CreateObject(ad, &yol);
    o.transform().SetLocalPosition(Vec3(x, y, f - 0.006f));
    auto& t = o.AddComponent<cp::WorldText>();
    t.fontSize = 0.3f;
    t.width = w - 0.5f;
    t.align = hiza;
    t.bold = true;
    t.color = beyaz;
    return t;
  };
  for (int i = 0; i < 3; ++i) {
    const float y = alt + 1.35f - 0.45f * static_cast<float>(i);
    yazi("tabela_yazi", y, cp::TextAlign::Left).sceneObject().AddComponent<DilToText>().Anahtar = yerler[i].anahtar;
    yazi("tabela_km", y, cp::TextAlign::Right).text = std::to_string(yerler[i].km) + " km";
  }
}

// One road segment, its origin in the middle of its surface (y = 0). Everything on it
// is its child, so it travels with the segment when the endless road moves it on.
cp::SceneObject& Yol(cp::Engine& e, const std::string& name, float z, int numara) {
  static const YolMalzemeleri m;

  cp::SceneObject& yol = e.CreateObject(name);
  yol.transform().SetPosition(Vec3(0.f, 0.f, z));
  auto& bc = yol.AddComponent<cp::BoxCollider>();
  bc.size = Vec3(kSeritGenislik, 1.f, kYolUzunlugu);
  bc.center = Vec3(0.f, -0.5f, 0.f);
  bc.friction = 0.9f;

  const float L = kYolUzunlugu;
  Gorsel(e, yol, "cim", cp::MeshShape::Box, Vec3(kSeritGenislik, 0.02f, L), Vec3(0, -0.01f, 0), m.cim);
  Gorsel(e, yol, "asfalt", cp::MeshShape::Box, Vec3(kYolGenislik, 0.02f, L), Vec3(0, 0.0f, 0), m.asfalt);
  // Kerbs: red and white blocks along both edges.
  const int bloklar = 20;
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < bloklar; ++i) {
      float bz = -L / 2 + (i + 0.5f) * (L / bloklar);
      Gorsel(e, yol, "bordur", cp::MeshShape::Box, Vec3(0.4f, 0.12f, L / bloklar),
             Vec3(side * (kYolGenislik / 2 + 0.2f), 0.05f, bz), (i % 2) ? m.bordurK : m.bordurB);
    }
  // Lane markings: a double yellow centre line, dashed white lane lines.
  Gorsel(e, yol, "orta_cizgi_sol", cp::MeshShape::Box, Vec3(0.12f, 0.01f, L), Vec3(-0.12f, 0.015f, 0), m.sari);
  Gorsel(e, yol, "orta_cizgi_sag", cp::MeshShape::Box, Vec3(0.12f, 0.01f, L), Vec3(0.12f, 0.015f, 0), m.sari);
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 6; ++i)
      Gorsel(e, yol, "kesik_cizgi", cp::MeshShape::Box, Vec3(0.15f, 0.01f, 4.f),
             Vec3(side * kYolGenislik / 4, 0.015f, -L / 2 + 5.f + i * 10.f), m.cizgi);
    Gorsel(e, yol, "kenar_cizgi", cp::MeshShape::Box, Vec3(0.15f, 0.01f, L),
           Vec3(side * (kYolGenislik / 2 - 0.3f), 0.015f, 0), m.cizgi);
  }
  // Guide posts along the verges: white, a black band and an amber reflector at the top.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i) {
      Vec3 foot(side * (kYolGenislik / 2 + 1.3f), 0.f, -L / 2 + 7.5f + i * 15.f);
      Dikme(e, yol, "direk", 1.1f, 0.14f, foot, m.direk);
      Dikme(e, yol, "direk_bant", 0.16f, 0.15f, foot + Vec3(0, 0.82f, 0), m.siyah);
      Gorsel(e, yol, "direk_reflektor", cp::MeshShape::Box, Vec3(0.06f, 0.1f, 0.16f),
             foot + Vec3(-side * 0.06f, 0.9f, 0), m.reflektor);
    }
  // Street lamps, one each side, staggered.
  Aydinlatma(e, yol, m, -1, -L / 4);
  Aydinlatma(e, yol, m, 1, L / 4);
  // A kilometre stone on the right and a road sign every segment, on alternate sides.
  Gorsel(e, yol, "km_tasi", cp::MeshShape::Box, Vec3(0.2f, 0.7f, 0.45f), Vec3(kYolGenislik / 2 + 1.0f, 0.35f, 0.f),
         m.km);
  Gorsel(e, yol, "km_tasi_ust", cp::MeshShape::Box, Vec3(0.22f, 0.2f, 0.47f), Vec3(kYolGenislik / 2 + 1.0f, 0.62f, 0.f),
         m.kmKirmizi);
  Tabela(e, yol, m, (numara % 2) ? 1 : -1, L / 2 - 8.f, numara);
  // Trees scattered on the grass both sides, a different scatter on every segment.
  Zar zar{unsigned(numara) * 7919u + 17u};
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 7; ++i) {
      float tz = -L / 2 + (i + zar.Al(0.1f, 0.9f)) * (L / 7);
      float tx = side * zar.Al(kYolGenislik / 2 + 6.f, kSeritGenislik / 2 - 2.f);
      float boy = zar.Al(4.5f, 8.5f);
      Agac(e, yol, m, Vec3(tx, 0.f, tz), boy, zar.Al(0.f, 1.f) < 0.55f);
    }
  return yol;
}

// The plain under everything and a ring of hills on the horizon; it follows the car.
void Manzara(cp::Engine& e, cp::SceneObject& arac) {
  cp::SceneObject& manzara = e.CreateObject("manzara");
  manzara.transform().SetPosition(Vec3(0.f, -0.05f, 0.f));
  manzara.AddComponent<ManzaraTakip>().hedef = &arac.transform();
  auto ova = Renk("ova", Vec4(0.3f, 0.5f, 0.24f, 1.f));
  ova->texture = cp::kTextureGrass;  // laid in world space: it does not slide as the plain follows the car
  auto tepe1 = Renk("tepe", Vec4(0.22f, 0.4f, 0.2f, 1.f));
  auto tepe2 = Renk("tepe_koyu", Vec4(0.18f, 0.33f, 0.2f, 1.f));
  auto dag = Renk("dag", Vec4(0.33f, 0.4f, 0.45f, 1.f));
  cp::SceneObject& duzluk = Gorsel(e, manzara, "ova", cp::MeshShape::Plane, Vec3(3000.f, 1.f, 3000.f), Vec3(0.f), ova);
  // The plain is solid wherever it is seen: a slab under it travels with it.
  auto& zemin = duzluk.AddComponent<cp::BoxCollider>();
  zemin.size = Vec3(3000.f, 1.f, 3000.f);
  zemin.center = Vec3(0.f, -0.5f, 0.f);
  zemin.friction = 0.7f;
  Zar zar{4242u};
  const int tepeler = 28;
  for (int i = 0; i < tepeler; ++i) {
    float a = 360.f * (i + zar.Al(-0.2f, 0.2f)) / tepeler;
    float r = zar.Al(950.f, 1150.f);
    Vec3 yon = cp::AngleAxis(a, cp::kUp) * cp::kForward;
    float w = zar.Al(320.f, 480.f), h = zar.Al(70.f, 150.f);
    cp::SceneObject& t = Gorsel(e, manzara, "tepe", cp::MeshShape::Sphere, Vec3(w, h * 2.f, 220.f),
                                yon * r + Vec3(0.f, -h * 0.25f, 0.f), (i % 2) ? tepe1 : tepe2);
    t.transform().SetLocalRotation(cp::AngleAxis(a, cp::kUp));
  }
  // Blue-grey mountains behind the hills on some bearings.
  for (int i = 0; i < 9; ++i) {
    float a = 360.f * (i + zar.Al(0.f, 0.6f)) / 9;
    Vec3 yon = cp::AngleAxis(a, cp::kUp) * cp::kForward;
    float h = zar.Al(200.f, 320.f);
    Gorsel(e, manzara, "dag", cp::MeshShape::Cone, Vec3(zar.Al(500.f, 700.f), h, 300.f),
           yon * 1300.f + Vec3(0.f, h * 0.5f - 30.f, 0.f), dag);
  }
}

// A bold label of the speed plate: a number the controller writes, or with a language
// key a caption from the language file.
cp::Text& Etiket(cp::Engine& e, cp::SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos,
                 Vec2 size, const std::string& text, float font, const std::string& anahtar = {}) {
  return arayuz::Yazi(e, &parent,
                      {.ad = name,
                       .yer = arayuz::Bagli(anchor, pivot, pos, size),
                       .metin = text,
                       .dilAnahtari = anahtar,
                       .punto = font,
                       .kalin = true});
}

// Late-morning sun.
void Gunes(cp::Engine& e) {
  cp::SceneObject& isik = e.CreateObject("Directional Light");
  isik.transform().SetRotation(cp::FromEuler(Vec3(50.f, -30.f, 0.f)));
  auto& light = isik.AddComponent<cp::Light>();
  light.type = cp::Light::Type::Directional;
  light.intensity = 1.1f;
  light.color = Vec4(1.f, 0.97f, 0.92f, 1.f);
  light.castShadows = true;
  // A clear day; the haze hides the road's far end and thins with height, so the hills
  // on the horizon stand out of it.
  auto& ortam = isik.AddComponent<cp::Environment>();
  ortam.look.fogStart = 40.f;
  ortam.look.fogEnd = 150.f;
  ortam.look.fogHeight = 25.f;
}

// Road: three segments end to end, the car on the first. More road for the eye: one
// segment before the foremost, so the far end lies deep in the haze, and two behind the
// rearmost, so the road never stops just behind the car (the endless road only moves its
// three forward, a quarter segment past it).
struct Yollar {
  cp::SceneObject *y1, *y2, *y3;  // the endless road's own three
  cp::SceneObject *i1, *g1, *g2;  // one ahead of them, two behind
};

Yollar YollariKur(cp::Engine& e) {
  Yollar y{};
  y.y1 = &Yol(e, "Yol_1", 0.f, 1);
  y.y2 = &Yol(e, "Yol_2", kYolUzunlugu, 2);
  y.y3 = &Yol(e, "Yol_3", 2 * kYolUzunlugu, 3);
  y.i1 = &Yol(e, "yol_ileri_1", 3 * kYolUzunlugu, 6);
  y.g1 = &Yol(e, "yol_geri_1", -kYolUzunlugu, 4);
  y.g2 = &Yol(e, "yol_geri_2", -2 * kYolUzunlugu, 5);
  return y;
}

// The road's systems: the endless road moving its segments on, the road for the eye
// moving with them, and the world's origin kept near the car.
cp::SceneObject& YolSistemi(cp::Engine& e, const Yollar& y, cp::SceneObject& arac) {
  cp::SceneObject& sistem = e.CreateObject("Sistem");
  auto& yol = sistem.AddComponent<Sistem_sonsuzyol>();
  yol.arac = &arac;
  yol.Yol_1 = y.y1;
  yol.Yol_2 = y.y2;
  yol.Yol_3 = y.y3;
  auto& uzatma = sistem.AddComponent<YolUzatma>();
  uzatma.yollar = {y.y1, y.y2, y.y3};
  uzatma.onde = {y.i1};
  uzatma.arkada = {y.g1, y.g2};
  uzatma.uzunluk = kYolUzunlugu;
  auto& orijin = sistem.AddComponent<OrijinKaydirma>();
  orijin.arac = &arac;
  orijin.yol = &yol;
  orijin.adim = kYolUzunlugu;
  return sistem;
}

// Camera behind the car; the haze takes the sky's colour.
Arac_kamera& KameraKur(cp::Engine& e, cp::SceneObject& arac) {
  cp::SceneObject& kameraObj = e.CreateObject("Main Camera");
  kameraObj.SetTag("MainCamera");
  kameraObj.transform().SetPosition(arac.transform().position() + Vec3(0.f, 5.f, -10.f));
  kameraObj.transform().LookAt(arac.transform().position());
  auto& cam = kameraObj.AddComponent<cp::Camera>();
  cam.isMain = true;
  cam.farClip = 1500.f;
  cam.clearColor = Vec4(0.52f, 0.72f, 0.93f, 1.f);
  auto& kamera = kameraObj.AddComponent<Arac_kamera>();
  kamera.Hedef = &arac.transform();
  return kamera;
}

// Speed, top centre, on a dark plate so it reads against the sky, with the top speed of
// the drive at its right.
struct HizYazilari {
  cp::Text* hiz = nullptr;
  cp::Text* enYuksek = nullptr;
};

HizYazilari HizPanosu(cp::Engine& e, cp::SceneObject& canvas) {
  cp::SceneObject& pano =
      arayuz::Resim(e, &canvas,
                    {"hiz_pano", arayuz::Bagli(Vec2(0.5f, 1.f), Vec2(0.5f, 1.f), Vec2(0.f, -24.f), Vec2(560.f, 170.f)),
                     {cp::Color32{10, 14, 26, 130}, "rounded"}})
          .sceneObject();
  HizYazilari y;
  y.hiz = &Etiket(e, pano, "text_hiz", Vec2(0.5f, 1.f), Vec2(0.5f, 1.f), Vec2(-60, -6), Vec2(280, 110), "0", 96.f);
  Etiket(e, pano, "birim", Vec2(0.5f, 0.f), Vec2(0.5f, 0.f), Vec2(-60, 8), Vec2(200, 44), "", 32.f, "park_hiz");
  Etiket(e, pano, "maxhiz_baslik", Vec2(1.f, 1.f), Vec2(1.f, 1.f), Vec2(-20, -14), Vec2(160, 40), "", 28.f,
         "serbest_enyuksek")
      .color = cp::Color32{255, 200, 60, 255};
  y.enYuksek = &Etiket(e, pano, "text_maxhiz", Vec2(1.f, 1.f), Vec2(1.f, 1.f), Vec2(-20, -52), Vec2(160, 64), "0", 56.f);
  Etiket(e, pano, "maxhiz_birim", Vec2(1.f, 0.f), Vec2(1.f, 0.f), Vec2(-20, 12), Vec2(160, 36), "", 24.f, "park_hiz");
  return y;
}

// The driving screen: thumb controls, the camera button top-right and the keys, the
// aids, and the way back to the menu (an arrow pointing left, no words).
void SurusEkrani(cp::Engine& e, cp::SceneObject& canvas, const PolisArabasi& araba, Arac_kamera& kamera,
                 surus_kontrolleri::Tanim& surus, float kenar) {
  const PolisArabasi::Donanim donanim = araba.DonanimiTak();
  surus.kamera = &kamera;
  surus.far = donanim.far;
  surus.cakar = donanim.cakar;
  surus.siren = donanim.siren;
  surus.geriTusu = true;
  surus_kontrolleri::SurusEkrani ekran = surus_kontrolleri::Kur(e, canvas, surus);
  surus_yardimlari::Tanim yardim;
  yardim.kamera = &kamera;
  yardim.usttenYeri = arayuz::Kose(Vec2(0.f, 1.f), Vec2(kenar + 160.f, -kenar), Vec2(220, 110));
  yardim.dugmeRengi = surus.dugmeRengi;
  yardim.dugmePunto = surus.dugmePunto;
  yardim.sensorGizleyenler = {ekran.kumanda.panel};
  surus_yardimlari::Kur(e, canvas, araba, yardim);
  SurusKisayollari& tuslar = *ekran.tuslar;
  cp::Button& geri = arayuz::Dugme(e, &canvas,
                                   {.ad = "b_geri",
                                    .yer = arayuz::Kose(Vec2(0.f, 1.f), Vec2(kenar, -kenar), Vec2(140, 110)),
                                    .zemin = {surus.dugmeRengi, "rounded"},
                                    .tik = [&tuslar] { tuslar.GeriDon(); }});
  arayuz::Resim(e, &geri.sceneObject(), {.ad = "ok", .yer = arayuz::Orta(Vec2(0.f), Vec2(64.f)), .zemin = {arayuz::kBeyaz, "arrow"}})
      .sceneObject()
      .transform()
      .SetLocalEulerAngles(Vec3(0.f, 0.f, 180.f));
}

// Back onto the road: a button under the back button, the R key, and by itself when the
// car is stuck.
void YolaDonus(cp::Engine& e, cp::SceneObject& canvas, cp::SceneObject& sistem, const Yollar& y, cp::SceneObject& arac,
               const surus_kontrolleri::Tanim& surus, float kenar) {
  auto& kurtarma = sistem.AddComponent<YolKurtarma>();
  kurtarma.arac = &arac;
  kurtarma.yollar = {y.y1, y.y2, y.y3, y.i1, y.g1, y.g2};
  kurtarma.serit = kYolGenislik / 4;
  arayuz::Dugme(e, &canvas,
                {.ad = "b_yoladon",
                 .yer = arayuz::Kose(Vec2(0.f, 1.f), Vec2(kenar, -kenar - 130.f), Vec2(300, 100)),
                 .dilAnahtari = "serbest_yoladon",
                 .zemin = {surus.dugmeRengi, "rounded"},
                 .yaziAdi = "yazi",
                 .punto = surus.dugmePunto,
                 .tik = [&kurtarma] { kurtarma.YolaDon(); }});
}

}  // namespace

void SerbestSurusKur(cp::Engine& e) {
  Gunes(e);
  const Yollar yollar = YollariKur(e);
  PolisArabasi araba = PolisArabasi::Kur(e, "PolisArabasi", Vec3(kYolGenislik / 4, 0.f, -15.f), 0.f);
  araba.kok->SetTag("oyuncu");
  Manzara(e, *araba.kok);
  cp::SceneObject& sistem = YolSistemi(e, yollar, *araba.kok);
  Arac_kamera& kamera = KameraKur(e, *araba.kok);

  // Screen: the canvas spans the whole window (1080 high, as wide as the window's
  // shape makes it); every widget hangs from its own corner or edge with a margin.
  cp::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  auto& tam = canvas.AddComponent<cp::UIRect>();
  tam.anchorMin = Vec2(0.f);
  tam.anchorMax = Vec2(1.f);
  tam.sizeDelta = Vec2(0.f);
  const float kenar = 40.f;
  const HizYazilari hiz = HizPanosu(e, canvas);
  surus_kontrolleri::Tanim surus;
  SurusEkrani(e, canvas, araba, kamera, surus, kenar);
  YolaDonus(e, canvas, sistem, yollar, *araba.kok, surus, kenar);

  auto& k = araba.kok->AddComponent<Arac_kontrol_global>();
  araba.TekerleriVer(k);
  k.text_hiz = hiz.hiz;
  k.text_maxhiz = hiz.enYuksek;
}

}  // namespace sahneler
