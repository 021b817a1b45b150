// Several pointers at once: on a phone one finger holds the throttle while another
// steers. Each pointer keeps the widget it pressed; the mouse is pointer 0.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

using cp::Vec2;

// A throttle slider on the left (bottom to top), a steering slider on the right and a
// button at the top, with counters on their pointer events.
class MultiTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& canvas = t_->CreateObject("Canvas");
    canvas.AddComponent<cp::Canvas>();
    auto make = [&](const char* name, Vec2 pos, Vec2 size) -> cp::SceneObject& {
      auto& o = t_->CreateObject(name, &canvas);
      auto& r = o.AddComponent<cp::UIRect>();
      r.anchoredPosition = pos;
      r.sizeDelta = size;
      return o;
    };
    gaz_ = &make("gaz", {-600, 0}, {100, 400}).AddComponent<cp::Slider>();
    gaz_->direction = cp::Slider::Direction::BottomToTop;
    direksiyon_ = &make("direksiyon", {400, 0}, {400, 100}).AddComponent<cp::Slider>();
    direksiyon_->minValue = -1.f;
    direksiyon_->SetValueWithoutNotify(0.f);
    button_ = &make("dugme", {0, 300}, {200, 80}).AddComponent<cp::Button>();
    button_->AddListener([this] { ++clicks_; });
    for (cp::Selectable* s : {static_cast<cp::Selectable*>(gaz_), static_cast<cp::Selectable*>(direksiyon_),
                              static_cast<cp::Selectable*>(button_)}) {
      s->onPointerDown.push_back([this, s] { ++downs_[s]; });
      s->onPointerUp.push_back([this, s] { ++ups_[s]; });
    }
  }
  // Canvas points: a fraction of the way up the throttle, along the steering slider.
  static Vec2 Gaz(float t) { return {960 - 600, 540 - 200 + 400 * t}; }
  static Vec2 Direksiyon(float t) { return {960 + 400 - 200 + 400 * t, 540}; }
  static Vec2 Dugme() { return {960, 540 + 300}; }
  cp::UiSystem& ui() { return t_->ui(); }

  cptest::TestEngine t_;
  cp::Slider* gaz_ = nullptr;
  cp::Slider* direksiyon_ = nullptr;
  cp::Button* button_ = nullptr;
  int clicks_ = 0;
  std::map<const cp::Selectable*, int> downs_, ups_;
};

TEST_F(MultiTouch, ReleasingAllPointersLetsGoWithoutClicks) {
  ui().PointerDown(Gaz(0.5f), 1);
  ui().PointerDown(Dugme(), 2);
  ui().ReleaseAllPointers();
  EXPECT_FALSE(gaz_->pressed);
  EXPECT_FALSE(button_->pressed);
  EXPECT_EQ(ups_[gaz_], 1);
  EXPECT_EQ(ups_[button_], 1);
  ui().PointerUp(Dugme(), 2);  // the lost lift arrives after all: nothing more happens
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(ups_[button_], 1);
  ui().PointerMove(Gaz(1.f), 1);
  EXPECT_NEAR(gaz_->value(), 0.5f, 1e-4f);
}

