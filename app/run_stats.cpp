/*
 * Gathers timings while the main loop runs and turns them into the report at the end. A pass is
 * timed from FrameBegin to FrameEnd, which feeds AddFrame; the drawing bracket and AddPresent fall
 * inside it and add to their own sums. Frame times go into a histogram whose buckets grow by a
 * constant ratio, so percentiles come from counts instead of stored samples. Print only reads
 * these sums, together with the engine's costs and, in a window, the front end's pass times.
 */
#include "app/run_stats.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "frontend/frontend.h"
#include "platform/scene.h"

namespace cp {

namespace {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), as megabytes.
double StatusMegabytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) {
      std::istringstream v(line.substr(std::string(field).size()));
      double kb = 0;
      v >> kb;
      return kb / 1024.0;
    }
  return 0;
}

std::string Fixed(double v, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

}  // namespace

double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM:"); }

double MillisecondsSinceProcessStart() {
  // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the name
  // (field 2) may hold spaces, so count from the closing parenthesis.
  std::ifstream in("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The last parenthesis is searched for, as the name itself may contain one.
  auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the parenthesis and the space after it, so the first word read is field 3.
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  // Twenty reads, for fields 3 to 22, leave the start time in field.
  for (int i = 3; i <= 22 && rest >> field; ++i) {
  }
  double ticks = std::atof(field.c_str());
  timespec now{};
  // The boot clock counts time spent suspended, as the start time does, so the two can be
  // subtracted.
  clock_gettime(CLOCK_BOOTTIME, &now);
  double sinceBoot = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  // Ticks become milliseconds: at 100 ticks a second, 12345 ticks are 123450 ms.
  return sinceBoot - ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {
constexpr double kBucketBase = 1e-6;                // seconds at the start of bucket 0
const double kBucketStep = std::log(1.01);         // each bucket 1 % wider than the last
}  // namespace

int FrameTimes::Bucket(double s) {
  // Written as a negation so that NaN lands in bucket 0 along with zero and negative times.
  if (!(s > kBucketBase)) return 0;
  // A frame of 1/60 s gives log(16666.7) / log(1.01) = 976.97, so bucket 976. Anything beyond the
  // last bucket is held in 1899.
  return std::min(1899, static_cast<int>(std::log(s / kBucketBase) / kBucketStep));
}

// The half step gives the geometric middle: bucket 976 reads back as about 16.59 ms.
double FrameTimes::Middle(int b) { return kBucketBase * std::exp((static_cast<double>(b) + 0.5) * kBucketStep); }

void FrameTimes::Add(double seconds) {
  ++buckets_[static_cast<std::size_t>(Bucket(seconds))];
  ++count_;
  sum_ += seconds;
  worst_ = std::max(worst_, seconds);
}

double FrameTimes::Percentile(double p) const {
  if (count_ == 0) return 0;
  // Nearest rank: the median of 5 frames is ceil(2.5), the 3rd shortest.
  auto rank = static_cast<std::size_t>(std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_)));
  // A p of 0 would give rank 0, which the first bucket meets even when empty; rank 1 finds the
  // shortest frame's bucket.
  rank = std::max<std::size_t>(rank, 1);
  std::size_t seen = 0;
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    seen += buckets_[b];
    // The last bucket has no upper end, so its middle means nothing and the worst time stands in.
    // Elsewhere the cap keeps a percentile from exceeding the longest frame measured.
    if (seen >= rank) return b + 1 == buckets_.size() ? worst_ : std::min(Middle(static_cast<int>(b)), worst_);
  }
  return worst_;
}

RunStats::RunStats() = default;

void RunStats::FrameBegin() { frameStart_ = Clock::now(); }

void RunStats::DrawBegin() { drawStart_ = Clock::now(); }

void RunStats::DrawEnd() {
  draw_ += std::chrono::duration<double>(Clock::now() - drawStart_).count();
  // Negative means no frame has been shown yet, so the start-up time and memory are taken at the
  // first DrawEnd only.
  if (firstShownMs_ < 0) {
    firstShownMs_ = MillisecondsSinceProcessStart();
    rssFirstMb_ = ResidentMegabytes();
  }
}

void RunStats::AddPresent(const FrontEnd::PresentTimes& t) {
  present_.draw += t.draw;
  present_.finish += t.finish;
  present_.wait += t.wait;
  present_.swap += t.swap;
  // Rounds to the nearest twentieth: a scale of 0.75 counts in step 15. The clamp keeps the index
  // within the 21 entries.
  const int step = static_cast<int>(std::lround(std::clamp(t.scale, 0.f, 1.f) * 20.f));
  ++scales_[static_cast<std::size_t>(step)];
  ++shown_;
  // The small margin keeps float rounding from counting as a lowered frame.
  if (t.scale < t.levelScale - 0.001f) ++lowered_;
  levelScale_ = t.levelScale;
}

void RunStats::FrameEnd() { AddFrame(std::chrono::duration<double>(Clock::now() - frameStart_).count()); }

