/*
 * Latches the caption pattern when Dil::Hazir is first seen true, then formats it from the bar
 * frame by frame.
 */
#include "boot/YuklemeYazisi.h"

#include <algorithm>

#include "boot/Dil.h"

std::string YuklemeYazisi::Metin(const std::string& kalip, float deger) {
  // Clamped, then rounded: 0.456 gives 46, 1.3 gives 100.
  const int yuzde = static_cast<int>(std::lround(std::clamp(deger, 0.f, 1.f) * 100.f));
  std::string s = kalip;
  if (std::size_t i = s.find("{0}"); i != std::string::npos) s.replace(i, 3, std::to_string(yuzde));
  return s;
}

void YuklemeYazisi::OnFrame() {
  if (!yazi || !cubuk) return;
  if (!okundu_ && Dil::Hazir) {
    okundu_ = true;
    kalip_ = Dil::Bak("yukleme_yazisi");
  }
  yazi->SetText(okundu_ ? Metin(kalip_, cubuk->normalizedValue()) : std::string());
}
