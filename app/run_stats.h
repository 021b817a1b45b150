#pragma once
// What `--stats` prints when the run ends: frame times (median, 95th and 99th
// percentile, worst), frames a second, the share of the frame time spent in physics
// and in drawing, the renderer's passes on the graphics side where the driver can time
// them, how long the first frame took to show after the process started, and the
// memory the process held at the first frame, at the end and at most.
#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace cp {

class Engine;
class FrontEnd;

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
  // Brackets one pass of the loop: events, the engine's frame, drawing.
  void FrameBegin();
  void FrameEnd();
  void Print(std::ostream& out, const Engine& engine, const FrontEnd* front) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point frameStart_, drawStart_;
  FrameTimes frames_;  // every frame after the first
  double total_ = 0, draw_ = 0;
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
