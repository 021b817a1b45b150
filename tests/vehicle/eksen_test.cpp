// Touch sliders and forwarded axes, read back through the input axes by name.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/ui.h"
#include "support/test_engine.h"
#include "vehicle/JoyStickAxiser.h"
#include "vehicle/SliderJoyStick.h"

namespace {

struct Kaydirici {
  cptest::TestEngine te;
  cp::Slider* slider = nullptr;
  SliderJoyStick* j = nullptr;
  explicit Kaydirici(double frame, float rate = 5.f, const char* axis = "Gaz") : te(frame) {
    cp::SceneObject& c = te->CreateObject("Canvas");
    c.AddComponent<cp::Canvas>();
    cp::SceneObject& o = te->CreateObject("slider", &c);
    auto& r = o.AddComponent<cp::UIRect>();
    r.sizeDelta = cp::Vec2(400, 100);
    slider = &o.AddComponent<cp::Slider>();
    slider->minValue = -1.f;
    j = &o.AddComponent<SliderJoyStick>();
    j->AxisName = axis;
    j->NormallesmeHizi = rate;
  }
};

TEST(SliderJoyStick, ReleasedSliderSpringsBackByRateTimesFrame) {
  struct Case {
    double frame;
    float rate;
    int frames;
    float lo, hi;  // the value after `frames`
  } cases[] = {
      {1.0 / 60, 5.f, 8, 0.49f, 0.5f},         // (11/12)^8
      {1.0 / 60, 5.f, 52, 0.01f, 0.011f},       // still above 0.01
      {1.0 / 60, 5.f, 53, 0.0095f, 0.01f},     // below 0.01 from here
      {0.2, 5.f, 1, 0.f, 0.f},                 // t = 1 snaps to 0
      {0.5, 5.f, 1, 0.f, 0.f},                 // t clamped to 1
      {1.0 / 60, 0.f, 100, 1.f, 1.f},          // no spring
  };
  for (const Case& c : cases) {
    Kaydirici k(c.frame, c.rate);
    k.te.Step();  // start: the axis is registered
    k.slider->SetValue(1.f);
    k.te.Frames(c.frames);
    EXPECT_GE(k.slider->value(), c.lo) << c.frames << " frames of " << c.frame;
    EXPECT_LE(k.slider->value(), c.hi) << c.frames << " frames of " << c.frame;
    EXPECT_EQ(k.te->input().GetAxis("Gaz"), k.slider->value());
  }
}

TEST(SliderJoyStick, HeldSliderIsNotPulledBack) {
  Kaydirici k(1.0 / 60);
  k.te.Step();
  cp::Slider& s = *k.slider;
  cp::Rect2 r = s.sceneObject().GetComponent<cp::UIRect>()->CanvasRect();
  // Finger down at the right end: value 1, and it stays there while held.
  k.te->ui().PointerDown(cp::Vec2(r.max.x - 1, r.center().y));
  EXPECT_TRUE(k.j->Basili());
  k.te.Frames(300);
  EXPECT_NEAR(s.value(), 1.f, 0.01f);
  EXPECT_NEAR(k.te->input().GetAxis("Gaz"), 1.f, 0.01f);
  k.te->ui().PointerUp(cp::Vec2(r.max.x - 1, r.center().y));
  EXPECT_FALSE(k.j->Basili());
  k.te.Frames(60);
  EXPECT_LT(std::fabs(s.value()), 0.01f);
  EXPECT_LT(std::fabs(k.te->input().GetAxis("Gaz")), 0.01f);
}

// The knob shows the axis the car gets, whatever drives it: a key or a gamepad (the
// device value), a finger, or both; never the slider's own share alone.
TEST(SliderJoyStick, KnobShowsTheAxisWhateverDrivesIt) {
  Kaydirici k(1.0 / 60);
  k.te.Step();
  cp::Slider& s = *k.slider;
  k.te->input().SetDeviceAxis("Gaz", -1.f);  // reverse on the keyboard
  k.te.Step();
  EXPECT_FLOAT_EQ(s.value(), 0.f);          // no finger on the slider
  EXPECT_FLOAT_EQ(s.shownValue(), -1.f);    // but the knob is down at reverse
  EXPECT_FLOAT_EQ(s.shownNormalizedValue(), 0.f);
  k.te->input().SetDeviceAxis("Gaz", 0.35f);  // a trigger half pressed
  k.te.Step();
  EXPECT_FLOAT_EQ(s.shownValue(), 0.35f);
  // A finger on top of it: the knob shows the sum, clamped to the range.
  cp::Rect2 r = s.sceneObject().GetComponent<cp::UIRect>()->CanvasRect();
  k.te->ui().PointerDown(cp::Vec2(r.max.x - 1, r.center().y));
  k.te.Step();
  EXPECT_FLOAT_EQ(s.shownValue(), 1.f);
  k.te->ui().PointerUp(cp::Vec2(r.max.x - 1, r.center().y));
  k.te->input().SetDeviceAxis("Gaz", 0.f);  // all let go: back to the middle
  k.te.Frames(120);
  EXPECT_NEAR(s.shownValue(), 0.f, 0.01f);
  EXPECT_EQ(s.shownValue(), k.te->input().GetAxis("Gaz"));
}

TEST(JoyStickAxiser, ForwardsTheValueItIsHanded) {
  cptest::TestEngine te;
  auto& j = te->CreateObject("eksen").AddComponent<JoyStickAxiser>();
  j.AxisName = "Direksiyon";
  j.AxisUpdate(0.7f);  // before its start there is no axis yet: nothing happens
  EXPECT_EQ(te->input().GetAxis("Direksiyon"), 0.f);
  te.Step();
  j.AxisUpdate(-0.4f);
  EXPECT_FLOAT_EQ(te->input().GetAxis("Direksiyon"), -0.4f);
  EXPECT_EQ(te->input().GetAxis("Gaz"), 0.f);
}

TEST(InputAxes, KeysFeedTheSameAxesAndReleaseToZero) {
  cptest::TestEngine te;
  cp::Input& in = te->input();
  struct Case {
    cp::Key key;
    const char* axis;
    float value;
  } cases[] = {{cp::Key::Up, "Gaz", 1.f},          {cp::Key::W, "Gaz", 1.f},
               {cp::Key::Down, "Gaz", -1.f},       {cp::Key::S, "Gaz", -1.f},
               {cp::Key::Right, "Direksiyon", 1.f}, {cp::Key::D, "Direksiyon", 1.f},
               {cp::Key::Left, "Direksiyon", -1.f}, {cp::Key::A, "Direksiyon", -1.f},
               {cp::Key::Space, "Fren", 1.f}};
  for (const Case& c : cases) {
    in.SetKey(c.key, true);
    EXPECT_EQ(in.GetAxis(c.axis), c.value) << c.axis;
    in.SetKey(c.key, false);
    EXPECT_EQ(in.GetAxis(c.axis), 0.f) << c.axis;
  }
  // A key and a slider together stay within the axis range.
  auto axis = in.CreateVirtualAxis("Gaz");
  in.RegisterVirtualAxis(axis);
  axis->Update(0.6f);
  in.SetKey(cp::Key::Up, true);
  EXPECT_EQ(in.GetAxis("Gaz"), 1.f);
  in.SetKey(cp::Key::Up, false);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 0.6f);
}

}  // namespace
