/*
 * Polls the shared rewarded video: OnFrame opens the cover when it finds the video showing,
 * redraws it from the seconds left and hides it once the video stops. The clip has no clock of its
 * own. Elapsed time is the length caught at opening less what is left, and the lamps, bar and car
 * all follow from it.
 */
#include "levels/ReklamPerdesi.h"

#include <algorithm>
#include <cmath>

#include "boot/Dil.h"

namespace {

constexpr double kIsikAdimi = 0.3;   // the beacons' step, as on the car
constexpr double kYolPayi = 0.7;     // share of the clip the car takes to reach the bay
const cp::Color32 kKirmizi{235, 40, 40, 255};
const cp::Color32 kMavi{50, 120, 245, 255};
const cp::Color32 kSonuk{60, 66, 84, 255};

}  // namespace

// 4.2 seconds reads 5; a non-finite value reads 0.
std::string ReklamPerdesi::KalanMetni(const std::string& onEk, const std::string& birim, double saniye) {
  // Whole seconds up: the text reads 1 until the very end, never 0 while it plays.
  double s = std::isfinite(saniye) ? std::clamp(std::ceil(saniye - 1e-6), 0.0, 3600.0) : 0.0;
  return onEk + " " + std::to_string(static_cast<int>(s)) + " " + birim;
}

bool ReklamPerdesi::KirmiziYanar(double gecen) {
  // At 0.4 seconds the step is 1, odd, so blue is lit; at 0.7 it is 2 and red is back.
  return static_cast<long long>(std::floor(std::max(0.0, gecen) / kIsikAdimi)) % 2 == 0;
}

float ReklamPerdesi::ArabaYolu(double gecen, double uzunluk) {
  if (!(uzunluk > 0)) return 1.f;
  // In a 10-second clip the drive takes 7; at 3.5 seconds u is 0.5 and the car is at 0.75.
  double u = std::clamp(gecen / (uzunluk * kYolPayi), 0.0, 1.0);
  // Eases into the bay as a driver brakes.
  return static_cast<float>(1.0 - (1.0 - u) * (1.0 - u));
}

cp::RewardedAd* ReklamPerdesi::Reklam() const {
  return engine().ads() ? &engine().ads()->rewarded() : nullptr;
}

void ReklamPerdesi::OnFrame() {
  if (!arayuz_reklam) return;
  cp::RewardedAd* reklam = Reklam();
  const bool oynuyor = reklam && reklam->isShowing();
  if (!oynuyor) {
    if (arayuz_reklam->activeSelf()) arayuz_reklam->SetActive(false);
    return;
  }
  const double kalan = reklam->secondsLeft();
  if (!arayuz_reklam->activeSelf()) Ac(kalan);
  Ciz(std::max(0.0, uzunluk_ - kalan), kalan);
}

void ReklamPerdesi::Ac(double uzunluk) {
  uzunluk_ = uzunluk;
  for (auto& [etiket, anahtar] : metinler)
    if (etiket) etiket->SetText(Dil::Al(anahtar));
  kalanOnEk_ = Dil::Al("reklam_kalan");
  birim_ = Dil::Al("reklam_saniye");
  arayuz_reklam->SetActive(true);
}

void ReklamPerdesi::Ciz(double gecen, double kalan) {
  if (t_kalan) t_kalan->SetText(KalanMetni(kalanOnEk_, birim_, kalan));
  if (ilerleme) ilerleme->SetValueWithoutNotify(uzunluk_ > 0 ? static_cast<float>(gecen / uzunluk_) : 1.f);
  const bool kirmizi = KirmiziYanar(gecen);
  for (cp::Image* i : kirmiziIsiklar)
    if (i) i->color = kirmizi ? kKirmizi : kSonuk;
  for (cp::Image* i : maviIsiklar)
    if (i) i->color = kirmizi ? kSonuk : kMavi;
  if (araba) araba->SetAnchoredPosition(arabaBasi + (arabaSonu - arabaBasi) * ArabaYolu(gecen, uzunluk_));
}

void ReklamPerdesi::Kapat() {
  // Hiding the cover alone would not last: while the video still shows, the next OnFrame opens it
  // again.
  if (cp::RewardedAd* reklam = Reklam()) reklam->CloseEarly();
  if (arayuz_reklam) arayuz_reklam->SetActive(false);
}
