#pragma once
// Replays a drive on one level with no window, GL driver or audio device: the outcome a
// player would get from the same input script in the level scene, to the frame. The
// headless program cakarpark-sim prints it; a server links this to check submitted drives.
//
// The level starts where the script taps a level box (or, with no such tap, once the
// scene's start hooks have run) and always as mission `mission`, level `level`, on a
// record in memory where that level is open and has never been won: the outcome is that
// of a first win. The level panel's taps (level boxes, page turns) are skipped; every
// other event plays as in the game. The run ends when the level's result is recorded,
// when 30 s of game time pass after the script's last event with none, or at
// `maxSeconds`.
//
// The script's settings lines (InputScript.h) are the player's control settings: the
// steering speed and the card go into the replay's record as the game would keep them,
// the keys are given to their actions as the controls panel gives them. Each is checked
// against what the game lets a player choose first.
#include <string>
#include <vector>

namespace cp::sim {

struct DriveOutcome {
  bool parked = false;  // the car came to rest wholly inside the bay
  bool failed = false;  // the collision allowance ran out first
  int stars = 0;        // 0..3, as the record keeps them
  float time = 0;       // the level clock as the record stores it (0: no result)
  int reward = 0;       // trophies, as a first win pays them
  int hits = 0;         // collisions counted against the allowance
  long long frames = 0;  // frames from the level's start to its recorded result (or to the end)
  double started = -1;   // game time at which the level started (-1: never)
  // Taps that reached no button ("<line>: <name>: <reason>"), as the game reports them.
  std::vector<std::string> missedPresses;
  // Why the drive could not be replayed (bad script, unknown level, unreadable assets);
  // empty when it ran. The other fields mean nothing when it is set.
  std::string error;
  // The error is a control setting no player can choose (a steering speed out of its
  // range, keys for an action that takes none, the back key given away).
  bool badSetting = false;
};

struct ReplayOptions {
  std::string assetDir;       // the game's assets (settings.json, levels/, language files)
  double maxSeconds = 3600;   // game time after which the replay gives up
  unsigned long long seed = 1;  // the engine's random seed
  std::string scriptName = "script";  // what messages about the script call it
};

// Thread-safe: replays run one at a time (the game's record binding is process-wide).
// It must not be called while the process has a record of its own bound (the game).
DriveOutcome ReplayDrive(int mission, int level, const std::string& scriptText, const ReplayOptions& options);

// The outcome as one line of JSON: {"parked":..,"failed":..,"stars":..,"time":..,
// "reward":..,"hits":..,"frames":..}, no trailing newline.
std::string OutcomeJson(const DriveOutcome& outcome);

}  // namespace cp::sim
