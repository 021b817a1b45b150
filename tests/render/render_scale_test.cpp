// The window's 3-D resolution follows what the machine can draw: it drops while frames
// keep the machine busy for most of a refresh, settles where they fit, comes back when
// they have room, takes back a drop that saved nothing, and under vsync steers by
// missed refreshes alone. Frames are fed from a cost model, on no clock at all.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render_scale.h"

namespace {

using cp::RenderScaleGovernor;
constexpr double kPeriod = 1.0 / 60;

// Busy time of a frame drawn at `scale`: a fixed part and a part that goes with the pixels.
struct Cost {
  double fixed, pixels;
  double At(float scale) const { return fixed + pixels * scale * scale; }
};

// Feeds `frames` frames whose busy time comes from `cost` at the governor's scale; returns
// the scale after each frame.
std::vector<float> Feed(RenderScaleGovernor& g, int frames, const std::function<double(float)>& cost) {
  std::vector<float> scales;
  for (int i = 0; i < frames; ++i) scales.push_back(g.Frame(kPeriod, cost(g.scale()), kPeriod));
  return scales;
}

bool OnGrid(float s) { return std::abs(s / RenderScaleGovernor::kStep - std::round(s / RenderScaleGovernor::kStep)) < 1e-3f; }

TEST(RenderScale, DropsUntilFramesFitThenHoldsSteady) {
  struct Case {
    const char* what;
    Cost cost;
    float lowest, highest;
    float settlesAt;  // a grid scale whose frames fit (aiming at 4/5 of the refresh), or the lowest
  };
  // 16.67 ms refresh; "too busy" above 15.3 ms, "room to spare" below 10.3 ms.
  const Case cases[] = {
      {"fits already", {0.004, 0.008}, 0.6f, 1.f, 1.f},
      {"pixel-bound, a third over: 22 ms, then 17.0, then 14.1", {0.004, 0.018}, 0.6f, 1.f, 0.75f},
      {"far over: down to the lowest and no further", {0.012, 0.030}, 0.6f, 1.f, 0.6f},
      {"a level that starts below full resolution: 17.4 ms, then 13", {0.003, 0.040}, 0.45f, 0.6f, 0.5f},
  };
  for (const Case& c : cases) {
    RenderScaleGovernor g;
    g.SetRange(c.lowest, c.highest);
    auto scales = Feed(g, 600, [&](float s) { return c.cost.At(s); });
    for (float s : scales) {
      EXPECT_TRUE(OnGrid(s) || s == c.highest) << c.what << ": " << s;
      EXPECT_GE(s, c.lowest - 1e-4f) << c.what;
      EXPECT_LE(s, c.highest + 1e-4f) << c.what;
    }
    EXPECT_NEAR(scales.back(), c.settlesAt, 1e-4f) << c.what;
    // Settled in the first ten seconds, and not a change in the nine after.
    const int changes = g.drops() + g.rises();
    Feed(g, 540, [&](float s) { return c.cost.At(s); });
    EXPECT_EQ(g.drops() + g.rises(), changes) << c.what << " keeps changing";
    EXPECT_NEAR(g.scale(), c.settlesAt, 1e-4f) << c.what;
  }
}

TEST(RenderScale, NoisyFramesStillSettleWhereTheyFit) {
  // The pixel-bound case above with every frame 10 % dearer or cheaper at random: the
  // drops that pay must not be taken back.
  RenderScaleGovernor g;
  g.SetRange(0.6f, 1.f);
  unsigned seed = 12345u;
  auto scales = Feed(g, 900, [&](float s) {
    seed = seed * 1664525u + 1013904223u;
    const double jitter = (static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) - 0.5) * 0.2;
    return Cost{0.004, 0.018}.At(s) * (1.0 + jitter);
  });
  EXPECT_EQ(g.rises(), 0) << "a drop that paid was taken back";
  EXPECT_NEAR(scales.back(), 0.75f, 0.051f);
}

