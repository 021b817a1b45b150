#include "vehicle/PolisArabasi.h"

#include "vehicle/Arac_sistem_cakar.h"
#include "vehicle/Arac_sistem_far.h"
#include "vehicle/Arac_sistem_siren.h"

#include <memory>
#include <string>

#include "vehicle/Direksiyon_klavye.h"

namespace {

using cp::MeshRenderer;
using cp::MeshShape;
using cp::SceneObject;
using cp::Vec3;
using cp::Vec4;

// The car's measures, in metres, in the car's frame: origin on the ground under the
// middle of the car, +Z forward, +X right.
constexpr float kUzunluk = 4.8f;     // length
constexpr float kYukseklik = 1.5f;   // height of the body box
constexpr float kGenislik = 1.9f;    // width
constexpr float kYerAcikligi = 0.2f; // ground clearance under the body box
constexpr float kDingilArasi = 2.85f;  // wheelbase
constexpr float kIz = 1.6f;            // track (wheel centre to wheel centre)
constexpr float kTekerYaricap = 0.34f;
constexpr float kTekerGenislik = 0.26f;
constexpr float kSuspansiyon = 0.2f;

std::shared_ptr<cp::Material> Renk(const char* name, Vec4 c, Vec4 e = Vec4(0.f), float rough = 0.6f, float metal = 0.f) {
  auto m = cp::Material::Make(name, c, e);
  m->roughness = rough;
  m->metallic = metal;
  return m;
}

SceneObject& Parca(cp::Engine& engine, SceneObject& parent, const std::string& name, MeshShape shape, Vec3 size,
                   Vec3 localPos, std::shared_ptr<cp::Material> mat) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(localPos);
  auto& mr = o.AddComponent<MeshRenderer>();
  mr.shape = shape;
  mr.size = size;
  mr.material = std::move(mat);
  return o;
}

}  // namespace

