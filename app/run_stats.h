#pragma once
// What `--stats` prints when the run ends: frame times (median, 95th and 99th
// percentile, worst), frames a second, the share of the frame time spent in physics
// and in drawing, the renderer's passes on the graphics side where the driver can time
// them, how long the first frame took to show after the process started, and the
// memory the process held at the first frame, at the end and at most.
#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

namespace cp {

class Engine;
class FrontEnd;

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

  // The p-th percentile (0..100) of `values`, by the nearest rank; 0 for none.
  static double Percentile(std::vector<double> values, double p);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point frameStart_, drawStart_;
  std::vector<double> frames_;  // seconds, every frame after the first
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
