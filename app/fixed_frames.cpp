#include "app/fixed_frames.h"

#include <algorithm>
#include <cmath>

namespace cp {

int FixedFrames::Take(double realSeconds) {
  if (!(realSeconds > 0)) return 0;
  owed_ += realSeconds;
  // A microsecond of slack: a display running at exactly the step's rate plays one game
  // frame each, whatever the rounding of its clock.
  const double due = std::floor((owed_ + 1e-6) / step_);
  if (due > most_) {
    owed_ = 0;
    return most_;
  }
  owed_ = std::max(0.0, owed_ - due * step_);
  return static_cast<int>(due);
}

}  // namespace cp
