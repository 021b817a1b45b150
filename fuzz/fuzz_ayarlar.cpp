// assets/settings.json as a run reads it (the game's fields and the local video's): any
// text is either settings within their ranges or a refusal that names the file.
#include "sim/run_settings.h"
#include "fuzz/fuzz_destek.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const cp::RunSettings s = cp::RunSettings::Parse(fuzz::Metin(data, size), "settings.json");
    if (!(s.ads.videoSeconds > 0 && s.ads.videoSeconds <= 120) ||
        !(s.ads.loadDelaySeconds >= 0 && s.ads.loadDelaySeconds <= 60))
      fuzz::Bozuk("ad times out of range passed");
    if (s.game.prefsPassword.size() != 19 || s.game.prefsSalt.size() != 19)
      fuzz::Bozuk("a cipher pair of the wrong size passed");
  } catch (const cp::SettingsError& e) {
    if (!fuzz::BasliyorMu(e.what(), "settings.json: ")) fuzz::Bozuk(std::string("a refusal without the file: ") + e.what());
  }
  return 0;
}