TEST_F(MultiTouch, TwoFingersHoldTwoSlidersAndEachDragsOnlyItsOwn) {
  ui().PointerDown(Gaz(0.25f), 1);
  ui().PointerDown(Direksiyon(0.75f), 2);
  EXPECT_NEAR(gaz_->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(direksiyon_->value(), 0.5f, 1e-4f);
  EXPECT_TRUE(gaz_->pressed);
  EXPECT_TRUE(direksiyon_->pressed);

  ui().PointerMove(Gaz(1.f), 1);  // full throttle
  EXPECT_NEAR(gaz_->value(), 1.f, 1e-4f);
  EXPECT_NEAR(direksiyon_->value(), 0.5f, 1e-4f);
  // The steering finger strays over the throttle: it still steers, hard left.
  ui().PointerMove(Vec2(Gaz(0.5f).x, Direksiyon(0.f).y), 2);
  EXPECT_NEAR(direksiyon_->value(), -1.f, 1e-4f);
  EXPECT_NEAR(gaz_->value(), 1.f, 1e-4f);
  // The mouse moving across both drags neither; touches do not hover, the mouse does.
  ui().PointerMove(Gaz(0.f));
  ui().PointerMove(Dugme(), 1);
  EXPECT_NEAR(gaz_->value(), 1.f, 1e-4f);
  EXPECT_FALSE(button_->hovered);
  ui().PointerMove(Dugme());
  EXPECT_TRUE(button_->hovered);
  EXPECT_NEAR(gaz_->value(), 1.f, 1e-4f);
  EXPECT_NEAR(direksiyon_->value(), -1.f, 1e-4f);

  // Lifting the throttle finger lets go of the throttle only.
  ui().PointerUp(Gaz(1.f), 1);
  EXPECT_EQ(ups_[gaz_], 1);
  EXPECT_EQ(ups_[direksiyon_], 0);
  EXPECT_FALSE(gaz_->pressed);
  EXPECT_TRUE(direksiyon_->pressed);
  ui().PointerMove(Direksiyon(1.f), 2);
  EXPECT_NEAR(direksiyon_->value(), 1.f, 1e-4f);
  ui().PointerMove(Gaz(0.f), 1);  // a lifted finger drags nothing
  EXPECT_NEAR(gaz_->value(), 1.f, 1e-4f);
  ui().PointerUp(Direksiyon(1.f), 2);
  EXPECT_EQ(ups_[direksiyon_], 1);
  EXPECT_EQ(ups_[gaz_], 1);
  EXPECT_FALSE(direksiyon_->pressed);
  EXPECT_EQ((std::map<const cp::Selectable*, int>{{gaz_, 1}, {direksiyon_, 1}}), downs_);
}

TEST_F(MultiTouch, AWidgetHeldByOnePointerIgnoresTheOthers) {
  ui().PointerDown(Dugme(), 1);
  EXPECT_TRUE(button_->pressed);
  // Other pointers lifting over it, or pressing it while it is held, do nothing.
  ui().PointerUp(Dugme(), 2);
  ui().PointerUp(Dugme());
  ui().PointerDown(Dugme(), 2);
  ui().PointerUp(Dugme(), 2);
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(downs_[button_], 1);
  EXPECT_EQ(ups_[button_], 0);
  EXPECT_TRUE(button_->pressed);
  ui().PointerUp(Dugme(), 1);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->pressed);

  // A slider held by one finger is not taken over by another.
  ui().PointerDown(Gaz(0.5f), 1);
  ui().PointerDown(Gaz(0.9f), 2);
  ui().PointerMove(Gaz(0.f), 2);
  EXPECT_NEAR(gaz_->value(), 0.5f, 1e-4f);
  ui().PointerUp(Gaz(0.f), 2);
  EXPECT_TRUE(gaz_->pressed);
  EXPECT_EQ(ups_[gaz_], 0);
  ui().PointerUp(Gaz(0.f), 1);
  EXPECT_EQ(ups_[gaz_], 1);

  // Pressed by one finger and lifted elsewhere: no click, though another finger lifts over it.
  ui().PointerDown(Dugme(), 3);
  ui().PointerDown(Direksiyon(0.5f), 1);
  ui().PointerUp(Dugme(), 1);
  ui().PointerUp(Gaz(0.5f), 3);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(button_->pressed);
  EXPECT_FALSE(direksiyon_->pressed);
}

// A pointer that presses again without its lift arriving lets go of the first widget;
// a widget destroyed while held is simply forgotten.
TEST_F(MultiTouch, LostLiftsAndDestroyedWidgetsReleaseSafely) {
  ui().PointerDown(Gaz(0.5f), 1);
  ui().PointerDown(Direksiyon(0.5f), 1);
  EXPECT_FALSE(gaz_->pressed);
  EXPECT_EQ(ups_[gaz_], 1);
  EXPECT_TRUE(direksiyon_->pressed);
  ui().PointerMove(Gaz(0.f), 1);
  EXPECT_NEAR(gaz_->value(), 0.5f, 1e-4f);
  ui().PointerUp(Gaz(0.f), 1);

  ui().PointerDown(Gaz(0.5f), 2);
  ui().PointerDown(Dugme(), 1);
  t_->Destroy(gaz_->sceneObject());
  t_.Frames(1);
  gaz_ = nullptr;
  ui().PointerMove(Gaz(0.f), 2);
  ui().PointerUp(Gaz(0.f), 2);
  ui().PointerDown(Direksiyon(1.f), 2);  // the freed pointer works again
  EXPECT_NEAR(direksiyon_->value(), 1.f, 1e-4f);
  ui().PointerUp(Direksiyon(1.f), 2);
  ui().PointerUp(Dugme(), 1);
  EXPECT_EQ(clicks_, 1);
}

}  // namespace
