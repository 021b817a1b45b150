/*
 * Measures how far the car's box overhangs the bay and puts it into words after a wait. While the
 * attempt allows it, OnFrame gets the overhang from Hesapla and adds up the standing time in
 * durdu_; once that reaches bekleme, Goster shows the text from Metin. Movement or a missing
 * overhang resets the time and hides the line.
 */
#include "levels/ParkUyarisi.h"

#include <cmath>

#include "boot/Dil.h"

std::optional<ParkUyarisi::Tasma> ParkUyarisi::Hesapla(const cp::Bounds& a, const cp::Bounds& b, cp::Vec3 ileri) {
  // Strict comparisons, so boxes that only share an edge do not meet; height plays no part.
  const bool degiyor = a.min.x < b.max.x && a.max.x > b.min.x && a.min.z < b.max.z && a.max.z > b.min.z;
  if (!degiyor || Deneme::ParkIcinde(a, b)) return std::nullopt;
  // How far the car's box reaches past each of the bay's four edges (an edge touched
  // exactly counts as over it, as in the park rule).
  struct Kenar {
    cp::Vec3 yon;
    float asim;
  } kenarlar[] = {{{1.f, 0.f, 0.f}, a.max.x - b.max.x},
                  {{-1.f, 0.f, 0.f}, b.min.x - a.min.x},
                  {{0.f, 0.f, 1.f}, a.max.z - b.max.z},
                  {{0.f, 0.f, -1.f}, b.min.z - a.min.z}};
  const Kenar* en = nullptr;
  // A negative asim means the car is inside that edge. On a tie the earlier entry stays, so x
  // edges go before z edges.
  for (const Kenar& k : kenarlar)
    if (k.asim >= 0.f && (!en || k.asim > en->asim)) en = &k;
  if (!en) return std::nullopt;
  // The edge's direction seen from the car: ahead, behind, to its left or right.
  cp::Vec3 f(ileri.x, 0.f, ileri.z);
  const float boy = std::sqrt(f.x * f.x + f.z * f.z);
  f = boy > 1e-6f ? f / boy : cp::Vec3(0.f, 0.f, 1.f);
  // Forward turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
  const cp::Vec3 sag(f.z, 0.f, -f.x);
  const float on = en->yon.x * f.x + en->yon.z * f.z, yan = en->yon.x * sag.x + en->yon.z * sag.z;
  Tasma t;
  if (std::fabs(on) >= std::fabs(yan))
    t.yan = on > 0 ? "tasma_on" : "tasma_arka";
  else
    t.yan = yan > 0 ? "tasma_sag" : "tasma_sol";
  // Rounds up, less a sliver for float noise: 0.123 m gives 13, and an edge touched exactly gives
  // 1 instead of 0.
  t.santim = std::max(1, static_cast<int>(std::ceil(en->asim * 100.f - 1e-3f)));
  return t;
}

std::string ParkUyarisi::Metin(const Tasma& t) {
  return Dil::Al(t.yan) + " " + std::to_string(t.santim) + " cm " + Dil::Al("tasma_cizgi");
}

void ParkUyarisi::OnStart() {
  Goster(false);
}

void ParkUyarisi::Goster(bool on, const std::string& metin) {
  if (on && yazi) yazi->SetText(metin);
  if (pano) pano->SetActive(on);
  gosteriyor_ = on;
}

void ParkUyarisi::OnFrame() {
  std::optional<Tasma> tasma;
  bool duruyor = false;
  if (deneme && deneme->parkTesti && deneme->akiyor && araba && arabaKutusu && deneme->yer.park) {
    auto* rb = araba->GetComponent<cp::Rigidbody>();
    const cp::Vec3 v = rb ? rb->velocity() : cp::Vec3(0.f);
    duruyor = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) < durmaHizi;
    if (deneme->yer.parkKutusu && deneme->yer.park->activeInHierarchy())
      tasma = Hesapla(arabaKutusu->WorldBounds(), deneme->yer.parkKutusu->WorldBounds(),
                      araba->transform().rotation() * cp::Vec3(0.f, 0.f, 1.f));
  }
  durdu_ = duruyor && tasma ? durdu_ + engine().frameDeltaTime() : 0.0;
  // The slack lets a sum of frame times that lands just short of the wait still count.
  if (durdu_ >= bekleme - 1e-6 && tasma)
    Goster(true, Metin(*tasma));
  else if (gosteriyor_)
    Goster(false);
}
