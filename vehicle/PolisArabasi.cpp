// Stand-in until the vehicle branch lands: the body, its box and four wheels.
#include "vehicle/PolisArabasi.h"

PolisArabasi PolisArabasi::Kur(cp::Engine& engine, const std::string& name, cp::Vec3 position, float headingDegrees) {
  PolisArabasi a;
  cp::SceneObject& kok = engine.CreateObject(name);
  a.kok = &kok;
  kok.transform().SetPosition(position);
  kok.transform().SetRotation(cp::AngleAxis(headingDegrees, cp::kUp));
  a.govde = &kok.AddComponent<cp::Rigidbody>();
  a.govde->mass = 1500.f;
  a.carpisma = &kok.AddComponent<cp::BoxCollider>();
  a.carpisma->size = cp::Vec3(1.9f, 1.5f, 4.8f);
  a.carpisma->center = cp::Vec3(0.f, 0.95f, 0.f);
  const cp::Vec3 yer[4] = {{-0.8f, 0.44f, 1.425f}, {0.8f, 0.44f, 1.425f}, {-0.8f, 0.44f, -1.425f}, {0.8f, 0.44f, -1.425f}};
  for (int i = 0; i < 4; ++i) {
    cp::SceneObject& t = engine.CreateObject("teker" + std::to_string(i), &kok);
    t.transform().SetLocalPosition(yer[i]);
    a.tekerler[static_cast<std::size_t>(i)] = &t.AddComponent<cp::WheelCollider>();
    cp::SceneObject& m = engine.CreateObject("model" + std::to_string(i), &kok);
    auto& mr = m.AddComponent<cp::MeshRenderer>();
    mr.shape = cp::MeshShape::Wheel;
    a.modeller[static_cast<std::size_t>(i)] = &m;
  }
  auto& body = kok.AddComponent<cp::MeshRenderer>();
  body.size = cp::Vec3(1.9f, 1.5f, 4.8f);
  a.ses_mars = &kok.AddComponent<cp::AudioSource>();
  a.ses_mars->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"mars", 1.2});
  a.ses_bekleme = &kok.AddComponent<cp::AudioSource>();
  a.ses_bekleme->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"motor_rolanti", 2.0});
  a.ses_bekleme->loop = true;
  a.lambalar = &engine.CreateObject("lambalar", &kok);
  a.cakarlar = &engine.CreateObject("cakarlar", &kok);
  return a;
}
