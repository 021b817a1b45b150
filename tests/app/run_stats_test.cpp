// The percentiles --stats reports: by the nearest rank, whatever the order of the frames,
// within 1 % (frame times are kept in buckets 1 % wide, so long runs hold no more memory).
#include <gtest/gtest.h>

#include <sstream>

#include "app/run_stats.h"
#include "frontend/frontend.h"
#include "support/test_engine.h"

namespace {

cp::FrameTimes Of(const std::vector<double>& v) {
  cp::FrameTimes t;
  for (double x : v) t.Add(x);
  return t;
}

TEST(RunStatsPercentile, NearestRankOverUnsortedFramesWithinOnePercent) {
  std::vector<double> v;
  for (int i = 100; i >= 1; --i) v.push_back(i * 1e-3);  // 1..100 ms, reversed
  cp::FrameTimes t = Of(v);
  EXPECT_EQ(t.count(), 100u);
  for (double p : {0.0, 50.0, 95.0, 99.0, 100.0}) {
    double want = std::max(1.0, p) * 1e-3;
    EXPECT_NEAR(t.Percentile(p), want, want * 0.01) << p;
  }
  EXPECT_DOUBLE_EQ(t.worst(), 0.1);
  EXPECT_NEAR(t.sum(), 5.05, 1e-9);
  // One slow frame among fast ones shows at the 99th only when it is more than 1 in 100.
  std::vector<double> frames(200, 0.0167);
  frames[7] = 0.08;
  EXPECT_NEAR(Of(frames).Percentile(99), 0.0167, 0.0167 * 0.01);
  frames[8] = frames[9] = 0.08;
  EXPECT_NEAR(Of(frames).Percentile(99), 0.08, 0.08 * 0.01);
  EXPECT_EQ(cp::FrameTimes().Percentile(50), 0);
  // Frames below a microsecond or above the top bucket stay counted.
  cp::FrameTimes odd = Of({0.0, 1e-9, 500.0});
  EXPECT_EQ(odd.count(), 3u);
  EXPECT_DOUBLE_EQ(odd.Percentile(100), 500.0);
}

// A window that only answers what --stats asks of it.
class StatsWindow : public cp::FrontEnd {
 public:
  bool PumpEvents(cp::Engine&) override { return true; }
  void Present(cp::Engine&) override {}
  bool SaveScreenshot(cp::Engine&, const std::string&, std::string&) override { return false; }
  bool focused() const override { return true; }
  bool fullScreen() const override { return false; }
  void windowedSize(int& w, int& h) const override { w = 1280, h = 720; }
  double refreshRate() const override { return 60; }
  std::vector<PassTime> PassTimes() const override { return {{"scene", 5.0}, {"composite", 3.5}}; }
  bool softwareGl() const override { return software; }
  bool software = false;
};

TEST(RunStatsPrint, SplitsTheWindowsTimeAndCountsLateFrames) {
  cptest::TestEngine t;
  cp::RunStats stats;
  stats.SetLateAfter(1.1 / 60);
  // 2 s in all: a 0.4 s start-up frame (left out of the frame times), 96 frames on time
  // and 4 that missed the refresh.
  stats.AddFrame(0.4);
  for (int i = 0; i < 100; ++i) {
    stats.AddFrame(i % 25 == 3 ? 0.04 : 0.015);
    stats.AddPresent({0.004, 0.001, 0.007, 0.001});
  }
  StatsWindow window;
  std::ostringstream out;
  stats.Print(out, t.engine(), &window);
  const std::string text = out.str();
  EXPECT_NE(text.find("stats: 100 frames in 1.60 s of wall time, 62.5 frames a second (paced to 60 Hz)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("stats: 4 frames (4.0 %) late for the refresh (longer than 18.3 ms)"), std::string::npos)
      << text;
  EXPECT_NE(text.find("drawing 30.0 % (issuing the frames 20.0 %, the driver finishing them 5.0 %, the swap 5.0 %), "
                      "waiting for the refresh 35.0 %"),
            std::string::npos)
      << text;

  EXPECT_NE(text.find("render passes on the graphics side, ms a frame: scene 5.00 composite 3.50 (8.50 in all)\n"),
            std::string::npos)
      << text;
  // Software GL stamps a pass when its target is done; the line says so.
  window.software = true;
  std::ostringstream soft;
  stats.Print(soft, t.engine(), &window);
  EXPECT_NE(soft.str().find("(8.50 in all; software GL: a pass is stamped when its target is done"), std::string::npos)
      << soft.str();

  // Headless: no refresh, so no frame is late and nothing is shown or waited for.
  cp::RunStats headless;
  headless.AddFrame(0.01);
  headless.AddFrame(0.01);
  std::ostringstream quiet;
  headless.Print(quiet, t.engine(), nullptr);
  EXPECT_EQ(quiet.str().find("late for the refresh"), std::string::npos) << quiet.str();
  EXPECT_NE(quiet.str().find("drawing 0.0 %\n"), std::string::npos) << quiet.str();
  EXPECT_EQ(quiet.str().find("3-D drawn at"), std::string::npos) << quiet.str();
}

TEST(RunStatsPrint, TellsTheResolutionTheWindowDrewThe3DAt) {
  cptest::TestEngine t;
  cp::RunStats stats;
  // 30 frames at the level's own, then 40 lowered to 0.8 and 30 to 0.7.
  for (int i = 0; i < 100; ++i) {
    cp::FrontEnd::PresentTimes p;
    p.scale = i < 30 ? 1.f : i < 70 ? 0.8f : 0.7f;
    p.levelScale = 1.f;
    stats.AddFrame(0.016);
    stats.AddPresent(p);
  }
  StatsWindow window;
  std::ostringstream out;
  stats.Print(out, t.engine(), &window);
  EXPECT_NE(out.str().find("stats: 3-D drawn at 0.80 of the frame's resolution (median; lowest 0.70, the quality "
                           "level's own 1.00); 70.0 % of frames lowered while frames missed the refresh\n"),
            std::string::npos)
      << out.str();
}

}  // namespace
