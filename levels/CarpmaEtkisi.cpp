/*
 * Gives a hit its sparks, screen flash and camera shake, the last two worked out from the time and
 * strength of the latest hit. Vurus stores both and throws the sparks, OnFrame then moves and
 * retires them and sets the vignette's opacity, and the shake is computed whenever the camera
 * asks. A new hit restarts flash and shake, while sparks already in the air live out their own
 * time.
 */
#include "levels/CarpmaEtkisi.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kYercekimi = 9.81f;
}  // namespace

// A linear congruential step; the unsigned product wraps by design. Bits 8 to 23 are taken because
// the lowest bits repeat quickly. Adding or removing a call shifts every later draw.
float CarpmaEtkisi::Zar(float lo, float hi) {
  zar_ = zar_ * 1664525u + 1013904223u;
  return lo + (hi - lo) * static_cast<float>((zar_ >> 8) & 0xFFFF) / 65535.f;
}

void CarpmaEtkisi::Vurus(cp::Vec3 nokta, bool basarisiz) {
  vurusAni_ = engine().time();
  guc_ = basarisiz ? 1.6f : 1.f;
  if (!malzeme_) malzeme_ = cp::Material::Make("kivilcim", cp::Vec4(1.f, 0.8f, 0.35f, 1.f), cp::Vec4(3.f, 1.8f, 0.5f, 1.f));
  // Away from the car's centre, along the ground, with some spread and a lift.
  cp::Vec3 disari(0.f, 0.f, 1.f);
  if (cp::SceneObject* araba = engine().FindWithTag("oyuncu")) {
    cp::Vec3 d = nokta - araba->transform().position();
    d.y = 0.f;
    // A hit right at the car's centre keeps +Z, since normalizing a zero vector would give NaN.
    if (glm::length(d) > 1e-3f) disari = glm::normalize(d);
  }
  // With 14 sparks a failing hit throws 22 (14 * 1.6 = 22.4, rounded).
  const int n = static_cast<int>(std::lround(static_cast<float>(kivilcimSayisi) * guc_));
  for (int i = 0; i < n; ++i) {
    cp::SceneObject& o = engine().CreateObject("kivilcim");
    o.transform().SetPosition(nokta + cp::Vec3(0.f, 0.25f, 0.f));
    auto& mr = o.AddComponent<cp::MeshRenderer>();
    mr.shape = cp::MeshShape::Box;
    mr.size = cp::Vec3(0.04f, 0.04f, 0.14f);
    mr.material = malzeme_;
    mr.castShadows = false;
    float aci = Zar(-70.f, 70.f);
    cp::Vec3 yon = cp::AngleAxis(aci, cp::kUp) * disari;
    cp::Vec3 hiz = yon * Zar(2.5f, 6.f) + cp::Vec3(0.f, Zar(1.5f, 4.f), 0.f);
    o.transform().LookAt(o.transform().position() + hiz);
    kivilcimlar_.push_back({&o, hiz, vurusAni_, Zar(0.3f, 0.6f)});
  }
}

void CarpmaEtkisi::OnFrame() {
  const double simdi = engine().time();
  const float dt = engine().frameDeltaTime();
  // Sparks: thrown, pulled down, shrinking until they go out.
  for (auto it = kivilcimlar_.begin(); it != kivilcimlar_.end();) {
    float yas = static_cast<float>(simdi - it->dogum);
    if (yas >= it->omur || it->nesne->destroyed()) {
      // Something else may have destroyed the spark already; then only its entry is dropped.
      if (!it->nesne->destroyed()) engine().Destroy(*it->nesne);
      it = kivilcimlar_.erase(it);
      continue;
    }
    it->hiz.y -= kYercekimi * dt;
    cp::Transform& t = it->nesne->transform();
    cp::Vec3 p = t.position() + it->hiz * dt;
    if (p.y < 0.02f) {  // they skip off the ground
      p.y = 0.02f;
      it->hiz.y = std::fabs(it->hiz.y) * 0.3f;
      it->hiz.x *= 0.6f, it->hiz.z *= 0.6f;
    }
    t.SetPosition(p);
    if (glm::length(it->hiz) > 0.1f) t.LookAt(p + it->hiz);
    t.SetLocalScale(cp::Vec3(1.f - yas / it->omur));
    ++it;
  }
  // The flash and the shake fade with the square of the time left.
  float u = vurusAni_ < 0.0 ? 1.f : static_cast<float>(simdi - vurusAni_);
  // Before the first hit u is 1 s, beyond the default 0.55 s, so the vignette stays clear.
  float flas = std::clamp(1.f - u / (vinyetSuresi * guc_), 0.f, 1.f);
  if (vinyet) {
    vinyet->color = vinyetRengi;
    // A plain hit starts at 0.75 opacity, a failing one at the cap of 1 (0.75 * 1.6 = 1.2).
    vinyet->color.a = static_cast<unsigned char>(std::lround(std::min(1.f, 0.75f * guc_) * flas * flas * 255.f));
  }
}

float CarpmaEtkisi::SarsintiGenligi(float& faz) const {
  if (vurusAni_ < 0.0) return 0.f;
  float u = static_cast<float>(engine().time() - vurusAni_);
  float s = std::clamp(1.f - u / (sarsintiSuresi * guc_), 0.f, 1.f);
  faz = u * 55.f;
  return sarsintiGenligi * guc_ * s * s;
}

cp::Vec3 CarpmaEtkisi::sarsinti() const {
  float w = 0.f, a = SarsintiGenligi(w);
  if (a <= 0.f) return cp::Vec3(0.f);
  // Three unrelated wobbles, so the view never swings along one line.
  return cp::Vec3(std::sin(w + 0.6f) * a, std::sin(w * 1.37f + 1.9f) * a * 0.7f, 0.f);
}

float CarpmaEtkisi::yalpa() const {
  float w = 0.f, a = SarsintiGenligi(w);
  return a > 0.f ? std::sin(w * 0.83f + 2.6f) * a * 12.f : 0.f;
}
