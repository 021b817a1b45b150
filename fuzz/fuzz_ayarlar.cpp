// assets/settings.json: any text is either settings within their ranges or a refusal
// that names the file.
#include "fuzz/fuzz_destek.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const cp::Settings s = cp::Settings::Parse(fuzz::Metin(data, size), "settings.json");
    if (!(s.adVideoSeconds > 0 && s.adVideoSeconds <= 120) || !(s.adLoadDelaySeconds >= 0 && s.adLoadDelaySeconds <= 60))
      fuzz::Bozuk("ad times out of range passed");
    if (s.prefsPassword.size() != 19 || s.prefsSalt.size() != 19) fuzz::Bozuk("a cipher pair of the wrong size passed");
  } catch (const cp::SettingsError& e) {
    if (!fuzz::BasliyorMu(e.what(), "settings.json: ")) fuzz::Bozuk(std::string("a refusal without the file: ") + e.what());
  }
  return 0;
}
