#include "vehicle/ParkSensoru.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "persistence/SurusYardimlari.h"

namespace {

constexpr float kIceri = 0.1f;  // rays start this far inside the bumper
constexpr float kKose = 30.f;   // degrees the corner rays turn outwards
constexpr double kEnKisa = 0.12, kEnUzun = 0.8;  // seconds between beeps, near and far

constexpr cp::Color32 kSonuk{255, 255, 255, 45};

// A measurement stands until the car moves this far or turns this much (the label shows
// whole centimetres), or until this long has passed.
constexpr float kYeniOlcumMesafe = 0.005f;
constexpr float kYeniOlcumAci = 0.25f;  // degrees
constexpr double kYeniOlcumSure = 0.1;

}  // namespace

void ParkSensoru::OnStart() {
  acik = yardim::Acik(kayit::kYardimSensor);
  sesAcik = Myprefs::Bagli() && Myprefs::GetInt(kayit::kAyarSes) == 1;
  if (pano) pano->SetActive(false);
}

cp::Color32 ParkSensoru::Renk(float gap) {
  if (gap < kSurekli) return {230, 40, 30, 255};
  if (gap < 0.6f) return {250, 130, 20, 255};
  if (gap < 1.2f) return {250, 210, 40, 255};
  return {80, 210, 90, 255};
}

int ParkSensoru::YaySayisi(float gap, float menzil) {
  if (!(gap <= menzil)) return 0;
  if (gap < 0.6f) return 3;
  if (gap < 1.2f) return 2;
  return 1;
}

double ParkSensoru::BipAraligi(float gap, float menzil) {
  double u = std::clamp((gap - kSurekli) / std::max(menzil - kSurekli, 0.01f), 0.f, 1.f);
  return kEnKisa + (kEnUzun - kEnKisa) * u;
}

float ParkSensoru::Olc(bool onde) const {
  const cp::Transform& t = arac->transform();
  const cp::Vec3 c = govde->center, s = govde->size * 0.5f;
  const float yon = onde ? 1.f : -1.f;
  const float yuz = c.z + yon * s.z;  // the bumper's plane, along the car
  const float yan = s.x - 0.05f;
  cp::QueryFilter f;
  f.ignore = arac;
  struct Isin {
    float x, aci;
  };
  // Straight ahead at nine points across the bumper (a cone is never between two),
  // and out at the corners.
  Isin isinlar[13];
  for (int i = 0; i < 9; ++i) isinlar[i] = {yan * (float(i) / 4.f - 1.f), 0.f};
  isinlar[9] = {-yan, -kKose};
  isinlar[10] = {-yan, -kKose * 0.5f};
  isinlar[11] = {yan, kKose * 0.5f};
  isinlar[12] = {yan, kKose};
  // The rays' turns are fixed: their sines and cosines are worked out once.
  struct Yon {
    float sin, cos;
  };
  static const std::array<Yon, 13> yonler = [&isinlar] {
    std::array<Yon, 13> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float a = glm::radians(isinlar[i].aci);
      out[i] = {std::sin(a), std::cos(a)};
    }
    return out;
  }();
  // All 26 rays in one query: most of the time nothing but the car itself lies near a
  // bumper, and the world is searched once for them all.
  std::array<cp::PhysicsBackend::Ray, 26> isinlarDunya;
  std::array<cp::RayHit, 26> vurulan;
  std::size_t n = 0;
  const glm::mat4 m = t.localToWorld();
  const cp::Quat q = t.rotation();
  const float alt = c.y - s.y;  // the box's underside
  for (float h : {alt + 0.15f, alt + 0.55f}) {
    for (std::size_t i = 0; i < 13; ++i) {
      const Isin& r = isinlar[i];
      cp::Vec3 yerel(r.x, h, yuz - yon * kIceri);
      cp::Vec3 dyerel(yonler[i].sin, 0.f, yon * yonler[i].cos);
      isinlarDunya[n++] = {cp::Vec3(m * glm::vec4(yerel, 1.f)), q * dyerel, (menzil + kIceri) / yonler[i].cos + 0.01f};
    }
  }
  engine().physics().Raycasts(isinlarDunya, vurulan, f);
  float best = kYok;
  const glm::mat4 mi = glm::inverse(m);
  for (const cp::RayHit& hit : vurulan) {
    if (!hit.object) continue;
    // The gap to the bumper: straight ahead of it, the distance along the car; off to
    // the side, the distance from its corner.
    cp::Vec3 l(mi * glm::vec4(hit.point, 1.f));
    float ileri = std::max(0.f, yon * (l.z - yuz));
    float yana = std::max(0.f, std::fabs(l.x - c.x) - s.x);
    best = std::min(best, std::sqrt(ileri * ileri + yana * yana));
  }
  return best <= menzil ? best : kYok;
}

void ParkSensoru::Goster(std::array<cp::Image*, 3>& yaylar, cp::Text* yazi, cp::Text* birim, float gap) {
  int n = YaySayisi(gap, menzil);
  cp::Color32 renk = Renk(gap);
  // The outermost arc lights first; the one against the car only when close.
  for (int i = 0; i < 3; ++i)
    if (yaylar[i]) yaylar[i]->color = (2 - i) < n ? renk : kSonuk;
  if (yazi) {
    yazi->SetText(n > 0 ? std::to_string(int(std::lround(gap * 100.f))) : "");
    yazi->color = renk;
  }
  if (birim) {
    birim->SetEnabled(n > 0);
    birim->color = renk;
  }
}

void ParkSensoru::Sesler(float gap) {
  if (!sesAcik || !(gap <= menzil)) {
    if (ton && ton->isPlaying()) ton->Stop();
    sonBip = -1e9;
    return;
  }
  if (gap < kSurekli) {
    if (ton && !ton->isPlaying()) ton->Play();
    return;
  }
  if (ton && ton->isPlaying()) ton->Stop();
  double now = engine().time();
  if (now - sonBip >= BipAraligi(gap, menzil) - 1e-9) {
    if (bip) bip->Play();
    sonBip = now;
  }
}

bool ParkSensoru::OlcmeZamani() const {
  if (!olculdu) return true;
  const cp::Transform& t = arac->transform();
  if (engine().time() - olcumZamani >= kYeniOlcumSure - 1e-9) return true;
  if (glm::length(t.position() - olcumYeri) >= kYeniOlcumMesafe) return true;
  const float d = std::clamp(std::fabs(glm::dot(glm::normalize(t.rotation()), olcumYonu)), 0.f, 1.f);
  return glm::degrees(2.f * std::acos(d)) >= kYeniOlcumAci;
}

void ParkSensoru::OnFrame() {
  if (!arac || !govde) return;
  bool calisir = acik && (!rb || glm::length(rb->velocity()) <= enYuksekHiz);
  if (!calisir) {
    on = arka = kYok;
    olculdu = false;
  } else if (OlcmeZamani()) {
    on = Olc(true);
    arka = Olc(false);
    olculdu = true;
    olcumYeri = arac->transform().position();
    olcumYonu = glm::normalize(arac->transform().rotation());
    olcumZamani = engine().time();
  }
  float yakin = std::min(on, arka);
  bool yerVar = true;
  for (const cp::SceneObject* g : gizleyenler) yerVar = yerVar && !(g && g->activeInHierarchy());
  if (pano) pano->SetActive(calisir && yakin <= menzil && yerVar);
  if (calisir) {
    Goster(onYaylar, onYazi, onBirim, on);
    Goster(arkaYaylar, arkaYazi, arkaBirim, arka);
  }
  Sesler(yakin);
}
