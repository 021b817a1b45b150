// The percentiles --stats reports: by the nearest rank, whatever the order of the frames.
#include <gtest/gtest.h>

#include "app/run_stats.h"

namespace {

TEST(RunStatsPercentile, NearestRankOverUnsortedFrames) {
  std::vector<double> v;
  for (int i = 100; i >= 1; --i) v.push_back(i);  // 1..100, reversed
  EXPECT_EQ(cp::RunStats::Percentile(v, 50), 50);
  EXPECT_EQ(cp::RunStats::Percentile(v, 95), 95);
  EXPECT_EQ(cp::RunStats::Percentile(v, 99), 99);
  EXPECT_EQ(cp::RunStats::Percentile(v, 100), 100);
  EXPECT_EQ(cp::RunStats::Percentile(v, 0), 1);
  // One slow frame among fast ones shows at the 99th only when it is more than 1 in 100.
  std::vector<double> frames(200, 16.7);
  frames[7] = 80;
  EXPECT_EQ(cp::RunStats::Percentile(frames, 99), 16.7);
  frames[8] = 80;
  frames[9] = 80;
  EXPECT_EQ(cp::RunStats::Percentile(frames, 99), 80);
  EXPECT_EQ(cp::RunStats::Percentile({}, 50), 0);
}

}  // namespace
