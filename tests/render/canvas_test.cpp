// The canvas rule (scale to fit the reference size, grow on the longer side), the safe
// area, window-to-canvas mapping and hit-testing against the scaled canvas.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

using namespace cp;

TEST(Canvas, FitsTheReferenceSizeAndGrowsOnTheLongerSide) {
  cptest::TestEngine t;
  EXPECT_EQ(t->ui().CanvasSize(Vec2(1920.f, 1080.f)), Vec2(1920.f, 1080.f));  // no window yet
  EXPECT_FLOAT_EQ(t->ui().CanvasScale(Vec2(1920.f, 1080.f)), 1.f);
  struct Case {
    Vec2 screen;
    Vec2 canvas;
    float scale;
  } cases[] = {
      {{1920.f, 1080.f}, {1920.f, 1080.f}, 1.f},          // 16:9
      {{1280.f, 720.f}, {1920.f, 1080.f}, 2.f / 3.f},     // 16:9, smaller
      {{2048.f, 1536.f}, {1920.f, 1440.f}, 16.f / 15.f},  // 4:3 tablet: taller, never narrower
      {{800.f, 600.f}, {1920.f, 1440.f}, 5.f / 12.f},
      {{2340.f, 1080.f}, {2340.f, 1080.f}, 1.f},          // 19.5:9 phone: wider
      {{2520.f, 1080.f}, {2520.f, 1080.f}, 1.f},          // 21:9
      {{1080.f, 1920.f}, {1920.f, 3413.3333f}, 0.5625f},  // portrait: the width limits
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    t->ui().SetScreenSize(c.screen);
    Vec2 s = t->ui().CanvasSize(Vec2(1920.f, 1080.f));
    EXPECT_NEAR(s.x, c.canvas.x, 0.01f);
    EXPECT_NEAR(s.y, c.canvas.y, 0.01f);
    EXPECT_NEAR(t->ui().CanvasScale(Vec2(1920.f, 1080.f)), c.scale, 1e-5f);
    // The window shows the canvas at one scale on both axes: nothing is stretched.
    EXPECT_NEAR(s.x * c.scale, c.screen.x, 0.05f);
    EXPECT_NEAR(s.y * c.scale, c.screen.y, 0.05f);
  }
}

TEST(Canvas, ACentredReferenceLayoutIsWholeAtEveryAspect) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& panel = t->CreateObject("Panel", &canvas);
  auto& pr = panel.AddComponent<UIRect>();
  pr.sizeDelta = Vec2(1920.f, 1080.f);
  // A button on the panel's left edge, as the menu's outer buttons are.
  auto& edge = t->CreateObject("Edge", &panel);
  auto& er = edge.AddComponent<UIRect>();
  er.anchoredPosition = Vec2(-760.f, -380.f);
  er.sizeDelta = Vec2(400.f, 100.f);
  for (Vec2 screen : {Vec2(2048.f, 1536.f), Vec2(1920.f, 1080.f), Vec2(2340.f, 1080.f), Vec2(2520.f, 1080.f),
                      Vec2(1024.f, 768.f)}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    t->ui().SetScreenSize(screen);
    Vec2 size = t->ui().CanvasSize(Vec2(1920.f, 1080.f));
    Rect2 r = er.CanvasRect();
    EXPECT_GE(r.min.x, 0.f);
    EXPECT_LE(r.max.x, size.x);
    EXPECT_GE(r.min.y, 0.f);
    EXPECT_LE(r.max.y, size.y);
    EXPECT_NEAR(pr.CanvasRect().center().x, size.x / 2, 1e-3f);
  }
}

TEST(Canvas, SafeAreaRectsKeepClearOfTheInsets) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& safe = t->CreateObject("Guvenli", &canvas);
  auto& sr = safe.AddComponent<UIRect>();
  sr.anchoredPosition = Vec2(500.f, 500.f);  // ignored: a safe-area rect covers the safe area
  safe.AddComponent<SafeArea>();
  auto& corner = t->CreateObject("Kose", &safe);
  auto& cr = corner.AddComponent<UIRect>();
  cr.anchorMin = cr.anchorMax = cr.pivot = Vec2(0.f, 1.f);
  cr.sizeDelta = Vec2(200.f, 100.f);

  EXPECT_EQ(sr.CanvasRect().min, Vec2(0.f));  // headless: the whole reference canvas
  EXPECT_EQ(sr.CanvasRect().max, Vec2(1920.f, 1080.f));

  // A 2340 x 1080 phone with its notch on the left and a gesture bar at the bottom.
  t->ui().SetScreenSize(Vec2(2340.f, 1080.f));
  t->ui().SetSafeInsets({90.f, 30.f, 0.f, 0.f});
  EXPECT_EQ(sr.CanvasRect().min, Vec2(90.f, 30.f));
  EXPECT_EQ(sr.CanvasRect().max, Vec2(2340.f, 1080.f));
  EXPECT_EQ(cr.CanvasRect().min, Vec2(90.f, 980.f));

  // Insets are pixels: on a half-size window they count double in canvas units.
  t->ui().SetScreenSize(Vec2(1170.f, 540.f));
  EXPECT_EQ(sr.CanvasRect().min, Vec2(180.f, 60.f));

  // Under a panel that slides, the safe-area rect slides with it.
  auto& panel = t->CreateObject("Panel", &canvas);
  auto& pr = panel.AddComponent<UIRect>();
  pr.anchorMin = Vec2(0.f);
  pr.anchorMax = Vec2(1.f);
  pr.sizeDelta = Vec2(0.f);
  pr.anchoredPosition = Vec2(0.f, 550.f);
  auto& kayan = t->CreateObject("Kayan", &panel);
  kayan.AddComponent<UIRect>();
  kayan.AddComponent<SafeArea>();
  EXPECT_EQ(kayan.GetComponent<UIRect>()->CanvasRect().min, Vec2(180.f, 610.f));

  // Nonsense insets never make a negative rect.
  t->ui().SetSafeInsets({-5.f, 0.f, 5000.f, 0.f});
  EXPECT_EQ(t->ui().safeInsets().left, 0.f);
  Rect2 r = sr.CanvasRect();
  EXPECT_GE(r.size().x, 0.f);
}

TEST(Canvas, ScreenToCanvasFlipsYAndScales) {
  cptest::TestEngine t;
  t->ui().SetScreenSize(Vec2(800.f, 600.f));  // 4:3: the canvas is 1920 x 1440
  EXPECT_EQ(t->ui().ScreenToCanvas(Vec2(0.f, 0.f)), Vec2(0.f, 1440.f));
  EXPECT_EQ(t->ui().ScreenToCanvas(Vec2(800.f, 600.f)), Vec2(1920.f, 0.f));
  EXPECT_EQ(t->ui().ScreenToCanvas(Vec2(400.f, 150.f)), Vec2(960.f, 1080.f));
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
  // A 21:9 window: the canvas is 2520 wide, so the button sits at x 2320..2520.
  t->ui().SetScreenSize(Vec2(1260.f, 540.f));
  EXPECT_FLOAT_EQ(r.CanvasRect().max.x, 2520.f);
  Vec2 corner = t->ui().ScreenToCanvas(Vec2(1255.f, 5.f));
  EXPECT_EQ(t->ui().HitTest(corner), &b);
  t->ui().PointerDown(corner);
  t->ui().PointerUp(corner);
  EXPECT_EQ(clicks, 1);
  // Where the 1920-wide reference would have put it holds nothing now.
  EXPECT_EQ(t->ui().HitTest(Vec2(1800.f, 1050.f)), nullptr);
}

}  // namespace
