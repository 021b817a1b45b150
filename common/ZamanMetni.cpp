#include "common/ZamanMetni.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zaman {

std::string IkiHane(double deger) {
  // Whatever comes in (a stored 1e30, a NaN, a negative): a whole number from 0 to the
  // most the display shows, so the text stays digits.
  const double d = std::isnan(deger) ? 0.0 : std::clamp(std::floor(deger), 0.0, kEnCokDakika);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(d));
  return buf;
}

std::string DakikaSaniye(double dakika, double saniye) {
  return IkiHane(dakika) + ":" + IkiHane(std::isnan(saniye) ? 0.0 : std::min(saniye, 59.0));
}

std::string Sure(double t) {
  if (!(t >= 0)) t = 0;  // NaN and negatives
  if (t >= (kEnCokDakika + 1) * 60) return DakikaSaniye(kEnCokDakika, 59);
  return DakikaSaniye(std::floor(t / 60.0), std::floor(std::fmod(t, 60.0)));
}

}  // namespace zaman
