/*
 * Measures drive scripts and plays them. ScriptSeconds only parses; Replay parses, looks for a tap
 * on another level's box, and then hands the script text to the simulation. Parse and simulation
 * errors come back in the outcome with `ran` left false.
 */
#include "server/Replay.h"

#include <regex>

#include "sim/InputScript.h"
#include "sim/drive_replay.h"

namespace cps {

double ScriptSeconds(const std::string& script, std::string& why) {
  try {
    cp::InputScript s = cp::ParseInputScript(script, "drive");
    // A script without events lasts 0 s, which keeps negative values for parse failures alone.
    return s.events.empty() ? 0.0 : s.events.back().time;
  } catch (const cp::InputScriptError& e) {
    why = e.what();
    return -1;
  }
}

SceneReplayer::SceneReplayer(std::string assetDir) : assetDir_(std::move(assetDir)) {}

ReplayOutcome SceneReplayer::Replay(int mission, int level, const std::string& script, double maxSeconds) {
  ReplayOutcome out;
  // The replay starts the claimed level whatever box the drive taps; a drive recorded on
  // another level says so by its tap, and is refused for that before it is played.
  cp::InputScript parsed;
  try {
    parsed = cp::ParseInputScript(script, "drive");
  } catch (const cp::InputScriptError& e) {
    out.error = e.what();
    return out;
  }
  static const std::regex box("B_G([0-9]+)_B([0-9]+)");
  // Mission 2, level 7 gives "B_G2_B7". A press on "B_G2_B8" fits the pattern but differs, so it
  // ends the replay; presses on names outside the pattern are ignored.
  const std::string mine = "B_G" + std::to_string(mission) + "_B" + std::to_string(level);
  for (const cp::InputEvent& e : parsed.events)
    if (e.kind == cp::InputEvent::Kind::Press && std::regex_match(e.name, box) && e.name != mine) {
      // Set although nothing was played, so that Submit answers other_level and not bad_drive.
      out.ran = true;
      out.otherLevel = true;
      return out;
    }

  cp::sim::ReplayOptions o;
  o.assetDir = assetDir_;
  o.maxSeconds = maxSeconds;
  o.scriptName = "drive";
  const cp::sim::DriveOutcome d = cp::sim::ReplayDrive(mission, level, script, o);
  if (!d.error.empty()) {
    out.error = d.error;
    out.badSetting = d.badSetting;
    return out;
  }
  out.ran = true;
  out.started = d.started >= 0;
  out.parked = d.parked;
  out.failed = d.failed;
  out.stars = d.stars;
  out.time = d.time;
  out.hits = d.hits;
  out.reward = d.parked ? d.reward : 0;
  out.frames = d.frames;
  return out;
}

}  // namespace cps
