// Frames the window paces itself (no vsync) are due on a steady grid of the refresh: a
// late frame is shown at once and the next keeps to the grid, and after a stall the
// grid starts afresh instead of rushing the frames that follow. The first frame waits for
// nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "frontend/sdl/sdl_frontend.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(FramePacing, FramesAreDueOnTheGridOfTheRefresh) {
  const Clock::time_point t0 = Clock::time_point{} + std::chrono::seconds(100);
  const auto period = milliseconds(16);
  struct Case {
    const char* what;
    Clock::time_point last, now, due;
  };
  const Case cases[] = {
      {"the first frame: at once, the grid starts from it", Clock::time_point{}, t0, t0},
      {"early: waits for its refresh", t0, t0 + milliseconds(5), t0 + period},
      {"a little late: due at its refresh, which has passed", t0, t0 + milliseconds(20), t0 + period},
      {"just inside a period behind: still on the grid", t0, t0 + milliseconds(32), t0 + period},
      {"more than a period behind: a fresh grid from now", t0, t0 + milliseconds(40), t0 + milliseconds(40)},
  };
  for (const Case& c : cases) EXPECT_EQ(cp::SdlFrontEnd::NextRefresh(c.last, c.now, period), c.due) << c.what;

  // Frames of 20 ms against a 16 ms refresh: the lag grows a frame at a time until it
  // passes a period, then the grid restarts; no frame is ever due before the one before.
  Clock::time_point due{}, now = t0;
  int restarts = 0;
  for (int i = 0; i < 20; ++i) {
    Clock::time_point next = cp::SdlFrontEnd::NextRefresh(due, now, period);
    if (due != Clock::time_point{}) {
      EXPECT_GE(next, due + period) << i;
    }
    if (next == now) ++restarts;
    due = next;
    now = std::max(now, due) + milliseconds(20);
  }
  EXPECT_GE(restarts, 3);
}

}  // namespace
