#include "common/ZamanMetni.h"

#include <cmath>
#include <cstdio>

namespace zaman {

std::string IkiHane(double deger) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(std::floor(deger)));
  return buf;
}

std::string DakikaSaniye(double dakika, double saniye) { return IkiHane(dakika) + ":" + IkiHane(saniye); }

std::string Sure(double t) { return DakikaSaniye(std::floor(t / 60.0), std::floor(std::fmod(t, 60.0))); }

}  // namespace zaman
