#include "vehicle/PolisArabasi.h"

#include <memory>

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
  auto lastik = Renk("lastik", Vec4(0.08f, 0.08f, 0.09f, 1.f), Vec4(0.f), 0.9f);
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
    a.tekerler[i] = &wc;

    SceneObject& m = engine.CreateObject(modelAd[i], &kok);
    m.transform().SetLocalPosition(Vec3(yerler[i].x, kTekerYaricap, yerler[i].z));
    auto& mr = m.AddComponent<MeshRenderer>();
    mr.shape = MeshShape::Wheel;
    mr.size = Vec3(kTekerGenislik, kTekerYaricap * 2, kTekerYaricap * 2);
    mr.material = lastik;
    a.modeller[i] = &m;
  }

  // Look: white body with a dark-blue band, white cabin with dark glass, grey bumpers.
  auto beyaz = Renk("govde_beyaz", Vec4(0.93f, 0.94f, 0.95f, 1.f), Vec4(0.f), 0.35f, 0.2f);
  auto lacivert = Renk("govde_lacivert", Vec4(0.05f, 0.1f, 0.35f, 1.f), Vec4(0.f), 0.4f, 0.2f);
  auto cam = Renk("cam", Vec4(0.1f, 0.13f, 0.18f, 1.f), Vec4(0.f), 0.1f, 0.5f);
  auto tampon = Renk("tampon", Vec4(0.18f, 0.18f, 0.2f, 1.f), Vec4(0.f), 0.7f);
  auto krom = Renk("krom", Vec4(0.7f, 0.7f, 0.72f, 1.f), Vec4(0.f), 0.2f, 0.9f);
  SceneObject& kasa = engine.CreateObject("kasa", &kok);
  const float alt = kYerAcikligi, govdeUst = 1.0f, tavan = 1.55f;
  Parca(engine, kasa, "alt_govde", MeshShape::Box, Vec3(kGenislik, govdeUst - alt, kUzunluk - 0.3f),
        Vec3(0, (alt + govdeUst) / 2, 0), beyaz);
  Parca(engine, kasa, "kaput", MeshShape::Box, Vec3(kGenislik - 0.1f, 0.08f, 1.3f), Vec3(0, govdeUst + 0.02f, 1.65f), beyaz);
  Parca(engine, kasa, "serit_sol", MeshShape::Box, Vec3(0.02f, 0.2f, kUzunluk - 0.6f), Vec3(-kGenislik / 2 - 0.01f, 0.62f, 0),
        lacivert);
  Parca(engine, kasa, "serit_sag", MeshShape::Box, Vec3(0.02f, 0.2f, kUzunluk - 0.6f), Vec3(kGenislik / 2 + 0.01f, 0.62f, 0),
        lacivert);
  Parca(engine, kasa, "kapi_sol", MeshShape::Box, Vec3(0.02f, 0.34f, 1.8f), Vec3(-kGenislik / 2 - 0.012f, 0.78f, -0.15f),
        lacivert);
  Parca(engine, kasa, "kapi_sag", MeshShape::Box, Vec3(0.02f, 0.34f, 1.8f), Vec3(kGenislik / 2 + 0.012f, 0.78f, -0.15f),
        lacivert);
  Parca(engine, kasa, "kabin", MeshShape::Box, Vec3(kGenislik - 0.2f, tavan - govdeUst, 2.4f),
        Vec3(0, (govdeUst + tavan) / 2, -0.25f), beyaz);
  Parca(engine, kasa, "tavan_lacivert", MeshShape::Box, Vec3(kGenislik - 0.3f, 0.02f, 1.6f), Vec3(0, tavan + 0.01f, -0.5f),
        lacivert);
  Parca(engine, kasa, "on_cam", MeshShape::Box, Vec3(kGenislik - 0.35f, 0.42f, 0.04f), Vec3(0, 1.27f, 0.96f), cam);
  Parca(engine, kasa, "arka_cam", MeshShape::Box, Vec3(kGenislik - 0.35f, 0.38f, 0.04f), Vec3(0, 1.27f, -1.46f), cam);
  Parca(engine, kasa, "yan_cam", MeshShape::Box, Vec3(kGenislik - 0.18f, 0.36f, 2.1f), Vec3(0, 1.29f, -0.25f), cam);
  Parca(engine, kasa, "on_tampon", MeshShape::Box, Vec3(kGenislik + 0.04f, 0.26f, 0.16f), Vec3(0, 0.36f, kUzunluk / 2 - 0.08f),
        tampon);
  Parca(engine, kasa, "arka_tampon", MeshShape::Box, Vec3(kGenislik + 0.04f, 0.26f, 0.16f),
        Vec3(0, 0.36f, -kUzunluk / 2 + 0.08f), tampon);
  Parca(engine, kasa, "izgara", MeshShape::Box, Vec3(0.9f, 0.2f, 0.04f), Vec3(0, 0.66f, kUzunluk / 2 - 0.13f), krom);
  Parca(engine, kasa, "ayna_sol", MeshShape::Box, Vec3(0.18f, 0.1f, 0.12f), Vec3(-kGenislik / 2 - 0.08f, 1.08f, 0.85f), lacivert);
  Parca(engine, kasa, "ayna_sag", MeshShape::Box, Vec3(0.18f, 0.1f, 0.12f), Vec3(kGenislik / 2 + 0.08f, 1.08f, 0.85f), lacivert);

  // Lamp lenses: the lamp controller swaps their materials.
  auto beyazLamba = Renk("lamba_beyaz", Vec4(0.95f, 0.95f, 0.92f, 1.f), Vec4(0.1f));
  auto kirmiziLamba = Renk("lamba_kirmizi_sonuk", Vec4(0.45f, 0.05f, 0.05f, 1.f));
  auto turuncuLamba = Renk("lamba_turuncu_sonuk", Vec4(0.7f, 0.45f, 0.1f, 1.f));
  SceneObject& lambalar = engine.CreateObject("lambalar", &kok);
  a.lambalar = &lambalar;
  const float arka = -kUzunluk / 2 - 0.005f, on = kUzunluk / 2 - 0.005f;
  const Vec3 lens(0.22f, 0.14f, 0.03f), kucuk(0.14f, 0.1f, 0.03f);
  Parca(engine, lambalar, "far_arka_sol", MeshShape::Box, lens, Vec3(-0.62f, 0.8f, arka), kirmiziLamba);
  Parca(engine, lambalar, "far_arka_sag", MeshShape::Box, lens, Vec3(0.62f, 0.8f, arka), kirmiziLamba);
  Parca(engine, lambalar, "stop_sol", MeshShape::Box, lens, Vec3(-0.62f, 0.62f, arka), beyazLamba);
  Parca(engine, lambalar, "stop_sag", MeshShape::Box, lens, Vec3(0.62f, 0.62f, arka), beyazLamba);
  Parca(engine, lambalar, "stop_ust", MeshShape::Box, Vec3(0.5f, 0.05f, 0.03f), Vec3(0, 1.5f, -1.48f), beyazLamba);
  Parca(engine, lambalar, "sinyal_arka_sol", MeshShape::Box, kucuk, Vec3(-0.83f, 0.71f, arka), beyazLamba);
  Parca(engine, lambalar, "sinyal_arka_sag", MeshShape::Box, kucuk, Vec3(0.83f, 0.71f, arka), beyazLamba);
  Parca(engine, lambalar, "far_on_sol1", MeshShape::Box, lens, Vec3(-0.7f, 0.72f, on), beyazLamba);
  Parca(engine, lambalar, "far_on_sol2", MeshShape::Box, kucuk, Vec3(-0.48f, 0.72f, on), beyazLamba);
  Parca(engine, lambalar, "far_on_sag1", MeshShape::Box, lens, Vec3(0.7f, 0.72f, on), beyazLamba);
  Parca(engine, lambalar, "far_on_sag2", MeshShape::Box, kucuk, Vec3(0.48f, 0.72f, on), beyazLamba);
  Parca(engine, lambalar, "sinyal_on_sol", MeshShape::Box, kucuk, Vec3(-0.87f, 0.58f, on), turuncuLamba);
  Parca(engine, lambalar, "sinyal_on_sag", MeshShape::Box, kucuk, Vec3(0.87f, 0.58f, on), turuncuLamba);
  for (auto [ad, x] : {std::pair{"light_onsol", -0.6f}, std::pair{"light_onsag", 0.6f}}) {
    SceneObject& l = engine.CreateObject(ad, &lambalar);
    l.transform().SetLocalPosition(Vec3(x, 0.72f, on + 0.05f));
    l.transform().SetLocalRotation(cp::AngleAxis(8.f, cp::kRight));  // aimed a little down
    auto& light = l.AddComponent<cp::Light>();
    light.type = cp::Light::Type::Spot;
    light.color = Vec4(1.f, 0.97f, 0.9f, 1.f);
    light.intensity = 2.f;
    light.range = 40.f;
    light.spotAngle = 45.f;
    light.SetEnabled(false);
  }

  // Beacon bar on the roof: four lenses with a light each, and a lens on each side.
  auto cakarBeyaz = Renk("cakar_beyaz_sonuk", Vec4(0.9f, 0.9f, 0.95f, 1.f));
  SceneObject& cakarlar = engine.CreateObject("cakarlar", &kok);
  a.cakarlar = &cakarlar;
  cakarlar.transform().SetLocalPosition(Vec3(0, tavan + 0.02f, 0.15f));
  Parca(engine, cakarlar, "cakar_tabani", MeshShape::Box, Vec3(1.3f, 0.07f, 0.34f), Vec3(0, 0.035f, 0), tampon);
  struct Lens {
    const char* obj;
    const char* light;
    Vec3 pos;
  };
  const Lens lensler[4] = {{"c_obj_onsol", "c_light_onsol", {-0.33f, 0.13f, 0.08f}},
                           {"c_obj_onsag", "c_light_onsag", {0.33f, 0.13f, 0.08f}},
                           {"c_obj_arkasol", "c_light_arkasol", {-0.33f, 0.13f, -0.08f}},
                           {"c_obj_arkasag", "c_light_arkasag", {0.33f, 0.13f, -0.08f}}};
  for (const Lens& l : lensler) {
    Parca(engine, cakarlar, l.obj, MeshShape::Box, Vec3(0.6f, 0.12f, 0.15f), l.pos, cakarBeyaz);
    SceneObject& lo = engine.CreateObject(l.light, &cakarlar);
    lo.transform().SetLocalPosition(l.pos + Vec3(0, 0.1f, 0));
    auto& light = lo.AddComponent<cp::Light>();
    light.type = cp::Light::Type::Point;
    light.color = Vec4(0.15f, 0.3f, 1.f, 1.f);
    light.intensity = 3.f;
    light.range = 12.f;
    light.SetEnabled(false);
  }
  Parca(engine, cakarlar, "c_obj_yancakar_sol", MeshShape::Box, Vec3(0.03f, 0.1f, 0.3f),
        Vec3(-kGenislik / 2 - 0.01f, 0.9f - tavan - 0.02f, 1.45f - 0.15f), cakarBeyaz);
  Parca(engine, cakarlar, "c_obj_yancakar_sag", MeshShape::Box, Vec3(0.03f, 0.1f, 0.3f),
        Vec3(kGenislik / 2 + 0.01f, 0.9f - tavan - 0.02f, 1.45f - 0.15f), cakarBeyaz);

  // Starter and idle sounds.
  SceneObject& sesler = engine.CreateObject("sesler", &kok);
  a.ses_mars = &sesler.AddComponent<cp::AudioSource>();
  a.ses_mars->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"mars", 1.2});
  a.ses_bekleme = &sesler.AddComponent<cp::AudioSource>();
  a.ses_bekleme->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"motor_rolanti", 2.0});
  a.ses_bekleme->loop = true;
  a.ses_bekleme->SetVolume(0.7f);
  return a;
}