TEST(RenderScale, ShortStallsDoNotLowerIt) {
  RenderScaleGovernor g;
  g.SetRange(0.6f, 1.f);
  // Loads and first uses of programs: a few frames in every dozen take many refreshes.
  int frame = 0;
  Feed(g, 600, [&](float) { return (frame++ % 12) < 8 ? 0.010 : 0.120; });
  EXPECT_EQ(g.drops(), 0);
  EXPECT_FLOAT_EQ(g.scale(), 1.f);
}

TEST(RenderScale, ComesBackUpOnceFramesHaveRoom) {
  RenderScaleGovernor g;
  g.SetRange(0.6f, 1.f);
  Feed(g, 300, [](float s) { return Cost{0.010, 0.030}.At(s); });  // a busy spell
  ASSERT_FLOAT_EQ(g.scale(), 0.6f);
  const int dropsBefore = g.drops();
  auto scales = Feed(g, 600, [](float s) { return Cost{0.002, 0.006}.At(s); });  // the machine is free again
  EXPECT_FLOAT_EQ(g.scale(), 1.f);
  EXPECT_EQ(g.drops(), dropsBefore);
  // One step at a time, each after a second with room to spare.
  int lastChange = 0;
  for (int i = 1; i < static_cast<int>(scales.size()); ++i) {
    if (scales[i] == scales[i - 1]) continue;
    EXPECT_NEAR(scales[i] - scales[i - 1], RenderScaleGovernor::kStep, 1e-4f) << "frame " << i;
    EXPECT_GE(i - lastChange, 59) << "frame " << i;
    lastChange = i;
  }
}

TEST(RenderScale, ADropThatSavesNothingIsTakenBackAndHeldLongerEachTime) {
  RenderScaleGovernor g;
  g.SetRange(0.6f, 1.f);
  // Short of processor time, not of pixels: the frame costs the same at any scale.
  auto scales = Feed(g, 3000, [](float) { return 0.022; });
  EXPECT_FLOAT_EQ(scales.back(), 1.f);
  // Each drop is taken back after it was judged; the holds before the next one double.
  std::vector<int> dropsAt;
  for (int i = 1; i < static_cast<int>(scales.size()); ++i)
    if (scales[i] < scales[i - 1]) dropsAt.push_back(i);
  ASSERT_GE(dropsAt.size(), 4u);
  const int judged = RenderScaleGovernor::kJudgeFrames + 1;
  for (std::size_t k = 1; k < 4; ++k)
    EXPECT_NEAR(dropsAt[k] - dropsAt[k - 1], judged + (RenderScaleGovernor::kFirstHold << (k - 1)), 2) << k;
  int lowered = 0;
  for (float s : scales) lowered += s < 1.f ? 1 : 0;
  EXPECT_LE(lowered, static_cast<int>(dropsAt.size()) * judged) << "frames drawn lowered for nothing";
  // A drop that pays again ends the long holds: after a pixel-bound spell the next
  // drop that does not pay is held only the first hold.
  RenderScaleGovernor h;
  h.SetRange(0.6f, 1.f);
  Feed(h, 600, [](float) { return 0.022; });  // the holds have grown to 480 frames
  Feed(h, 600, [](float s) { return Cost{0.004, 0.018}.At(s); });
  ASSERT_LT(h.scale(), 1.f) << "the pixel-bound drops pay";
  const float paid = h.scale();
  const int dropsBefore = h.drops();
  auto after = Feed(h, 400, [](float) { return 0.030; });  // now short of processor time again
  ASSERT_GT(h.drops(), dropsBefore + 1);
  int first = -1, second = -1;
  for (int i = 1; i < static_cast<int>(after.size()); ++i)
    if (after[i] < after[i - 1]) (first < 0 ? first : second) = i;
  ASSERT_GE(second, 0);
  EXPECT_NEAR(second - first, judged + RenderScaleGovernor::kFirstHold, 2);
  EXPECT_GE(after.back(), paid - 1e-4f) << "taken back to where it stood";
}

