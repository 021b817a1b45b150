// The window's game frames with the server: whole frames of the replay's length out of
// the display's uneven ones, the rest carried over, a stall dropped.
#include <gtest/gtest.h>

#include "app/fixed_frames.h"

namespace {

TEST(FixedFrames, PlaysTheWholeFramesThatHaveComeDueAndCarriesTheRest) {
  constexpr double kStep = 1.0 / 60;
  struct Case {
    const char* what;
    std::vector<double> display;  // the real frames, seconds
    std::vector<int> played;      // game frames after each
  } cases[] = {
      {"a display at the step's rate plays one each", {kStep, kStep, kStep}, {1, 1, 1}},
      {"a 144 Hz display plays none in some frames", {1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144},
       {0, 0, 1, 0, 1}},
      {"a 30 Hz display plays two each", {1.0 / 30, 1.0 / 30}, {2, 2}},
      {"jitter around the rate evens out", {0.015, 0.019, 0.016, 0.0173}, {0, 2, 1, 1}},
      {"a stall plays the most and drops the rest", {1.0, kStep}, {8, 1}},
      {"no time or a clock that went back plays nothing", {0.0, -1.0, kStep}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cp::FixedFrames f(kStep);
    std::vector<int> got;
    for (double d : c.display) got.push_back(f.Take(d));
    EXPECT_EQ(got, c.played);
  }
}

TEST(FixedFrames, GameTimeKeepsUpWithRealTimeOverAnUnevenMinute) {
  constexpr double kStep = 1.0 / 60;
  cp::FixedFrames f(kStep);
  double real = 0;
  long frames = 0;
  for (int i = 0; i < 6000; ++i) {
    const double d = (i % 3 == 0) ? 0.004 : (i % 3 == 1 ? 0.011 : 0.015);  // ~100 Hz, uneven
    real += d;
    frames += f.Take(d);
  }
  EXPECT_NEAR(frames * kStep, real, kStep);
}

}  // namespace
