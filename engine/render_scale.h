#pragma once
// How sharp the window draws the 3-D when the machine cannot keep up. A frame that keeps
// the machine busy for most of a refresh will soon miss one; then the 3-D scene is drawn
// at a lower resolution (the UI stays sharp), and it comes back up once frames have room
// to spare again. The quality level says how sharp the 3-D may be at best and how far it
// may drop.
//
// Where the loop paces itself it knows how long each frame kept it busy (drawing, the
// driver finishing, the swap) and steers by that. Under the display's vsync that time is
// hidden in the wait for the refresh, so only missed refreshes tell: the scale drops on
// them and is tried one step higher again after a quiet spell, the spell growing each
// time a try fails.
//
// A drop that did not make frames cheaper (the machine is short of processor time for
// everything, not of pixels) is taken back, and the scale stays there for a while, the
// longer the more often that happens.
//
// Scales move on a grid of 0.05 so the targets drawn into come back at the same sizes.
#include <array>

namespace cp {

class RenderScaleGovernor {
 public:
  static constexpr float kStep = 0.05f;
  // Frames looked at before a change, and the frames a change waits for after the last.
  static constexpr int kWindow = 12;
  // Busy for more than this share of the refresh: too close to missing it.
  static constexpr double kTooBusy = 0.92;
  // Busy for less than this share over a whole second: room for a step up.
  static constexpr double kRoomy = 0.62;
  // Under vsync: a quiet spell, in frames, before a step up is tried, and the longest it grows to.
  static constexpr int kFirstTry = 120;
  static constexpr int kLongestTry = 1920;
  // A drop pays when it makes frames cheaper by at least this share of what it would
  // save if pixels were all a frame cost (a quarter: dropping from 1 to 0.85 takes 28 %
  // of the pixels away, so frames must get 7 % cheaper). Fewer pixels are not worth the
  // blur for less. One that did not pay keeps the scale from dropping below where it was
  // for a while: at first this many frames, twice as long after each further drop that
  // did not pay, back to the first once one does (frames can grow dearer for reasons of
  // their own just after a drop).
  static constexpr double kWorthShare = 0.25;
  static constexpr int kFirstHold = 120;
  static constexpr int kLongestHold = 1920;
  // Frames a drop is judged on (after the first at the new scale, which makes its
  // targets); no other change is made meanwhile.
  static constexpr int kJudgeFrames = 24;

  // The sharpest scale (the quality level's) and the lowest it may drop to. A change of
  // either starts afresh at the sharpest.
  void SetRange(float lowest, float highest);
  // One shown frame: the refresh period, how long the frame kept the machine busy
  // (negative where vsync hides it) and the time since the frame before was shown, all
  // in seconds. Returns the scale the next frame is drawn at.
  float Frame(double period, double busy, double interval);
  float scale() const { return scale_; }
  // Scale changes so far, down and up.
  int drops() const { return drops_; }
  int rises() const { return rises_; }

 private:
  void Change(float to);
  float lowest_ = 1.f, highest_ = 1.f, scale_ = 1.f;
  std::array<double, kWindow> recent_{};  // busy times, or under vsync 1 for a missed refresh
  int count_ = 0;        // frames recorded since the last change (the ring holds the latest)
  int roomy_ = 0;        // frames in a row with room to spare
  int quiet_ = 0;        // under vsync: frames in a row without a missed refresh
  int tryAfter_ = kFirstTry;
  int sinceRise_ = -1;   // frames since the last step up (-1: none to judge)
  float dropFrom_ = 0.f;  // the scale before a drop still to be judged (0: none)
  double dropBusy_ = 0;   // the typical busy time before it
  std::array<double, kJudgeFrames> judged_{};  // busy times since the drop
  int judgedCount_ = 0;
  float floor_ = 0.f;     // no drop below this while `holdFor_` lasts
  int holdFor_ = 0;
  int nextHold_ = kFirstHold;
  int drops_ = 0, rises_ = 0;
};

}  // namespace cp