PolisArabasi PolisArabasi::Kur(cp::Engine& engine, const std::string& name, cp::Vec3 position, float headingDegrees) {
  PolisArabasi a;
  SceneObject& kok = engine.CreateObject(name);
  a.kok = &kok;
  kok.transform().SetPosition(position);
  kok.transform().SetRotation(cp::AngleAxis(headingDegrees, cp::kUp));

  // Body: a rigid body that never sleeps (slow parking moves must not freeze), its
  // centre of mass low between the axles, and one box around the whole body.
  auto& rb = kok.AddComponent<cp::Rigidbody>();
  rb.mass = 1500.f;
  rb.centerOfMass = Vec3(0.f, 0.55f, 0.f);
  rb.canSleep = false;
  rb.angularDamping = 0.05f;
  rb.airDrag = 1.1f;  // with the rolling resistance: about 190 km/h flat out
  a.govde = &rb;
  kok.AddComponent<Direksiyon_klavye>().govde = &rb;
  auto& box = kok.AddComponent<cp::BoxCollider>();
  box.size = Vec3(kGenislik, kYukseklik, kUzunluk);
  box.center = Vec3(0.f, kYerAcikligi + kYukseklik * 0.5f, 0.f);
  box.friction = 0.5f;
  a.carpisma = &box;

  // Physics wheels: the top of each wheel's travel sits so that the wheel rests at
  // half travel with its centre one radius above the ground.
  const float ust = kTekerYaricap + kSuspansiyon * 0.5f;
  const Vec3 yerler[4] = {{-kIz / 2, ust, kDingilArasi / 2},
                          {kIz / 2, ust, kDingilArasi / 2},
                          {-kIz / 2, ust, -kDingilArasi / 2},
                          {kIz / 2, ust, -kDingilArasi / 2}};
  const char* tekerAd[4] = {"Tekercol_onsol", "Tekercol_onsag", "Tekercol_arkasol", "Tekercol_arkasag"};
  const char* modelAd[4] = {"FL", "FR", "BL", "BR"};
  auto lastik = Renk("lastik", Vec4(0.05f, 0.05f, 0.055f, 1.f), Vec4(0.f), 0.95f);
  for (int i = 0; i < 4; ++i) {
    SceneObject& t = engine.CreateObject(tekerAd[i], &kok);
    t.transform().SetLocalPosition(yerler[i]);
    auto& wc = t.AddComponent<cp::WheelCollider>();
    wc.radius = kTekerYaricap;
    wc.mass = 20.f;
    wc.suspensionDistance = kSuspansiyon;
    wc.spring = 35000.f;
    wc.damper = 4500.f;
    wc.targetPosition = 0.5f;
    // Grip up to the extremum, then a slide at 80 % of it.
    wc.forwardFriction = {0.2f, 1.0f, 0.8f, 0.8f, 1.f};
    wc.sidewaysFriction = {0.15f, 1.0f, 0.5f, 0.8f, 1.f};
    wc.driveRatio = 1.6f;  // final drive: 350 N·m of motor gives 560 N·m at the wheel
    wc.rollingResistance = 0.015f;
    // The motor runs out of revs a little above the top speed (1600 rpm is 205 km/h at
    // the rim), and the brakes do not lock.
    wc.motorRpmLimit = 1600.f;
    wc.antiLock = true;
    a.tekerler[i] = &wc;

    SceneObject& m = engine.CreateObject(modelAd[i], &kok);
    m.transform().SetLocalPosition(Vec3(yerler[i].x, kTekerYaricap, yerler[i].z));
    auto& mr = m.AddComponent<MeshRenderer>();
    mr.shape = MeshShape::Wheel;
    mr.size = Vec3(kTekerGenislik, kTekerYaricap * 2, kTekerYaricap * 2);
    mr.material = lastik;
    a.modeller[i] = &m;
  }

  // Look: white body with wheel arches cut out, a dark-blue band along each side with
  // "POLİS" on the doors, a white cabin with dark glass, dark bumpers.
  auto beyaz = Renk("govde_beyaz", Vec4(0.93f, 0.94f, 0.95f, 1.f), Vec4(0.f), 0.35f, 0.2f);
  auto lacivert = Renk("govde_lacivert", Vec4(0.03f, 0.08f, 0.32f, 1.f), Vec4(0.f), 0.4f, 0.2f);
  auto yazi = Renk("govde_yazi", Vec4(0.97f, 0.97f, 0.97f, 1.f), Vec4(0.05f), 0.4f);
  auto cam = Renk("cam", Vec4(0.03f, 0.05f, 0.08f, 1.f), Vec4(0.f), 0.08f, 0.35f);
  auto tampon = Renk("tampon", Vec4(0.12f, 0.12f, 0.13f, 1.f), Vec4(0.f), 0.7f);
  auto alt = Renk("alt_kasa", Vec4(0.05f, 0.05f, 0.055f, 1.f), Vec4(0.f), 0.9f);
  auto krom = Renk("krom", Vec4(0.7f, 0.7f, 0.72f, 1.f), Vec4(0.f), 0.2f, 0.9f);
  SceneObject& kasa = engine.CreateObject("kasa", &kok);
  const float taban = kYerAcikligi, kemer = 0.72f, govdeUst = 1.0f, tavan = 1.55f;
  const float boy = kUzunluk - 0.2f;  // body shell, the bumpers stand out to the full length
  const float kemerYari = kTekerYaricap + 0.06f;  // half the arch opening along z
  const float aks = kDingilArasi / 2;
  // Shell above the arches, full length.
  Parca(engine, kasa, "govde_ust", MeshShape::Box, Vec3(kGenislik, govdeUst - kemer, boy),
        Vec3(0, (kemer + govdeUst) / 2, 0), beyaz);
  // Below the arch line: between the axles and the two overhangs, full width...
  const float lo = kemer - taban, ly = (taban + kemer) / 2;
  Parca(engine, kasa, "govde_orta", MeshShape::Box, Vec3(kGenislik, lo, 2 * (aks - kemerYari)), Vec3(0, ly, 0), beyaz);
  const float cikinti = boy / 2 - (aks + kemerYari);
  for (int s = -1; s <= 1; s += 2)
    Parca(engine, kasa, s > 0 ? "govde_on" : "govde_arka", MeshShape::Box, Vec3(kGenislik, lo, cikinti),
          Vec3(0, ly, s * (boy / 2 - cikinti / 2)), beyaz);
  // ...and a narrow dark core inside the arches, so the wheels show.
  Parca(engine, kasa, "alt_kasa", MeshShape::Box, Vec3(kIz - kTekerGenislik - 0.05f, lo, 2 * (aks + kemerYari)),
        Vec3(0, ly, 0), alt);
  for (int side = -1; side <= 1; side += 2)
    for (int s = -1; s <= 1; s += 2)
      Parca(engine, kasa, "camurluk", MeshShape::Box, Vec3(0.05f, 0.06f, 2 * kemerYari + 0.1f),
            Vec3(side * (kGenislik / 2 + 0.01f), kemer + 0.02f, s * aks), tampon);
  Parca(engine, kasa, "kaput", MeshShape::Box, Vec3(kGenislik - 0.1f, 0.06f, 1.3f), Vec3(0, govdeUst + 0.02f, 1.6f), beyaz);

  // Side dressing: a band along the whole side, a dark-blue door panel between the
  // arches and the word in white block letters on it, read front to back on the left
  // side and back to front on the right (so it reads left to right from either side).
  const float yan = kGenislik / 2 + 0.011f;
  const char* const harfler[5][6] = {
      {"000", "111", "101", "111", "100", "100"},  // P
      {"000", "111", "101", "101", "101", "111"},  // O
      {"000", "100", "100", "100", "100", "111"},  // L
      {"010", "000", "010", "010", "010", "010"},  // İ
      {"000", "111", "100", "111", "001", "111"},  // S
  };
  const float hucre = 0.055f, aralik = 0.06f, harfGen = 3 * hucre;
  const float yaziBoy = 5 * harfGen + 4 * aralik, yaziAlt = 0.48f;
  for (int side = -1; side <= 1; side += 2) {
    const char* ek = side < 0 ? "_sol" : "_sag";
    Parca(engine, kasa, std::string("serit") + ek, MeshShape::Box, Vec3(0.02f, 0.12f, boy - 0.2f),
          Vec3(side * yan, 0.86f, 0), lacivert);
    Parca(engine, kasa, std::string("kapi") + ek, MeshShape::Box, Vec3(0.02f, 0.5f, 2 * (aks - kemerYari) - 0.1f),
          Vec3(side * yan, 0.67f, 0), lacivert);
    // Reading direction along z: from the left side the front is on the viewer's left.
    const float yon = side < 0 ? -1.f : 1.f;
    for (int h = 0; h < 5; ++h)
      for (int r = 0; r < 6; ++r) {
        const char* satir = harfler[h][r];
        // Runs of lit cells become one box.
        for (int c = 0; c < 3;) {
          if (satir[c] != '1') {
            ++c;
            continue;
          }
          int d = c;
          while (d < 3 && satir[d] == '1') ++d;
          float u = -yaziBoy / 2 + h * (harfGen + aralik) + (c + d) * 0.5f * hucre;
          float v = yaziAlt + (5 - r + 0.5f) * hucre;
          Parca(engine, kasa, std::string("yazi") + ek, MeshShape::Box, Vec3(0.012f, hucre, (d - c) * hucre),
                Vec3(side * (yan + 0.012f), v, yon * u), yazi);
          c = d;
        }
      }
  }

  // Cabin: white pillars, dark glass all round, split by a pillar on each side.
  Parca(engine, kasa, "kabin", MeshShape::Box, Vec3(kGenislik - 0.2f, tavan - govdeUst, 2.4f),
        Vec3(0, (govdeUst + tavan) / 2, -0.25f), beyaz);
  Parca(engine, kasa, "tavan_lacivert", MeshShape::Box, Vec3(kGenislik - 0.3f, 0.02f, 1.6f), Vec3(0, tavan + 0.01f, -0.5f),
        lacivert);
  Parca(engine, kasa, "on_cam", MeshShape::Box, Vec3(kGenislik - 0.32f, 0.44f, 0.04f), Vec3(0, 1.27f, 0.96f), cam);
  Parca(engine, kasa, "arka_cam", MeshShape::Box, Vec3(kGenislik - 0.32f, 0.4f, 0.04f), Vec3(0, 1.27f, -1.46f), cam);
  for (int side = -1; side <= 1; side += 2) {
    const char* ek = side < 0 ? "_sol" : "_sag";
    const float x = side * ((kGenislik - 0.2f) / 2 + 0.006f);
    Parca(engine, kasa, std::string("yan_cam_on") + ek, MeshShape::Box, Vec3(0.02f, 0.36f, 0.85f),
          Vec3(x, 1.29f, 0.45f), cam);
    Parca(engine, kasa, std::string("yan_cam_arka") + ek, MeshShape::Box, Vec3(0.02f, 0.36f, 1.2f),
          Vec3(x, 1.29f, -0.78f), cam);
  }
  // Bumpers to the full length, a black grille with a chrome bar, number plates.
  const float tamponZ = kUzunluk / 2 - 0.07f;
  for (int s = -1; s <= 1; s += 2) {
    Parca(engine, kasa, s > 0 ? "on_tampon" : "arka_tampon", MeshShape::Box, Vec3(kGenislik + 0.04f, 0.28f, 0.14f),
          Vec3(0, 0.36f, s * tamponZ), tampon);
    Parca(engine, kasa, s > 0 ? "plaka_on" : "plaka_arka", MeshShape::Box, Vec3(0.52f, 0.12f, 0.01f),
          Vec3(0, 0.38f, s * (kUzunluk / 2 + 0.005f)), yazi);
    Parca(engine, kasa, s > 0 ? "plaka_on_mavi" : "plaka_arka_mavi", MeshShape::Box, Vec3(0.05f, 0.12f, 0.012f),
          Vec3(-s * 0.235f, 0.38f, s * (kUzunluk / 2 + 0.007f)), lacivert);
  }
  const float on = boy / 2 + 0.012f, arka = -boy / 2 - 0.012f;
  Parca(engine, kasa, "izgara", MeshShape::Box, Vec3(0.8f, 0.18f, 0.02f), Vec3(0, 0.68f, on - 0.005f), alt);
  Parca(engine, kasa, "izgara_krom", MeshShape::Box, Vec3(0.82f, 0.03f, 0.03f), Vec3(0, 0.69f, on), krom);
  Parca(engine, kasa, "arka_panel", MeshShape::Box, Vec3(kGenislik - 0.1f, 0.34f, 0.01f), Vec3(0, 0.72f, arka + 0.006f), alt);
  Parca(engine, kasa, "ayna_sol", MeshShape::Box, Vec3(0.18f, 0.12f, 0.12f), Vec3(-kGenislik / 2 - 0.08f, 1.08f, 0.85f), lacivert);
  Parca(engine, kasa, "ayna_sag", MeshShape::Box, Vec3(0.18f, 0.12f, 0.12f), Vec3(kGenislik / 2 + 0.08f, 1.08f, 0.85f), lacivert);

  // Lamp lenses: the lamp controller swaps their materials. Headlamps burn bright white
  // and the tail lamps dull red; brake lamps and indicators are clear lenses that light
  // red and amber.
  auto farLamba = Renk("lamba_far", Vec4(1.f, 0.98f, 0.9f, 1.f), Vec4(0.85f, 0.82f, 0.7f, 0.f), 0.2f);
  auto kirmiziLamba = Renk("lamba_kirmizi_sonuk", Vec4(0.8f, 0.06f, 0.05f, 1.f), Vec4(0.3f, 0.f, 0.f, 0.f), 0.2f);
  a.lamba.kirmizi = Renk("lamba_fren", Vec4(1.f, 0.12f, 0.08f, 1.f), Vec4(1.f, 0.06f, 0.03f, 0.f), 0.2f);
  a.lamba.sari = Renk("lamba_sinyal", Vec4(1.f, 0.62f, 0.1f, 1.f), Vec4(1.f, 0.5f, 0.02f, 0.f), 0.2f);
  a.lamba.beyaz = Renk("lamba_beyaz", Vec4(0.92f, 0.9f, 0.88f, 1.f), Vec4(0.08f), 0.2f);
  a.lamba.acikbeyaz = Renk("lamba_acikbeyaz", Vec4(1.f, 0.99f, 0.96f, 1.f), Vec4(0.6f, 0.6f, 0.55f, 0.f), 0.2f);
  SceneObject& lambalar = engine.CreateObject("lambalar", &kok);
  a.lambalar = &lambalar;
  const Vec3 lens(0.26f, 0.14f, 0.03f), kucuk(0.14f, 0.1f, 0.03f);
  auto lamba = [&](const char* ad, Vec3 boyut, Vec3 yer, const std::shared_ptr<cp::Material>& m) {
    return Parca(engine, lambalar, ad, MeshShape::Box, boyut, yer, m).GetComponent<MeshRenderer>();
  };
  Lambalar& l = a.lamba;
  l.far_arka_sol = lamba("far_arka_sol", lens, Vec3(-0.62f, 0.8f, arka), kirmiziLamba);
  l.far_arka_sag = lamba("far_arka_sag", lens, Vec3(0.62f, 0.8f, arka), kirmiziLamba);
  l.stop_sol = lamba("stop_sol", lens, Vec3(-0.62f, 0.64f, arka), l.beyaz);
  l.stop_sag = lamba("stop_sag", lens, Vec3(0.62f, 0.64f, arka), l.beyaz);
  l.stop_ust = lamba("stop_ust", Vec3(0.5f, 0.05f, 0.03f), Vec3(0, 1.5f, -1.49f), l.beyaz);
  l.sinyal_arka_sol = lamba("sinyal_arka_sol", kucuk, Vec3(-0.84f, 0.72f, arka), l.beyaz);
  l.sinyal_arka_sag = lamba("sinyal_arka_sag", kucuk, Vec3(0.84f, 0.72f, arka), l.beyaz);
  l.far_on_sol1 = lamba("far_on_sol1", lens, Vec3(-0.68f, 0.74f, on), farLamba);
  l.far_on_sol2 = lamba("far_on_sol2", kucuk, Vec3(-0.47f, 0.74f, on), farLamba);
  l.far_on_sag1 = lamba("far_on_sag1", lens, Vec3(0.68f, 0.74f, on), farLamba);
  l.far_on_sag2 = lamba("far_on_sag2", kucuk, Vec3(0.47f, 0.74f, on), farLamba);
  l.sinyal_on_sol = lamba("sinyal_on_sol", kucuk, Vec3(-0.86f, 0.58f, on), l.beyaz);
  l.sinyal_on_sag = lamba("sinyal_on_sag", kucuk, Vec3(0.86f, 0.58f, on), l.beyaz);
  for (auto [ad, x] : {std::pair{"light_onsol", -0.6f}, std::pair{"light_onsag", 0.6f}}) {
    SceneObject& lo = engine.CreateObject(ad, &lambalar);
    lo.transform().SetLocalPosition(Vec3(x, 0.72f, on + 0.05f));
    lo.transform().SetLocalRotation(cp::AngleAxis(8.f, cp::kRight));  // aimed a little down
    auto& light = lo.AddComponent<cp::Light>();
    light.type = cp::Light::Type::Spot;
    light.color = Vec4(1.f, 0.97f, 0.9f, 1.f);
    light.intensity = 8.f;  // the road lies at a grazing angle to the beams: it takes a strong one to light it
    light.range = 40.f;
    light.spotAngle = 45.f;
    light.SetEnabled(false);
    (x < 0 ? l.light_onsol : l.light_onsag) = &light;
  }

  // Beacon bar on the roof: a dark base with its ends and a middle housing, and four
  // clear lenses that flash blue (a front and a rear pair, each with a light), and a
  // lens on each front wing. The lenses stand proud of the housing so that they show
  // from above, from the front and from behind.
  Cakarlar& c = a.cakar;
  c.mavi = Renk("cakar_mavi", Vec4(0.04f, 0.16f, 1.f, 1.f), Vec4(0.f, 0.1f, 1.f, 0.f), 0.15f);
  c.beyaz = Renk("cakar_beyaz", Vec4(0.86f, 0.88f, 0.92f, 1.f), Vec4(0.06f), 0.15f);
  auto cakarGovde = Renk("cakar_govde", Vec4(0.05f, 0.05f, 0.06f, 1.f), Vec4(0.f), 0.5f);
  SceneObject& cakarlar = engine.CreateObject("cakarlar", &kok);
  a.cakarlar = &cakarlar;
  cakarlar.transform().SetLocalPosition(Vec3(0, tavan + 0.02f, 0.15f));
  Parca(engine, cakarlar, "cakar_tabani", MeshShape::Box, Vec3(1.34f, 0.06f, 0.36f), Vec3(0, 0.03f, 0), cakarGovde);
  for (int s = -1; s <= 1; s += 2)
    Parca(engine, cakarlar, "cakar_ayak", MeshShape::Box, Vec3(0.08f, 0.04f, 0.5f), Vec3(s * 0.5f, -0.01f, 0), cakarGovde);
  Parca(engine, cakarlar, "cakar_orta", MeshShape::Box, Vec3(0.14f, 0.14f, 0.34f), Vec3(0, 0.13f, 0), cakarGovde);
  for (int s = -1; s <= 1; s += 2)
    Parca(engine, cakarlar, "cakar_uc", MeshShape::Box, Vec3(0.04f, 0.14f, 0.34f), Vec3(s * 0.65f, 0.13f, 0), cakarGovde);
  struct Lens {
    const char* obj;
    const char* light;
    Vec3 pos;
    cp::Light** isik;
    MeshRenderer** lens;
  };
  const Lens lensler[4] = {{"c_obj_onsol", "c_light_onsol", {-0.355f, 0.13f, 0.08f}, &c.onsol, &c.obj_onsol},
                           {"c_obj_onsag", "c_light_onsag", {0.355f, 0.13f, 0.08f}, &c.onsag, &c.obj_onsag},
                           {"c_obj_arkasol", "c_light_arkasol", {-0.355f, 0.13f, -0.08f}, &c.arkasol, &c.obj_arkasol},
                           {"c_obj_arkasag", "c_light_arkasag", {0.355f, 0.13f, -0.08f}, &c.arkasag, &c.obj_arkasag}};
  for (const Lens& ln : lensler) {
    SceneObject& lo = Parca(engine, cakarlar, ln.obj, MeshShape::Box, Vec3(0.57f, 0.14f, 0.16f), ln.pos, c.beyaz);
    lo.GetComponent<MeshRenderer>()->castShadows = false;
    *ln.lens = lo.GetComponent<MeshRenderer>();
    // The light sits just above its lens, so that it lights the roof, the ground round
    // the car and whatever stands near.
    SceneObject& io = engine.CreateObject(ln.light, &cakarlar);
    io.transform().SetLocalPosition(ln.pos + Vec3(0, 0.12f, 0));
    auto& light = io.AddComponent<cp::Light>();
    light.type = cp::Light::Type::Point;
    light.color = Vec4(0.15f, 0.35f, 1.f, 1.f);
    light.intensity = 2.5f;
    light.range = 10.f;
    light.SetEnabled(false);
    *ln.isik = &light;
  }
  c.obj_yancakar_sol = Parca(engine, cakarlar, "c_obj_yancakar_sol", MeshShape::Box, Vec3(0.03f, 0.08f, 0.28f),
                             Vec3(-kGenislik / 2 - 0.01f, 0.9f - tavan - 0.02f, 1.45f - 0.15f), c.beyaz)
                           .GetComponent<MeshRenderer>();
  c.obj_yancakar_sag = Parca(engine, cakarlar, "c_obj_yancakar_sag", MeshShape::Box, Vec3(0.03f, 0.08f, 0.28f),
                             Vec3(kGenislik / 2 + 0.01f, 0.9f - tavan - 0.02f, 1.45f - 0.15f), c.beyaz)
                           .GetComponent<MeshRenderer>();

  // Sound sources: starter and idle for the drive controller, the siren tones (made to
  // loop), the whoop and the horn for the siren panel.
  SceneObject& sesler = engine.CreateObject("sesler", &kok);
  auto ses = [&sesler](const char* clip, double length, bool loop) {
    auto& s = sesler.AddComponent<cp::AudioSource>();
    s.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{clip, length});
    s.loop = loop;
    return &s;
  };
  a.ses_mars = ses("mars", 1.2, false);
  a.ses_bekleme = ses("motor_rolanti", 2.0, true);
  a.ses_bekleme->SetVolume(0.7f);
  a.ses_korna = ses("korna", 0.45, false);
  a.ses_teksiren = ses("teksiren", 1.0, false);
  a.ses_siren1 = ses("siren1", 4.0, true);
  a.ses_siren2 = ses("siren2", 2.0, true);
  a.ses_siren3 = ses("siren3", 2.0, true);
  return a;
}

