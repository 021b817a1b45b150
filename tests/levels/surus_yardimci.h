#pragma once
// Plays an input script through the level scene on a fresh store and reports what the
// record and the scene hold afterwards.
#include <string>
#include <vector>

#include "platform/math.h"

namespace cptest {

struct SurusSonucu {
  bool parked = false;      // the success routine ran
  int status = -1;          // "d:g<G>b<B>" after the run
  float bestTime = 0;       // "s:g<G>b<B>"
  int kupa = 0;
  int hasarsayaci = 0;
  float allowance = 0;
  bool failed = false;      // the result panel came up without a park
  std::vector<std::string> missedPresses;
  std::string trace;        // car pose every half second (for tuning scripts)
  cp::Vec3 carPos{0.f};
  float carYaw = 0;
};

// Runs `script` (script text, as in an --input file) for up to `seconds` in the scene
// opened on `mission`; stops early 3 s after a park or a failure. A level after the
// first is opened in the record first.
SurusSonucu Sur(int mission, int level, const std::string& scriptText, double seconds);
// The script file tests/fixtures/surus/<name>.
std::string SurusBetigi(const std::string& name);

}  // namespace cptest
