#pragma once
// The drive of one won level, cut out of the run's recorded input (the --record
// script), in the form the server's replay plays: the tap on the level's box where the
// level started, what was held at that moment (drive axes, keys, a window without the
// focus), then everything that came after. The replay loads the level scene afresh, so
// the times are moved back by a whole number of tenths of a second (six frames of the
// simulated clock, five physics steps: the frame and the physics step meet as they
// did), to put the tap within the replay's first fifth of a second.
#include <string>

#include "platform/services.h"
#include "sim/InputScript.h"

namespace cp {

// `frameSeconds`: the frame length of the run (the replay's is 1/60 s); `run` must have
// been recorded from the run's first frame. `settings` open the script.
std::string LevelDriveScript(const InputScript& run, const LevelWin& win, double frameSeconds,
                             const DriveSettings& settings = {});

// The player's control settings that change what the drive's keys do, as the replay
// must know them: the keyboard steering speed, the keys and pad buttons of every action
// the player gave others than the controls file's, and, on the first level, that its
// how-to-play card was read before this attempt (it did not come up in it, so the
// replay must not show it either). Settings at their defaults are left out. Asked while
// the won level's scene is the running one.
DriveSettings PlayerDriveSettings(Engine& engine, const LevelWin& win);

}  // namespace cp
