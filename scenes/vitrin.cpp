#include "scenes/vitrin.h"

#include <cmath>
#include <memory>
#include <string>

#include "menus/Vitrin.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "vehicle/Arac_sistem_cakar.h"
#include "vehicle/PolisArabasi.h"

namespace sahneler {

namespace {

using cp::Vec3;
using cp::Vec4;

cp::SceneObject& Parca(cp::Engine& e, cp::SceneObject& ust, const std::string& ad, cp::MeshShape sekil, Vec3 boyut,
                       Vec3 yer, std::shared_ptr<cp::Material> m, bool golge = false) {
  return cp::AddMeshPart(e, &ust, {ad, sekil, boyut, yer, std::move(m), golge});
}

std::shared_ptr<cp::Material> Malzeme(const char* ad, Vec4 renk, Vec4 isik = Vec4(0.f), const char* doku = "",
                                      float olcek = 1.f) {
  auto m = cp::Material::Make(ad, renk, isik);
  m->texture = doku;
  m->textureScale = olcek;
  m->roughness = 0.85f;
  return m;
}

}  // namespace

VitrinKokleri VitrinKur(cp::Engine& e, cp::SceneObject& kamera) {
  // Looking down on the turntable from a little above the car's roof.
  kamera.transform().SetRotation(cp::AngleAxis(11.f, cp::kRight));
  const Vec3 sahne(0.f, -2.2f, 11.5f);  // the turntable's centre, from the camera

  cp::SceneObject& set = e.CreateObject("vitrin");
  // A starry night, the car lit a little more than the lot around it.
  cp::EnvironmentLook gece = cp::EnvironmentLook::Night();
  gece.skyAmbient *= 2.6f;
  gece.groundAmbient *= 2.f;
  gece.sunlight *= 2.4f;
  set.AddComponent<cp::Environment>().look = gece;
  auto zemin = Malzeme("vitrin_zemin", Vec4(0.16f, 0.17f, 0.19f, 1.f), Vec4(0.f), cp::kTextureAsphalt);
  auto beton = Malzeme("vitrin_beton", Vec4(0.42f, 0.43f, 0.46f, 1.f), Vec4(0.f), cp::kTextureConcrete);
  auto serit = Malzeme("vitrin_serit", Vec4(0.9f, 0.9f, 0.92f, 1.f), Vec4(0.35f, 0.35f, 0.38f, 1.f));
  auto mavi = Malzeme("vitrin_isik_mavi", Vec4(0.2f, 0.45f, 1.f, 1.f), Vec4(0.25f, 0.5f, 1.4f, 1.f));
  auto kirmizi = Malzeme("vitrin_isik_kirmizi", Vec4(1.f, 0.2f, 0.15f, 1.f), Vec4(1.4f, 0.25f, 0.2f, 1.f));
  auto koni = Malzeme("vitrin_koni", Vec4(0.95f, 0.42f, 0.08f, 1.f));
  Parca(e, set, "zemin", cp::MeshShape::Plane, Vec3(220.f, 1.f, 220.f), sahne + Vec3(0.f, -0.01f, 0.f), zemin);
  // The turntable: a concrete disc with a lit rim, red on one half and blue on the other.
  cp::SceneObject& tabla =
      Parca(e, set, "donen_tabla", cp::MeshShape::Cylinder, Vec3(0.16f, 7.4f, 7.4f), sahne + Vec3(0.f, 0.08f, 0.f), beton);
  tabla.transform().SetLocalRotation(cp::AngleAxis(90.f, cp::kForward));
  for (int i = 0; i < 24; ++i) {
    float a = 360.f * (static_cast<float>(i) + 0.5f) / 24.f;
    Vec3 yon = cp::AngleAxis(a, cp::kUp) * cp::kForward;
    cp::SceneObject& lamba = Parca(e, set, "tabla_lambasi", cp::MeshShape::Box, Vec3(0.5f, 0.05f, 0.12f),
                                   sahne + yon * 3.75f + Vec3(0.f, 0.17f, 0.f), yon.x < 0.f ? kirmizi : mavi);
    lamba.transform().SetLocalRotation(cp::AngleAxis(a + 90.f, cp::kUp));
  }
  // Parking lines running off into the dark, and a few cones, so the lot reads as one.
  for (int i = -3; i <= 3; ++i) {
    if (i == 0) continue;
    Parca(e, set, "park_cizgisi", cp::MeshShape::Box, Vec3(0.15f, 0.01f, 5.5f), sahne + Vec3(i * 3.2f + (i > 0 ? 2.6f : -2.6f), 0.005f, 7.f),
          serit);
  }
  for (float x : {-6.2f, 6.4f, -8.8f})
    Parca(e, set, "koni", cp::MeshShape::Cone, Vec3(0.4f, 0.75f, 0.4f), sahne + Vec3(x, 0.375f, x < -7.f ? 3.f : -1.5f),
          koni, true);

  // Light: a cool spot from above on the car, and the moon of the night look.
  cp::SceneObject& ay = e.CreateObject("ay", &set);
  ay.transform().SetRotation(cp::FromEuler(Vec3(55.f, -35.f, 0.f)));
  auto& ayIsigi = ay.AddComponent<cp::Light>();
  ayIsigi.type = cp::Light::Type::Directional;
  ayIsigi.intensity = 0.9f;
  ayIsigi.castShadows = true;
  cp::SceneObject& spot = e.CreateObject("tepe_isigi", &set);
  spot.transform().SetLocalPosition(sahne + Vec3(0.f, 5.5f, -2.5f));
  spot.transform().LookAt(spot.transform().position() + Vec3(0.f, -1.f, 0.4f));
  auto& spotIsigi = spot.AddComponent<cp::Light>();
  spotIsigi.type = cp::Light::Type::Spot;
  spotIsigi.spotAngle = 60.f;
  spotIsigi.range = 14.f;
  spotIsigi.intensity = 2.6f;
  spotIsigi.color = Vec4(0.85f, 0.9f, 1.f, 1.f);

  // The car: shown, not driven. Its body is moved by the turntable, so it is kinematic.
  PolisArabasi araba = PolisArabasi::Kur(e, "vitrin_arabasi", kamera.transform().position() + sahne + Vec3(0.f, 0.16f, 0.f), 0.f);
  araba.govde->isKinematic = true;
  araba.govde->SetUseGravity(false);
  auto& cakar = araba.kok->AddComponent<Arac_sistem_cakar>();
  araba.CakarlariVer(cakar);

  auto& vitrin = set.AddComponent<Vitrin>();
  vitrin.kamera = &kamera.transform();
  vitrin.set = &set.transform();
  vitrin.arac = &araba.kok->transform();
  vitrin.acilis = [&cakar] {
    if (!cakar.sistemAcik()) cakar.cakarsistemi_ackapat();
  };
  vitrin.aracYeri = sahne + Vec3(0.f, 0.16f, 0.f);
  return {&set, araba.kok};
}

}  // namespace sahneler
