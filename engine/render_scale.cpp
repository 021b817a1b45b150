#include "engine/render_scale.h"

#include <algorithm>
#include <cmath>

namespace cp {

namespace {
// The grid point at or below `s` (a hair above counts as on it: sums of steps drift).
float GridBelow(float s) { return std::floor(s / RenderScaleGovernor::kStep + 1e-3f) * RenderScaleGovernor::kStep; }
// Frames after a step up in which a drop counts the step as having failed.
constexpr int kTrialFrames = 120;
// Frames with room to spare before a step up, where busy times are known.
constexpr int kRoomyFrames = 60;
}  // namespace

void RenderScaleGovernor::SetRange(float lowest, float highest) {
  highest = std::clamp(highest, 0.25f, 1.f);
  lowest = std::clamp(lowest, 0.25f, highest);
  if (lowest == lowest_ && highest == highest_) return;
  lowest_ = lowest, highest_ = highest;
  Change(highest);
  tryAfter_ = kFirstTry;
  sinceRise_ = -1;
  dropFrom_ = 0.f;
  judgedCount_ = 0;
  floor_ = 0.f;
  holdFor_ = 0;
  nextHold_ = kFirstHold;
}

void RenderScaleGovernor::Change(float to) {
  scale_ = std::clamp(to, lowest_, highest_);
  count_ = 0;
  roomy_ = 0;
  quiet_ = 0;
}

float RenderScaleGovernor::Frame(double period, double busy, double interval) {
  if (!(period > 0) || highest_ <= lowest_) return scale_;
  if (sinceRise_ >= 0 && ++sinceRise_ > kTrialFrames) {
    // The last step up held: the next try need not wait long.
    sinceRise_ = -1;
    tryAfter_ = kFirstTry;
  }
  const bool known = busy >= 0;
  // Busy times where they are known; else 1 for a missed refresh (the frame came two or
  // more refreshes after the one before), 0 for one on time.
  const double sample = known ? busy : (interval > 1.5 * period ? 1.0 : 0.0);
  recent_[static_cast<std::size_t>(count_ % kWindow)] = sample;
  ++count_;
  const int seen = std::min(count_, kWindow);
  auto stepDown = [&](float to) {
    // A drop soon after a step up: that step was one too many, so wait longer next time.
    if (sinceRise_ >= 0) tryAfter_ = std::min(tryAfter_ * 2, kLongestTry);
    sinceRise_ = -1;
    Change(std::max({lowest_, floor_, to}));
    ++drops_;
  };
  auto stepUp = [&] {
    Change(std::min(highest_, GridBelow(scale_ + kStep)));
    ++rises_;
    sinceRise_ = 0;
  };

  if (known) {
    if (holdFor_ > 0 && --holdFor_ == 0) floor_ = 0.f;
    roomy_ = busy < kRoomy * period ? roomy_ + 1 : 0;
    auto typical = [&] {
      std::array<double, kWindow> sorted = recent_;
      std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
      return sorted[kWindow / 2];
    };
    if (dropFrom_ > 0.f) {
      if (count_ > 1) judged_[static_cast<std::size_t>(judgedCount_++)] = busy;
      if (judgedCount_ < kJudgeFrames) return scale_;
      const float from = dropFrom_;
      dropFrom_ = 0.f;
      judgedCount_ = 0;
      std::nth_element(judged_.begin(), judged_.begin() + kJudgeFrames / 2, judged_.end());
      const double kept = static_cast<double>(scale_) / static_cast<double>(from);
      if (judged_[kJudgeFrames / 2] > dropBusy_ * (1.0 - kWorthShare * (1.0 - kept * kept))) {
        // Fewer pixels did not make the frames cheaper enough: back to where it was, and stay.
        Change(from);
        ++rises_;
        floor_ = from;
        holdFor_ = nextHold_;
        nextHold_ = std::min(nextHold_ * 2, kLongestHold);
        return scale_;
      }
      nextHold_ = kFirstHold;
    }
    if (seen == kWindow && scale_ > std::max(lowest_, floor_)) {
      int over = 0;
      for (double b : recent_) over += b > kTooBusy * period ? 1 : 0;
      if (over * 4 >= kWindow * 3) {
        const double now = typical();
        // The cost falls about as the pixels drawn, the square of the scale: aim for four
        // fifths of the refresh, at least one step and at most three at once.
        const float aim = scale_ * static_cast<float>(std::sqrt(0.8 * period / now));
        const float from = scale_;
        stepDown(std::clamp(GridBelow(aim), GridBelow(scale_ - 3 * kStep), GridBelow(scale_ - kStep)));
        dropFrom_ = from;
        dropBusy_ = now;
        return scale_;
      }
    }
    if (roomy_ >= kRoomyFrames && scale_ < highest_) stepUp();
    return scale_;
  }

  quiet_ = sample > 0 ? 0 : quiet_ + 1;
  if (seen == kWindow && scale_ > lowest_) {
    int missed = 0;
    for (double m : recent_) missed += m > 0 ? 1 : 0;
    if (missed * 2 >= kWindow) {
      // Just after a step up, that step was the one too many: back by one. Else two.
      const int steps = sinceRise_ >= 0 ? 1 : 2;
      stepDown(GridBelow(scale_ - static_cast<float>(steps) * kStep));
      return scale_;
    }
  }
  if (quiet_ >= tryAfter_ && scale_ < highest_) stepUp();
  return scale_;
}

}  // namespace cp