TEST(RenderScale, ADropMustSaveAQuarterOfWhatItsPixelsWouldSave) {
  // From 1 to 0.85 takes 28 % of the pixels away: frames must get 7 % cheaper.
  struct Case {
    const char* what;
    Cost cost;
    bool kept;
  };
  const Case cases[] = {
      {"22 ms to 22.4: 2 % cheaper", {0.021, 0.002}, false},
      {"22 ms to 20.75: 6 % cheaper", {0.0175, 0.0045}, false},
      {"22 ms to 19.8: 10 % cheaper", {0.014, 0.008}, true},
  };
  for (const Case& c : cases) {
    RenderScaleGovernor g;
    g.SetRange(0.85f, 1.f);  // one drop, to 0.85, and no further
    auto scales = Feed(g, 60, [&](float s) { return c.cost.At(s); });
    EXPECT_EQ(g.drops(), 1) << c.what;
    EXPECT_FLOAT_EQ(scales.back(), c.kept ? 0.85f : 1.f) << c.what;
  }
}

TEST(RenderScale, UnderVsyncMissedRefreshesLowerItAndTriesUpBackOff) {
  RenderScaleGovernor g;
  g.SetRange(0.6f, 1.f);
  // Frames that cannot be drawn in a refresh above 0.8 show every second refresh.
  auto interval = [](float s) { return s > 0.8f + 1e-4f ? 2 * kPeriod : kPeriod; };
  auto feed = [&](int frames) {
    for (int i = 0; i < frames; ++i) g.Frame(kPeriod, -1.0, interval(g.scale()));
  };
  int settled = 0;
  while (g.scale() > 0.8f + 1e-4f && settled < 100) g.Frame(kPeriod, -1.0, interval(g.scale())), ++settled;
  EXPECT_EQ(settled, 2 * RenderScaleGovernor::kWindow) << "two steps a drop, each after a dozen frames";
  EXPECT_FLOAT_EQ(g.scale(), 0.8f);
  // A step up after a quiet spell fails and is taken back by one step; each later try
  // waits twice as long.
  std::vector<int> tries;
  float last = g.scale();
  for (int frame = 0; frame < 2000; ++frame) {
    g.Frame(kPeriod, -1.0, interval(g.scale()));
    if (g.scale() > last) tries.push_back(frame);
    if (g.scale() < last) {
      EXPECT_FLOAT_EQ(g.scale(), 0.8f) << "frame " << frame;
    }
    last = g.scale();
  }
  ASSERT_GE(tries.size(), 3u);
  EXPECT_NEAR(tries[0], RenderScaleGovernor::kFirstTry, 1);
  const int gap1 = tries[1] - tries[0], gap2 = tries[2] - tries[1];
  EXPECT_NEAR(gap1, RenderScaleGovernor::kWindow + 2 * RenderScaleGovernor::kFirstTry, 2);
  EXPECT_NEAR(gap2, RenderScaleGovernor::kWindow + 4 * RenderScaleGovernor::kFirstTry, 2);
  feed(0);
}

TEST(RenderScale, ANewRangeStartsAtItsSharpest) {
  RenderScaleGovernor g;
  g.SetRange(0.6f, 1.f);
  Feed(g, 200, [](float s) { return Cost{0.010, 0.030}.At(s); });
  ASSERT_LT(g.scale(), 1.f);
  g.SetRange(0.45f, 0.6f);  // the player picked another quality level
  EXPECT_FLOAT_EQ(g.scale(), 0.6f);
  g.SetRange(0.45f, 0.6f);  // the same range again changes nothing
  EXPECT_FLOAT_EQ(g.scale(), 0.6f);
  EXPECT_GT(g.drops(), 0);
  // A level whose lowest is its own never changes.
  RenderScaleGovernor fixed;
  fixed.SetRange(1.f, 1.f);
  Feed(fixed, 300, [](float) { return 0.050; });
  EXPECT_FLOAT_EQ(fixed.scale(), 1.f);
  EXPECT_EQ(fixed.drops(), 0);
}

}  // namespace
