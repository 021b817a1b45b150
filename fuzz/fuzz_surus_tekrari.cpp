// The drives the server replays: any script text either is refused before it is played
// or plays to an outcome that makes sense (parked or failed, not both; stars from the
// allowance; a time within what was played), and never outlasts its frame budget.
#include "fuzz/fuzz_destek.h"
#include "server/Replay.h"

namespace {
cps::SceneReplayer* tekrarci = nullptr;
constexpr double kEnUzun = 20;  // seconds of game time per input
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tekrarci = new cps::SceneReplayer(CP_SOURCE_ASSETS);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script = fuzz::Metin(data, size);
  std::string why;
  const double seconds = cps::ScriptSeconds(script, why);
  if (seconds < 0) {
    if (why.empty()) fuzz::Bozuk("a refused script without a reason");
    return 0;
  }
  const int level = size > 0 ? 1 + data[0] % 3 : 1;
  const cps::ReplayOutcome o = tekrarci->Replay(1, level, script, kEnUzun);
  if (!o.ran) {
    // A control setting no player can choose is refused, with a reason; nothing else.
    if (o.badSetting && !o.error.empty()) return 0;
    fuzz::Bozuk("a script that parsed did not run: " + o.error);
  }
  if (o.parked && o.failed) fuzz::Bozuk("parked and failed at once");
  if (o.stars < 0 || o.stars > 3) fuzz::Bozuk("stars out of range");
  if (o.frames > static_cast<long long>(kEnUzun / cps::kReplayFrame) + 1) fuzz::Bozuk("the replay outran its budget");
  if (o.time < 0 || o.time > kEnUzun + 1) fuzz::Bozuk("a time beyond what was played");
  if (o.otherLevel && (o.started || o.parked)) fuzz::Bozuk("a drive of another level was played");
  return 0;
}
