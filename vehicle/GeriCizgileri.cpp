/*
 * Builds two rows of thin box strips once, hidden, and reshapes them along the predicted rear
 * wheel paths while the car is reversing. OnFrame decides visibility and calls Ciz, which samples
 * Yol at both ends of each strip and lays the strip between them. The strips hang under the car's
 * object, so their positions are in its frame.
 */
#include "vehicle/GeriCizgileri.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/SurusYardimlari.h"
#include "platform/input.h"

namespace {

// Backing faster than this (m/s), or with reverse throttle, shows the lines.
constexpr float kGeri = 0.2f;

}  // namespace

void GeriCizgileri::OnAwake() {
  kok = &engine().CreateObject("geri_cizgileri", &sceneObject());
  const cp::Vec4 renk[3] = {{0.95f, 0.15f, 0.1f, 0.9f}, {1.f, 0.8f, 0.1f, 0.9f}, {0.25f, 0.9f, 0.3f, 0.9f}};
  std::shared_ptr<cp::Material> m[3];
  const char* ad[3] = {"geri_cizgi_kirmizi", "geri_cizgi_sari", "geri_cizgi_yesil"};
  for (int i = 0; i < 3; ++i) m[i] = cp::Material::Make(ad[i], renk[i], renk[i] * 0.6f);
  for (int yan = 0; yan < 2; ++yan)
    for (int i = 0; i < kParca; ++i) {
      cp::SceneObject& o = engine().CreateObject(std::string(yan ? "sag_" : "sol_") + std::to_string(i), kok);
      auto& mr = o.AddComponent<cp::MeshRenderer>();
      mr.shape = cp::MeshShape::Box;
      mr.castShadows = false;
      // Colour goes by the strip's middle and is fixed here: with 4 m over 16 strips, strips 0 to
      // 3 are red (the last at 0.875 m), 4 to 7 yellow and the rest green.
      float orta = (float(i) + 0.5f) / kParca * uzunluk;
      mr.material = m[orta < 1.f ? 0 : orta < 2.f ? 1 : 2];
      (yan ? sagParca : solParca)[std::size_t(i)] = &o;
    }
  kok->SetActive(false);
}

void GeriCizgileri::OnStart() { acik = yardim::Acik(kayit::kYardimGeriCizgi); }

cp::Vec3 GeriCizgileri::Yol(bool sag, float s) const {
  const cp::WheelCollider* w = sag ? arkaSag : arkaSol;
  cp::Vec3 teker = sceneObject().transform().InverseTransformPoint(w->transform().TransformPoint(w->center));
  cp::Vec3 on = sceneObject().transform().InverseTransformPoint(onSol->transform().TransformPoint(onSol->center));
  const float aks = teker.z, x = teker.x, b = on.z - aks;
  float d = glm::radians(onSol->steerAngle);
  // With the wheels nearly straight R would be huge or a division by zero, so the path is a
  // straight line back.
  if (std::fabs(std::tan(d)) < 1e-4f) return cp::Vec3(x, 0.f, aks - s);
  // The turning point lies R to the right of the rear axle's middle (left for R < 0).
  float R = b / std::tan(d);
  // Here s is arc length at the axle's middle. With b = 2.5 and 45 degrees, R is 2.5; a wheel at x
  // = -0.8 gets r = 3.3 and starts at 2.5 - 3.3 = -0.8, its own place.
  float phi = -s / R;
  float r = R - x;
  return cp::Vec3(R - r * std::cos(phi), 0.f, aks + r * std::sin(phi));
}

void GeriCizgileri::Ciz() {
  const float ds = uzunluk / kParca;
  for (int yan = 0; yan < 2; ++yan) {
    // From where the wheel's path passes the bumper.
    const cp::WheelCollider* w = yan ? arkaSag : arkaSol;
    float aks = transform().InverseTransformPoint(w->transform().TransformPoint(w->center)).z;
    // An axle at -1.4 with the bumper at -2.4 skips the first 1 m of path; the clamp keeps the
    // start from falling ahead of the axle.
    float bas = std::max(0.f, aks - arkaTampon);
    for (int i = 0; i < kParca; ++i) {
      cp::Vec3 a = Yol(yan == 1, bas + ds * float(i)), b = Yol(yan == 1, bas + ds * float(i + 1));
      cp::Vec3 d = b - a;
      cp::SceneObject& o = *(yan ? sagParca : solParca)[std::size_t(i)];
      o.transform().SetLocalPosition((a + b) * 0.5f + cp::Vec3(0.f, 0.02f, 0.f));
      o.transform().SetLocalRotation(cp::LookRotation(d));
      // Four fifths of the sampled length leaves gaps, so the line looks dashed.
      o.GetComponent<cp::MeshRenderer>()->size = cp::Vec3(kalinlik, 0.01f, glm::length(d) * 0.8f);
    }
  }
}

void GeriCizgileri::OnFrame() {
  if (!onSol || !arkaSol || !arkaSag) return;
  // Without a body the speed counts as 0 and only reverse throttle shows the lines.
  float ileri = govde ? glm::dot(govde->velocity(), transform().forward()) : 0.f;
  bool geri = ileri < -kGeri || engine().input().GetAxis(cp::kAxisThrottle) < 0.f;
  gorunur = acik && geri;
  if (kok->activeSelf() != gorunur) kok->SetActive(gorunur);
  if (gorunur) Ciz();
}
