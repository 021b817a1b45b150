// Fingers reach the UI as pointers of their own (ids from 1, the mouse being 0), and the
// mouse events SDL makes up from touches are not routed a second time.
#include <gtest/gtest.h>

#include "frontend/sdl/sdl_input.h"
#include "render_fixture.h"

namespace {

using namespace cp;

TEST(FingerIds, SmallIdsFromOneReusedOnceLifted) {
  sdl::FingerIds ids;
  EXPECT_EQ(ids.Down(7, 1001), 1);
  EXPECT_EQ(ids.Down(7, 1002), 2);
  EXPECT_EQ(ids.Down(8, 1001), 3);  // same finger number on another touch device
  EXPECT_EQ(ids.Down(7, 1001), 1);  // a repeated down keeps its id
  EXPECT_EQ(ids.Find(7, 1002), 2);
  EXPECT_EQ(ids.Up(7, 1001), 1);
  EXPECT_EQ(ids.Find(7, 1001), 0);
  EXPECT_EQ(ids.Up(7, 1001), 0);  // already lifted
  EXPECT_EQ(ids.Down(7, 5000), 1);  // the smallest free id
  EXPECT_EQ(ids.Down(7, 5001), 4);
  EXPECT_EQ(ids.Find(9, 1), 0);
  EXPECT_EQ(ids.Down(SDL_MOUSE_TOUCHID, 0), 0);  // a touch made from the mouse
  EXPECT_EQ(ids.down(), 4u);
}

TEST(FingerIds, NormalisedPositionsInCanvasUnits) {
  cptest::TestEngine t;
  EXPECT_EQ(sdl::FingerToCanvas(t->ui(), 0.25f, 0.25f), Vec2(480.f, 810.f));  // headless: reference size
  t->ui().SetScreenSize(Vec2(800.f, 600.f));  // 4:3 keeps the width, grows the height
  EXPECT_EQ(sdl::FingerToCanvas(t->ui(), 0.f, 1.f), Vec2(0.f, 0.f));
  EXPECT_EQ(sdl::FingerToCanvas(t->ui(), 1.f, 0.f), Vec2(1920.f, 1440.f));
  EXPECT_EQ(sdl::FingerToCanvas(t->ui(), 0.5f, 0.5f), Vec2(960.f, 720.f));
}

class TouchInput : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    OpenFrontEnd(800, 600);
    if (!front_) return;
    auto& canvas = t_->CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto make = [&](const char* name, Vec2 anchor) -> Slider& {
      auto& o = t_->CreateObject(name, &canvas);
      auto& r = o.AddComponent<UIRect>();
      r.anchorMin = r.anchorMax = anchor;
      r.sizeDelta = {400, 100};
      return o.AddComponent<Slider>();
    };
    left_ = &make("sol", {0.25f, 0.5f});
    right_ = &make("sag", {0.75f, 0.5f});
    left_->onPointerUp.push_back([this] { ++leftUps_; });
    right_->onPointerUp.push_back([this] { ++rightUps_; });
    Render();  // the front end tells the UI its size
  }
  // A finger event at a fraction of the window (origin top-left).
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 3) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    EXPECT_TRUE(front_->HandleEvent(t_.engine(), e));
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    EXPECT_TRUE(front_->HandleEvent(t_.engine(), e));
  }
  Slider* left_ = nullptr;
  Slider* right_ = nullptr;
  int leftUps_ = 0, rightUps_ = 0;
};

TEST_F(TouchInput, TwoFingersDragTwoSlidersAtOnce) {
  // The sliders span 0.25 +- 400/1920/2 of the window's width.
  const float half = 200.f / 1920.f;
  Finger(SDL_FINGERDOWN, 11, 0.25f - half / 2, 0.5f);  // a quarter along the left slider
  Finger(SDL_FINGERDOWN, 22, 0.75f + half / 2, 0.5f);  // three quarters along the right one
  EXPECT_NEAR(left_->value(), 0.25f, 1e-3f);
  EXPECT_NEAR(right_->value(), 0.75f, 1e-3f);
  Finger(SDL_FINGERMOTION, 11, 0.25f + half, 0.5f);
  Finger(SDL_FINGERMOTION, 22, 0.75f - half, 0.2f);
  EXPECT_NEAR(left_->value(), 1.f, 1e-3f);
  EXPECT_NEAR(right_->value(), 0.f, 1e-3f);
  Finger(SDL_FINGERUP, 11, 0.25f + half, 0.5f);
  EXPECT_EQ(leftUps_, 1);
  EXPECT_EQ(rightUps_, 0);
  EXPECT_TRUE(right_->pressed);
  Finger(SDL_FINGERMOTION, 22, 0.75f, 0.5f);
  EXPECT_NEAR(right_->value(), 0.5f, 1e-3f);
  Finger(SDL_FINGERUP, 22, 0.75f, 0.5f);
  EXPECT_EQ(rightUps_, 1);
  EXPECT_FALSE(right_->pressed);
}

TEST_F(TouchInput, MouseIsPointerZeroAndTouchMadeMouseEventsAreIgnored) {
  // The left slider's quarter mark, in window points: x = (0.25 - 100/1920) * 800.
  const int quarter = static_cast<int>((0.25f - 100.f / 1920.f) * 800.f + 0.5f);
  Finger(SDL_FINGERDOWN, 5, 0.75f, 0.5f);  // a finger holds the right slider
  Mouse(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_TOUCH_MOUSEID);  // what SDL makes of a touch
  Mouse(SDL_MOUSEMOTION, 0, 300, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(left_->pressed);
  EXPECT_NEAR(left_->value(), 0.f, 1e-3f);
  Finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f, SDL_MOUSE_TOUCHID);  // a touch made from the mouse
  EXPECT_FALSE(left_->pressed);
  Mouse(SDL_MOUSEBUTTONDOWN, quarter, 300, 0);
  EXPECT_TRUE(left_->pressed);
  EXPECT_NEAR(left_->value(), 0.25f, 0.01f);
  Mouse(SDL_MOUSEBUTTONUP, quarter, 300, 0);
  EXPECT_EQ(leftUps_, 1);
  EXPECT_EQ(rightUps_, 0);
  EXPECT_TRUE(right_->pressed);
  Finger(SDL_FINGERUP, 5, 0.75f, 0.5f);
  EXPECT_EQ(rightUps_, 1);
}

}  // namespace