void RunStats::AddFrame(double s) {
  if (rssFirstMb_ == 0) rssFirstMb_ = ResidentMegabytes();  // headless: no frame is shown
  // The first frame carries the start-up (programs built on first use); it is reported
  // as the time to the first frame instead.
  if (counted_) {
    frames_.Add(s);
    // Compared as each frame arrives, so a limit set later does not apply to earlier frames.
    if (lateAfter_ > 0 && s > lateAfter_) ++late_;
  }
  counted_ = true;
  // Includes the first frame, unlike frames_, because the drawing sums include it too; the shares
  // in Print therefore divide by total_ and not by frames_.sum().
  total_ += s;
}

void RunStats::Print(std::ostream& out, const Engine& engine, const FrontEnd* front) const {
  const double ms = 1000.0;
  const double sum = frames_.sum();
  out << "stats: " << frames_.count() << " frames in " << Fixed(sum, 2) << " s of wall time, "
      << Fixed(sum > 0 ? static_cast<double>(frames_.count()) / sum : 0.0, 1) << " frames a second";
  if (front) out << (front->vsync() ? " (vsync)" : " (paced to " + Fixed(front->refreshRate(), 0) + " Hz)");
  out << "\n";
  out << "stats: frame time median " << Fixed(frames_.Percentile(50) * ms, 3) << " ms, 95th "
      << Fixed(frames_.Percentile(95) * ms, 3) << " ms, 99th " << Fixed(frames_.Percentile(99) * ms, 3)
      << " ms, worst " << Fixed(frames_.worst() * ms, 2) << " ms\n";
  if (lateAfter_ > 0)
    out << "stats: " << late_ << " frames ("
        << Fixed(frames_.count() ? static_cast<double>(late_) / static_cast<double>(frames_.count()) * 100.0 : 0.0, 1)
        << " %) late for the refresh (longer than " << Fixed(lateAfter_ * ms, 1) << " ms)\n";
  const Engine::Costs& c = engine.costs();
  const double physicsShare = total_ > 0 ? c.physics / total_ * 100.0 : 0.0;
  unsigned long long steps = engine.physicsStepCount();
  // Physics is subtracted from the engine's frame cost, which leaves game logic and UI as the
  // remainder.
  out << "stats: physics " << Fixed(physicsShare, 1) << " % of the frame time (" << steps << " steps, "
      << Fixed(steps ? c.physics / static_cast<double>(steps) * 1e6 : 0.0, 1) << " us each), game logic and UI "
      << Fixed(total_ > 0 ? (c.frames - c.physics) / total_ * 100.0 : 0.0, 1) << " %, drawing ";
  auto share = [&](double seconds) { return Fixed(total_ > 0 ? seconds / total_ * 100.0 : 0.0, 1) + " %"; };
  // In a window the wait for the refresh is kept out of the drawing share and printed on its own.
  // Without one, the DrawBegin/DrawEnd bracket is the only figure.
  if (front)
    out << share(present_.draw + present_.finish + present_.swap) << " (issuing the frames " << share(present_.draw)
        << ", the driver finishing them " << share(present_.finish) << ", the swap " << share(present_.swap)
        << "), waiting for the refresh " << share(present_.wait) << "\n";
  else
    out << share(draw_) << "\n";
  if (front) {
    auto passes = front->PassTimes();
    if (passes.empty()) {
      out << "stats: render passes: the driver cannot time them\n";
    } else {
      double gpu = 0;
      out << "stats: render passes on the graphics side, ms a frame:";
      for (const auto& p : passes) {
        out << " " << p.name << " " << Fixed(p.ms, 2);
        gpu += p.ms;
      }
      out << " (" << Fixed(gpu, 2) << " in all";
      if (front->softwareGl())
        out << "; software GL: a pass is stamped when its target is done, so the last pass into a target"
               " carries the ones before it";
      out << ")\n";
    }
  }
  if (shown_ > 0) {
    std::size_t below = 0, lowest = 20;
    double median = 0;
    for (std::size_t i = 0; i < scales_.size(); ++i) {
      if (scales_[i] && i < lowest) lowest = i;
      // The first test stops the adding once half the frames are passed, so median is set once.
      // With 4 frames at step 15 and 6 at step 20, below goes 4, then 10, and the median is 20 /
      // 20 = 1.00.
      if (below * 2 < shown_ && (below += scales_[i]) * 2 >= shown_) median = static_cast<double>(i) / 20.0;
    }
    out << "stats: 3-D drawn at " << Fixed(median, 2) << " of the frame's resolution (median; lowest "
        << Fixed(static_cast<double>(lowest) / 20.0, 2) << ", the quality level's own " << Fixed(levelScale_, 2) << "); "
        << Fixed(static_cast<double>(lowered_) / static_cast<double>(shown_) * 100.0, 1)
        << " % of frames lowered while frames missed the refresh\n";
  }
  // Left out when DrawEnd never ran, as the start value of -1 is still there.
  if (firstShownMs_ >= 0) out << "stats: first frame shown " << Fixed(firstShownMs_, 0) << " ms after the process started\n";
  out << "stats: memory " << Fixed(rssFirstMb_, 1) << " MB resident at the first frame, " << Fixed(ResidentMegabytes(), 1)
      << " MB at the end, peak " << Fixed(PeakResidentMegabytes(), 1) << " MB\n";
}

}  // namespace cp
