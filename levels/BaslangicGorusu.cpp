#include "levels/BaslangicGorusu.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "levels/KameraSiniri.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/UsttenKamera.h"

namespace {

bool SurusGirdisi(const cp::Input& in) {
  return std::fabs(in.GetAxis(cp::kAxisSteer)) > 0.1f || std::fabs(in.GetAxis(cp::kAxisThrottle)) > 0.1f ||
         in.GetAxis(cp::kAxisBrake) > 0.1f;
}

}  // namespace

void BaslangicGorusu::Birak() {
  if (!tutuyor_) return;
  tutuyor_ = false;
  if (takip && !(ustten && ustten->Acik())) takip->SetEnabled(true);
}

float BaslangicGorusu::Yon(float arabaYonu, float bayYonu, float aci) {
  const float fark = cp::DeltaAngle(arabaYonu, bayYonu);
  if (std::fabs(fark) <= aci) return arabaYonu;
  return bayYonu - (fark > 0 ? aci : -aci);
}

namespace {

// Where p is drawn by a camera at `goz` looking at `hedef`: -1 to 1 across the window on
// both axes; nullopt behind the eye.
std::optional<cp::Vec2> Izdusum(cp::Vec3 goz, cp::Vec3 hedef, float fov, float en, cp::Vec3 p) {
  const cp::Quat q = cp::LookRotation(glm::normalize(hedef - goz), cp::kUp);
  const cp::Vec3 d = glm::inverse(q) * (p - goz);
  if (d.z < 0.1f) return std::nullopt;
  const float t = std::tan(glm::radians(std::clamp(fov, 1.f, 179.f)) / 2.f);
  return cp::Vec2(d.x / d.z / (t * en), d.y / d.z / t);
}

}  // namespace

void BaslangicGorusu::Yerlestir() {
  if (!deneme || !takip || !takip->Hedef || !deneme->yer.park) return;
  const BolumYerleri& yerler = deneme->yer;
  const cp::Vec3 araba = takip->Hedef->position();
  const cp::Vec3 bay = yerler.park->transform().position();
  const cp::Vec3 d = bay - araba;
  const float arabaYonu = takip->Hedef->eulerAngles().y;
  // A bay right under the car: the car's own heading.
  const float bayYonu = d.x * d.x + d.z * d.z > 0.25f ? std::atan2(d.x, d.z) * 57.2957795f : arabaYonu;
  const float istenen = Yon(arabaYonu, bayYonu, aci);
  auto yer = [&](float yon, float yukseklik) {
    cp::Vec3 p = araba - (cp::AngleAxis(yon, cp::kUp) * cp::kForward) * takip->uzaklik;
    p.y = araba.y + yukseklik;
    return p;
  };
  // From the wanted turn back to none in steps of 5 degrees: the first the walls leave be.
  const float fark = cp::DeltaAngle(arabaYonu, istenen);
  const int adim = static_cast<int>(std::ceil(std::fabs(fark) / 5.f));
  float yon = istenen;
  for (int i = 0; i <= adim && sinir; ++i) {
    yon = arabaYonu + fark * (adim > 0 ? 1.f - static_cast<float>(i) / adim : 1.f);
    if (sinir->CekmeIcin(yer(yon, takip->yukseklik)) <= enFazlaCekme) break;
  }
  // Then as high as it takes (the chase camera eases back down) for the whole bay to lie
  // in the middle of the picture, clear of the controls along the screen's edges: a bay
  // beside the car would otherwise lie low at the side, by the car.
  const cp::Bounds b = yerler.parkKutusu ? yerler.parkKutusu->WorldBounds() : cp::Bounds{bay, bay};
  const cp::Vec2 ekran = engine().ui().screenSize();
  const float en = ekran.x > 0.f && ekran.y > 0.f ? ekran.x / ekran.y : 16.f / 9.f;
  const auto* cam = sceneObject().GetComponent<cp::Camera>();
  const float fov = cam ? cam->fieldOfView : 60.f;
  const cp::Vec3 bakis = araba + cp::Vec3(0.f, 0.6f, 0.f);
  cp::Vec3 p = yer(yon, takip->yukseklik);
  float enAz = 1e9f;  // how far the bay's corners lie out of the middle, summed
  for (float ek = 0.f; ek <= enFazlaYukselme + 1e-3f && enAz > 0.f; ek += 1.f) {
    const cp::Vec3 aday = yer(yon, takip->yukseklik + ek);
    cp::Vec3 goz = aday;
    if (sinir) goz += glm::normalize(bakis - aday) * sinir->CekmeIcin(aday);
    float disari = 0.f;
    for (float x : {b.min.x, b.max.x})
      for (float z : {b.min.z, b.max.z}) {
        auto e = Izdusum(goz, araba, fov, en, cp::Vec3(x, b.min.y, z));
        if (!e) {
          disari += 10.f;
          continue;
        }
        disari += std::max(0.f, std::fabs(e->x) - ortaGenislik) + std::max(0.f, ortaAlt - e->y) +
                  std::max(0.f, e->y - ortaUst);
      }
    if (disari < enAz - 1e-3f) {
      enAz = disari;
      p = aday;
    }
  }
  transform().SetPosition(p);
  transform().LookAt(araba);
}

void BaslangicGorusu::OnFrame() {
  if (!deneme || !takip) return;
  const bool ortulu = ortu && ortu->activeInHierarchy();
  if (ortulu && deneme->saatIsliyor && !(ustten && ustten->Acik())) {
    // A level is starting: the view is made under the cover.
    if (!tutuyor_) takip->SetEnabled(false);
    tutuyor_ = true;
  }
  if (!tutuyor_) return;
  const bool surusta = deneme->parkTesti && deneme->akiyor;
  if ((ustten && ustten->Acik()) || (!ortulu && !surusta) || (!ortulu && SurusGirdisi(engine().input()))) {
    Birak();
    return;
  }
  Yerlestir();
}

void BaslangicGorusu::OnPhysicsTick() {
  if (tutuyor_) Yerlestir();
}
