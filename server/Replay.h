#pragma once
// Replays a submitted drive with the simulation core (sim/drive_replay.h): the input
// script played into the level scene on the simulated clock, on a fresh record in which
// the claimed level is open and never won, as the game plays it. What the replay shows
// is what the server believes.
#include <string>

namespace cps {

struct ReplayOutcome {
  bool ran = false;       // the script parsed and the level scene was played
  std::string error;      // why it did not run (a bad script), for the player
  bool badSetting = false;  // it did not run for a control setting no player can choose
  bool started = false;   // the claimed level started
  bool otherLevel = false;  // the drive taps the box of a level other than the claimed one
  bool parked = false;    // the success routine showed its result
  bool failed = false;    // the failure routine did
  int stars = 0;
  double time = 0;        // the level clock on the result, seconds
  int hits = 0;           // counted collisions
  int reward = 0;         // the trophies the game credits for it as a first win
  long long frames = 0;   // frames from the level's start to its result
};

class Replayer {
 public:
  virtual ~Replayer() = default;
  // Plays at most `maxSeconds` of game time.
  virtual ReplayOutcome Replay(int mission, int level, const std::string& script, double maxSeconds) = 0;
};

// The game's own level scene from the assets folder `assetDir` (its language file,
// level catalogue and settings). One replay at a time per process: the game's record
// binding and chosen mission are process-wide.
class SceneReplayer : public Replayer {
 public:
  explicit SceneReplayer(std::string assetDir);
  ReplayOutcome Replay(int mission, int level, const std::string& script, double maxSeconds) override;

 private:
  std::string assetDir_;
};

// The time of the last event of a script, without playing it; negative when the text
// does not parse (`why` then says where).
double ScriptSeconds(const std::string& script, std::string& why);

// A frame of the replay's simulated clock.
inline constexpr double kReplayFrame = 1.0 / 60;

}  // namespace cps
