// cakarpark-sim: replays an input script on one level with no window, GL driver or audio
// device and prints the outcome as one line of JSON.
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "sim/InputScript.h"
#include "sim/drive_replay.h"

namespace {

constexpr char kUsage[] =
    "usage: cakarpark-sim --mission G --level B --input FILE [--assets DIR] [--seconds S] [--seed N]\n"
    "Replays the input script FILE on level B of mission G from the level's start (the level\n"
    "panel's taps are skipped) and prints the outcome as one line of JSON.\n"
    "The assets are DIR, else $CAKARPARK_ASSETS, else the source tree's.\n";

// Succeeds only if the whole text is one number: from_chars stops at the first character it can't
// use, so "12x" parses as 12 but fails the end check. Empty text, a leading "+" or space, and
// overflow fail too.
bool ParseInt(std::string_view s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int Usage(const std::string& why) {
  std::cerr << "cakarpark-sim: " << why << "\n" << kUsage;
  return 2;
}

}  // namespace

// Exit status: 0 once an outcome is printed, even for a drive that failed to park; 2 for a bad
// command line or script file; 3 when the replay reports an error. Messages go to stderr, so
// stdout carries just the JSON.
int main(int argc, char** argv) {
  long long mission = 0, level = 0;
  std::string input;
  cp::sim::ReplayOptions options;
  // An empty variable counts as unset. Options are parsed afterwards, so --assets overrides both
  // defaults.
  if (const char* env = std::getenv("CAKARPARK_ASSETS"); env && *env) options.assetDir = env;
  if (options.assetDir.empty()) options.assetDir = CP_SOURCE_ASSETS;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // Each remaining option takes a value, so this runs before the name is looked at; a misspelt
    // last argument ends here too.
    if (i + 1 >= argc) return Usage(std::string(a) + " needs a value, or is not an option");
    const std::string_view v = argv[++i];
    long long n = 0;
    if (a == "--mission") {
      // The upper bound also keeps the later cast to int lossless.
      if (!ParseInt(v, n) || n < 1 || n > 1000) return Usage("--mission takes a mission number, not \"" + std::string(v) + "\"");
      mission = n;
    } else if (a == "--level") {
      if (!ParseInt(v, n) || n < 1 || n > 100000) return Usage("--level takes a level number, not \"" + std::string(v) + "\"");
      level = n;
    } else if (a == "--input") {
      input = v;
    } else if (a == "--assets") {
      options.assetDir = v;
    } else if (a == "--seconds") {
      double s = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), s);
      // Written as !(s > 0) so that "nan", which from_chars accepts, is refused; "inf" falls to
      // the upper limit.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(s > 0) || s > 1e6)
        return Usage("--seconds takes a positive number of seconds, not \"" + std::string(v) + "\"");
      options.maxSeconds = s;
    } else if (a == "--seed") {
      if (!ParseInt(v, n) || n < 1) return Usage("--seed takes a positive number, not \"" + std::string(v) + "\"");
      options.seed = static_cast<unsigned long long>(n);
    } else {
      return Usage("unknown option " + std::string(a));
    }
  }
  // 0 can mean "not given" because the range checks above refuse it.
  if (mission == 0 || level == 0 || input.empty()) return Usage("--mission, --level and --input are needed");
  options.scriptName = input;

  std::string text;
  try {
    text = cp::ReadInputScriptText(input);
  } catch (const cp::InputScriptError& e) {
    std::cerr << "cakarpark-sim: " << e.what() << "\n";
    return 2;
  }
  const cp::sim::DriveOutcome out = cp::sim::ReplayDrive(static_cast<int>(mission), static_cast<int>(level), text, options);
  if (!out.error.empty()) {
    std::cerr << "cakarpark-sim: " << out.error << "\n";
    return 3;
  }
  // Each entry begins with its script line, giving "file:line: name: reason". Missed taps leave
  // the exit status at 0.
  for (const std::string& m : out.missedPresses) std::cerr << "cakarpark-sim: " << input << ":" << m << "\n";
  std::cout << cp::sim::OutcomeJson(out) << "\n";
  return 0;
}
