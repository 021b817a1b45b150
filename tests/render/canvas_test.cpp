// Canvas sizing, window-to-canvas mapping and hit-testing against the scaled canvas.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

using namespace cp;

TEST(Canvas, ReferenceSizeUntilAScreenIsSet) {
  cptest::TestEngine t;
  EXPECT_EQ(t->ui().CanvasSize(Vec2(1920.f, 1080.f)), Vec2(1920.f, 1080.f));
  struct Case {
    Vec2 screen;
    float width;
  } cases[] = {{{1280.f, 720.f}, 1920.f}, {{800.f, 600.f}, 1440.f}, {{2400.f, 1080.f}, 2400.f}, {{1080.f, 1920.f}, 607.5f}};
  for (auto& c : cases) {
    t->ui().SetScreenSize(c.screen);
    Vec2 s = t->ui().CanvasSize(Vec2(1920.f, 1080.f));
    EXPECT_FLOAT_EQ(s.y, 1080.f);
    EXPECT_FLOAT_EQ(s.x, c.width) << c.screen.x << "x" << c.screen.y;
  }
}

TEST(Canvas, ScreenToCanvasFlipsYAndScales) {
  cptest::TestEngine t;
  t->ui().SetScreenSize(Vec2(800.f, 600.f));
  EXPECT_EQ(t->ui().ScreenToCanvas(Vec2(0.f, 0.f)), Vec2(0.f, 1080.f));
  EXPECT_EQ(t->ui().ScreenToCanvas(Vec2(800.f, 600.f)), Vec2(1440.f, 0.f));
  EXPECT_EQ(t->ui().ScreenToCanvas(Vec2(400.f, 150.f)), Vec2(720.f, 810.f));
}

TEST(Canvas, RightAnchoredButtonIsHitAtTheWindowsRightEdge) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& o = t->CreateObject("Sag", &canvas);
  auto& r = o.AddComponent<UIRect>();
  r.anchorMin = r.anchorMax = Vec2(1.f, 1.f);
  r.pivot = Vec2(1.f, 1.f);
  r.sizeDelta = Vec2(200.f, 100.f);
  auto& b = o.AddComponent<Button>();
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  // A 4:3 window: the canvas is 1440 wide, so the button sits at x 1240..1440.
  t->ui().SetScreenSize(Vec2(800.f, 600.f));
  EXPECT_FLOAT_EQ(r.CanvasRect().max.x, 1440.f);
  Vec2 corner = t->ui().ScreenToCanvas(Vec2(790.f, 10.f));
  EXPECT_EQ(t->ui().HitTest(corner), &b);
  t->ui().PointerDown(corner);
  t->ui().PointerUp(corner);
  EXPECT_EQ(clicks, 1);
  // Where the 1920-wide reference would have put it is off the window now.
  EXPECT_EQ(t->ui().HitTest(Vec2(1800.f, 1050.f)), nullptr);
}

}  // namespace
