#pragma once
// The loading bar's caption on the boot screen: "Loading... 45%" in the language being
// read, the number following the bar. It stays empty until this pass's language file
// has been read (the loader's readiness flag turns true), so it never shows the
// previous language after a language change, and it looks the texts up without
// clearing that flag, which the loader waits for.
#include <cmath>
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class YuklemeYazisi : public cp::Component {
 public:
  cp::Slider* cubuk = nullptr;
  cp::LabelBase* yazi = nullptr;

  void OnFrame() override;

  // The caption for a bar at `deger` (0..1): the language file's "yukleme_yazisi" with
  // "{0}" replaced by the whole percent.
  static std::string Metin(const std::string& kalip, float deger);

 private:
  bool okundu_ = false;
  std::string kalip_;
};
