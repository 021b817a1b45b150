// The percentiles --stats reports: by the nearest rank, whatever the order of the frames,
// within 1 % (frame times are kept in buckets 1 % wide, so long runs hold no more memory).
#include <gtest/gtest.h>

#include "app/run_stats.h"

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

}  // namespace
