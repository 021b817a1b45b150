#pragma once
// What `--stats` prints when the run ends: frame times (median, 95th and 99th
// percentile, worst) and how many frames were late for the display's refresh, frames a
// second, the share of the frame time spent in physics, game logic, drawing (issuing
// the frame, the swap) and waiting for the refresh, the renderer's passes on the
// graphics side where the driver can time them, how long the first frame took to show
// after the process started, the resolution the window drew the 3-D at (lowered while
// frames missed the refresh), and the memory the process held at the first frame, at
// the end and at most. In the window a frame ends when its swap returns, so frame times
// are the times between frames shown.
#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "frontend/frontend.h"

namespace cp {

class Engine;

// Frame times kept as counts in buckets 1 % wide (from 1 microsecond to 100 seconds),
// so a run of any length holds the same memory and the percentiles are within 1 %.
class FrameTimes {
 public:
  void Add(double seconds);
  std::size_t count() const { return count_; }
  double sum() const { return sum_; }
  double worst() const { return worst_; }
  // The p-th percentile (0..100) by the nearest rank, as the middle of its bucket; 0 for none.
  double Percentile(double p) const;

 private:
  static int Bucket(double seconds);
  static double Middle(int bucket);
  std::vector<unsigned> buckets_ = std::vector<unsigned>(1900, 0u);
  std::size_t count_ = 0;
  double sum_ = 0, worst_ = 0;
};

class RunStats {
 public:
  RunStats();
  // Brackets the drawing and showing of a frame (inside FrameBegin/FrameEnd).
  void DrawBegin();
  void DrawEnd();
  // Where the frame's Present spent its time (inside DrawBegin/DrawEnd).
  void AddPresent(const FrontEnd::PresentTimes& t);
  // Brackets one pass of the loop: events, the engine's frame, drawing.
  void FrameBegin();
  void FrameEnd();
  // One pass of the loop that took `seconds` (FrameEnd measures it); the first carries
  // the start-up and is left out of the frame times.
  void AddFrame(double seconds);
  // Frames longer than this many seconds count as late for the refresh (0: none are).
  void SetLateAfter(double seconds) { lateAfter_ = seconds; }
  void Print(std::ostream& out, const Engine& engine, const FrontEnd* front) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point frameStart_, drawStart_;
  FrameTimes frames_;  // every frame after the first
  double total_ = 0, draw_ = 0;
  FrontEnd::PresentTimes present_;  // summed over the frames shown
  // The 3-D's resolution the frames shown were drawn at, in steps of 0.05 (0 to 1), and
  // how many were drawn below their quality level's own.
  std::vector<unsigned> scales_ = std::vector<unsigned>(21, 0u);
  std::size_t shown_ = 0, lowered_ = 0;
  float levelScale_ = 1.f;
  double lateAfter_ = 0;
  std::size_t late_ = 0;
  double firstShownMs_ = -1;
  double rssFirstMb_ = 0;
  bool counted_ = false;
};

// The process's resident memory now and at its highest, in megabytes (0 where unknown).
double ResidentMegabytes();
double PeakResidentMegabytes();
// Milliseconds since the process started (Linux: from its start time; 10 ms steps).
double MillisecondsSinceProcessStart();

}  // namespace cp
