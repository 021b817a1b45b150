// Input scripts: any text is either a script that the recorder's own format writes back
// readably, or a refusal with the file and the line.
#include <algorithm>
#include <cmath>

#include "sim/InputScript.h"
#include "fuzz/fuzz_destek.h"

// Parses the input as a script, formats the result, parses that again and compares the two. A
// refusal of the first parse is a valid outcome if it starts with the file name; a refusal of the
// second breaks the rule, as do differing settings, bindings or events.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cp::InputScript betik;
  try {
    betik = cp::ParseInputScript(fuzz::Metin(data, size), "betik.txt");
  } catch (const cp::InputScriptError& e) {
    if (!fuzz::BasliyorMu(e.what(), "betik.txt:")) fuzz::Bozuk(std::string("a refusal without the place: ") + e.what());
    return 0;
  }
  // What was read, written again, reads as the same events.
  cp::InputScript yeniden;
  try {
    yeniden = cp::ParseInputScript(cp::FormatInputScript(betik), "yeniden.txt");
  } catch (const cp::InputScriptError& e) {
    fuzz::Bozuk(std::string("a written script does not read back: ") + e.what());
  }
  // Equal counts must be settled first, because the loop below indexes both lists by the first
  // one's size; the bindings' sizes are compared for the same reason.
  if (yeniden.events.size() != betik.events.size()) fuzz::Bozuk("a written script reads back other events");
  const cp::DriveSettings &o = betik.settings, &y = yeniden.settings;
  if (o.hasSteeringSpeed != y.hasSteeringSpeed || o.hintSeen != y.hintSeen || o.bindings.size() != y.bindings.size() ||
      std::fabs(o.steeringSpeed - y.steeringSpeed) > 1e-8 * std::max(1.0, std::fabs(o.steeringSpeed)))
    fuzz::Bozuk("a written script reads back other settings");
  for (std::size_t i = 0; i < o.bindings.size(); ++i)
    if (o.bindings[i].action != y.bindings[i].action || o.bindings[i].pad != y.bindings[i].pad ||
        o.bindings[i].keys != y.bindings[i].keys)
      fuzz::Bozuk("binding " + std::to_string(i) + " reads back changed");
  // Times may drift by 1e-8, scaled up for times above 1: at 1000 seconds the slack is 1e-5.
  // Values get a flat 1e-5.
  for (std::size_t i = 0; i < betik.events.size(); ++i) {
    const cp::InputEvent &a = betik.events[i], &b = yeniden.events[i];
    if (a.kind != b.kind || a.name != b.name || std::fabs(a.value - b.value) > 1e-5f ||
        std::fabs(a.time - b.time) > 1e-8 * std::max(1.0, std::fabs(a.time)))
      fuzz::Bozuk("event " + std::to_string(i) + " reads back changed");
  }
  return 0;
}