void PolisArabasi::LambalariVer(Arac_sistem_far& k) const {
  k.m_kirmizi = lamba.kirmizi;
  k.m_sari = lamba.sari;
  k.m_beyaz = lamba.beyaz;
  k.m_acikbeyaz = lamba.acikbeyaz;
  k.far_arka_sol = lamba.far_arka_sol;
  k.far_arka_sag = lamba.far_arka_sag;
  k.sinyal_arka_sol = lamba.sinyal_arka_sol;
  k.sinyal_arka_sag = lamba.sinyal_arka_sag;
  k.stop_sol = lamba.stop_sol;
  k.stop_sag = lamba.stop_sag;
  k.stop_ust = lamba.stop_ust;
  k.far_on_sag1 = lamba.far_on_sag1;
  k.far_on_sag2 = lamba.far_on_sag2;
  k.far_on_sol1 = lamba.far_on_sol1;
  k.far_on_sol2 = lamba.far_on_sol2;
  k.sinyal_on_sag = lamba.sinyal_on_sag;
  k.sinyal_on_sol = lamba.sinyal_on_sol;
  k.light_onsag = lamba.light_onsag;
  k.light_onsol = lamba.light_onsol;
}

void PolisArabasi::CakarlariVer(Arac_sistem_cakar& k) const {
  k.c_light_onsol = cakar.onsol;
  k.c_light_onsag = cakar.onsag;
  k.c_light_arkasol = cakar.arkasol;
  k.c_light_arkasag = cakar.arkasag;
  k.c_obj_onsol = cakar.obj_onsol;
  k.c_obj_onsag = cakar.obj_onsag;
  k.c_obj_arkasol = cakar.obj_arkasol;
  k.c_obj_arkasag = cakar.obj_arkasag;
  k.c_obj_yancakar_sol = cakar.obj_yancakar_sol;
  k.c_obj_yancakar_sag = cakar.obj_yancakar_sag;
  k.cakar_mavi = cakar.mavi;
  k.cakar_beyaz = cakar.beyaz;
  // The headlight spots serve as the spotlights.
  k.projektor_sol = lamba.light_onsol;
  k.projektor_sag = lamba.light_onsag;
}

void PolisArabasi::SirenleriVer(Arac_sistem_siren& k) const {
  k.ses_korna = ses_korna;
  k.ses_teksiren = ses_teksiren;
  k.ses_siren1 = ses_siren1;
  k.ses_siren2 = ses_siren2;
  k.ses_siren3 = ses_siren3;
}

PolisArabasi::Donanim PolisArabasi::DonanimiTak() const {
  Donanim d;
  d.far = &kok->AddComponent<Arac_sistem_far>();
  LambalariVer(*d.far);
  d.cakar = &kok->AddComponent<Arac_sistem_cakar>();
  CakarlariVer(*d.cakar);
  d.siren = &kok->AddComponent<Arac_sistem_siren>();
  SirenleriVer(*d.siren);
  return d;
}
