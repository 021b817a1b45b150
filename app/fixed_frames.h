#pragma once
// Game frames of one fixed length out of a real clock's uneven ones. With the
// game-services server the window plays its game time in frames of the server's replay
// (1/60 s), however long the display's frames are, so that a won drive replays there to
// the frame: a display frame plays as many whole game frames as have come due (none on
// a fast display, two or more on a slow one) and carries the rest over.
namespace cp {

class FixedFrames {
 public:
  // `most`: the frames one display frame may play; a longer stall is dropped, as the
  // physics drops what a stalled frame could not catch up.
  explicit FixedFrames(double step, int most = 8) : step_(step), most_(most) {}
  // How many frames of step() are due after `realSeconds` more of the real clock.
  int Take(double realSeconds);
  double step() const { return step_; }

 private:
  double step_;
  int most_;
  double owed_ = 0;
};

}  // namespace cp
