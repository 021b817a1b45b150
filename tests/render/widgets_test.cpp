// UI widgets drawn off screen: procedural sprites, slider, toggle, dropdown, rich
// text, and the canvas following the window's aspect.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/ui.h"
#include "render/render_fixture.h"

namespace {

using namespace cp;
using namespace rendertest;

class Widgets : public RenderFixture {
 protected:
  void SetUp() override {
    OpenFrontEnd(1280, 720);
    if (IsSkipped()) return;
    Engine& e = t_.engine();
    auto& camObj = e.CreateObject("Kamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.clearColor = Vec4(0.1f, 0.12f, 0.16f, 1.f);
    sky_ = ToColor32(cam.clearColor);
    canvas_ = &e.CreateObject("Canvas");
    canvas_->AddComponent<Canvas>();
  }

  SceneObject& Widget(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, SceneObject* parent = nullptr) {
    auto& o = t_->CreateObject(name, parent ? parent : canvas_);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
  }

  SceneObject* canvas_ = nullptr;
  Color32 sky_;
};

TEST_F(Widgets, ProceduralSpritesFillTheirShapeOnly) {
  struct Case {
    const char* sprite;
    Vec2 inside;   // offsets from the rect's centre, as fractions of its half size
    Vec2 outside;
  } cases[] = {
      {"circle", {0.f, 0.f}, {0.9f, 0.9f}},
      {"star", {0.f, 0.f}, {0.9f, 0.9f}},
      {"star", {0.f, 0.8f}, {0.f, -0.95f}},  // a point up, the notch at the bottom
      {"lock", {0.4f, -0.5f}, {0.f, -0.2f}},  // the body, the keyhole
      {"arrow", {0.6f, 0.f}, {0.6f, 0.8f}},  // the head, beside it
      {"rounded", {0.f, 0.f}, {0.98f, 0.98f}},
      {"", {0.98f, 0.98f}, {1.1f, 1.1f}},    // a plain rectangle reaches its corners
  };
  std::vector<std::pair<Image*, Case>> items;
  float x = -750.f;
  for (const Case& c : cases) {
    auto& o = Widget(std::string("img_") + c.sprite, Vec2(0.5f), Vec2(x, 0.f), Vec2(200.f));
    auto& img = o.AddComponent<Image>();
    img.sprite = c.sprite;
    img.color = Color32{250, 200, 30, 255};
    items.push_back({&img, c});
    x += 250.f;
  }
  Frame f = Render();
  for (auto& [img, c] : items) {
    Rect2 r = img->sceneObject().GetComponent<UIRect>()->CanvasRect();
    Vec2 h = r.size() * 0.5f;
    EXPECT_LE(Diff(AtCanvas(f, r.center() + c.inside * h), Color32{250, 200, 30, 255}), 10) << c.sprite;
    EXPECT_LE(Diff(AtCanvas(f, r.center() + c.outside * h), sky_), 10) << c.sprite;
  }
}

// The drawn icons: a point that must be ink and a point of the same icon that must not.
TEST_F(Widgets, IconsDrawTheirFigure) {
  struct Case {
    const char* sprite;
    Vec2 inside;  // offsets from the rect's centre, as fractions of its half size
    Vec2 outside;
  } cases[] = {
      {"trophy", {0.f, 0.45f}, {0.25f, -0.3f}},   // the bowl; beside the stem
      {"trophy", {0.f, -0.7f}, {0.f, 0.9f}},      // the plinth; above the rim
      {"beacon", {0.f, -0.1f}, {0.2f, 0.3f}},     // the dome; between two rays
      {"horn", {0.6f, 0.3f}, {-0.6f, 0.3f}},      // the wide bell; above the mouthpiece
      {"camera", {-0.6f, -0.4f}, {0.06f, 0.14f}},  // the body; the gap round the lens
      {"pause", {0.3f, 0.f}, {0.f, 0.f}},         // a bar; the gap between the bars
      {"play", {0.f, 0.f}, {0.f, 0.7f}},          // the triangle; above its slope
  };
  std::vector<std::pair<Image*, Case>> items;
  float x = -750.f;
  for (const Case& c : cases) {
    auto& o = Widget(std::string("ikon_") + c.sprite, Vec2(0.5f), Vec2(x, 0.f), Vec2(200.f));
    auto& img = o.AddComponent<Image>();
    img.sprite = c.sprite;
    img.color = Color32{250, 200, 30, 255};
    items.push_back({&img, c});
    x += 250.f;
  }
  // The vignette: clear in the middle, dark in the corners.
  auto& v = Widget("vinyet", Vec2(0.5f), Vec2(0.f, 300.f), Vec2(600.f, 300.f));
  auto& vimg = v.AddComponent<Image>();
  vimg.sprite = "vignette";
  vimg.color = Color32{0, 0, 0, 255};
  Frame f = Render();
  for (auto& [img, c] : items) {
    Rect2 r = img->sceneObject().GetComponent<UIRect>()->CanvasRect();
    Vec2 h = r.size() * 0.5f;
    EXPECT_LE(Diff(AtCanvas(f, r.center() + c.inside * h), Color32{250, 200, 30, 255}), 10) << c.sprite;
    EXPECT_LE(Diff(AtCanvas(f, r.center() + c.outside * h), sky_), 10) << c.sprite;
  }
  Rect2 vr = v.GetComponent<UIRect>()->CanvasRect();
  EXPECT_LE(Diff(AtCanvas(f, vr.center()), sky_), 4);
  EXPECT_LE(Diff(AtCanvas(f, vr.min + Vec2(3.f)), Color32{0, 0, 0, 255}), 60);
}

TEST_F(Widgets, SliderFillFollowsValue) {
  auto& o = Widget("Ses", Vec2(0.5f), Vec2(0.f), Vec2(800.f, 60.f));
  auto& s = o.AddComponent<Slider>();
  s.SetValueWithoutNotify(0.25f);
  Rect2 r = o.GetComponent<UIRect>()->CanvasRect();
  Vec2 at40(r.min.x + r.size().x * 0.4f, r.center().y);
  Vec2 at10(r.min.x + r.size().x * 0.1f, r.center().y);
  Color32 before40 = AtCanvas(Render("_25"), at40);
  s.SetValueWithoutNotify(0.75f);
  Frame f = Render("_75");
  Color32 after40 = AtCanvas(f, at40);
  // Past the old value the bar turns from the track colour to the fill colour; below
  // both values it is the fill.
  EXPECT_GT(Diff(before40, after40), 100);
  EXPECT_LE(Diff(after40, AtCanvas(f, at10)), 10);
  // The handle is a light knob at the value.
  Color32 knob = AtCanvas(f, Vec2(r.min.x + r.size().x * 0.75f, r.center().y));
  EXPECT_GT(knob.r + knob.g + knob.b, 600);
  // A shown value other than its own moves the knob and fill there; cleared, they come back.
  s.SetShownValue(0.25f);
  EXPECT_GT(Diff(AtCanvas(Render("_shown25"), at40), after40), 100);
  s.ClearShownValue();
  EXPECT_LE(Diff(AtCanvas(Render("_cleared"), at40), after40), 10);
}

// A slider whose range runs across zero fills from its zero point: nothing at rest,
// towards the end it is pushed to otherwise.
TEST_F(Widgets, SliderAcrossZeroFillsFromItsZeroPoint) {
  auto& o = Widget("Direksiyon", Vec2(0.5f), Vec2(0.f), Vec2(800.f, 60.f));
  auto& s = o.AddComponent<Slider>();
  s.minValue = -1.f;
  s.maxValue = 1.f;
  Rect2 r = o.GetComponent<UIRect>()->CanvasRect();
  auto at = [&](const Frame& f, float along) { return AtCanvas(f, Vec2(r.min.x + r.size().x * along, r.center().y)); };
  auto dolu = [](Color32 c) { return c.r > 200 && c.g > 140 && c.b < 90; };  // the amber fill
  s.SetValueWithoutNotify(0.f);
  Frame rest = Render("_0");
  for (float along : {0.1f, 0.3f, 0.7f, 0.9f}) EXPECT_FALSE(dolu(at(rest, along))) << "at rest, " << along;
  s.SetValueWithoutNotify(-0.8f);
  Frame left = Render("_sol");
  EXPECT_TRUE(dolu(at(left, 0.3f)));
  EXPECT_FALSE(dolu(at(left, 0.7f)));
  s.SetValueWithoutNotify(0.8f);
  Frame right = Render("_sag");
  EXPECT_FALSE(dolu(at(right, 0.3f)));
  EXPECT_TRUE(dolu(at(right, 0.7f)));
}

// A status bar (no handle) is filled edge to edge up to its value in its own colour,
// shows no knob, and is not greyed out for being read-only.
TEST_F(Widgets, StatusBarHasNoKnobAndIsNotGreyedOut) {
  auto& o = Widget("Hp", Vec2(0.5f), Vec2(0.f), Vec2(800.f, 60.f));
  auto& img = o.AddComponent<Image>();
  img.color = Color32{90, 24, 24, 255};
  auto& s = o.AddComponent<Slider>();
  s.interactable = false;
  s.showHandle = false;
  s.fillColor = Color32{70, 200, 95, 255};
  s.SetValueWithoutNotify(0.5f);
  Rect2 r = o.GetComponent<UIRect>()->CanvasRect();
  auto at = [&](const Frame& f, float along) { return AtCanvas(f, Vec2(r.min.x + r.size().x * along, r.center().y)); };
  Frame f = Render();
  for (float along : {0.05f, 0.25f, 0.45f}) {
    Color32 c = at(f, along);
    EXPECT_GT(c.g, 150) << along;  // the fill, at full strength
    EXPECT_LT(c.r, 130) << along;
  }
  // Just past the value: the dark trough over the red, no white knob anywhere near it.
  for (float along : {0.52f, 0.55f, 0.75f, 0.95f}) {
    Color32 c = at(f, along);
    EXPECT_LT(c.g, 60) << along;
    EXPECT_LT(c.r + c.g + c.b, 250) << along;
  }
}

// A switch: off, the knob at the left end of a dark track; on, at the right end of a
// green one.
TEST_F(Widgets, ToggleIsASwitchWithItsKnobOnTheSideOfItsState) {
  auto& o = Widget("Anahtar", Vec2(0.5f), Vec2(0.f), Vec2(180.f, 120.f));
  auto& t = o.AddComponent<Toggle>();
  Rect2 r = o.GetComponent<UIRect>()->CanvasRect();
  Vec2 sol = r.center() + Vec2(-0.3f, 0.f) * r.size(), sag = r.center() + Vec2(0.3f, 0.f) * r.size();
  Frame off = Render("_off");
  EXPECT_LE(Diff(AtCanvas(off, sol), t.knobColor), 12) << "knob on the left";
  EXPECT_LE(Diff(AtCanvas(off, sag), t.trackOff), 12) << "dark track on the right";
  t.SetIsOnWithoutNotify(true);
  Frame on = Render("_on");
  EXPECT_LE(Diff(AtCanvas(on, sag), t.knobColor), 12) << "knob on the right";
  EXPECT_LE(Diff(AtCanvas(on, sol), t.trackOn), 12) << "green track on the left";
}

TEST_F(Widgets, DropdownListOpensBelowAndCoversLaterWidgets) {
  auto& o = Widget("Dil", Vec2(0.5f), Vec2(0.f, 200.f), Vec2(500.f, 80.f));
  auto& d = o.AddComponent<Dropdown>();
  d.options = {{"Türkçe"}, {"English"}, {"Deutsch"}};
  // A later, red panel right under the dropdown.
  auto& panel = Widget("Panel", Vec2(0.5f), Vec2(0.f, 80.f), Vec2(600.f, 120.f));
  panel.AddComponent<Image>().color = Color32{200, 20, 20, 255};
  Rect2 r = o.GetComponent<UIRect>()->CanvasRect();
  Vec2 second(r.center().x + 150.f, r.min.y - r.size().y * 1.5f);
  Color32 closed = AtCanvas(Render("_closed"), second);
  EXPECT_LE(Diff(closed, Color32{200, 20, 20, 255}), 10);
  d.expanded = true;
  Color32 open = AtCanvas(Render("_open"), second);
  EXPECT_LE(Diff(open, d.listColor), 10) << "the option row hangs over the panel";
}

TEST_F(Widgets, RichTextColourAndBold) {
  auto& o = Widget("Zengin", Vec2(0.5f), Vec2(0.f), Vec2(1600.f, 200.f));
  auto& rt = o.AddComponent<RichText>();
  rt.fontSize = 90.f;
  rt.text = "<color=#20e020>YEŞİL</color> <b>kalın</b> <i>düz</i>";
  Frame f = Render();
  Rect2 r = o.GetComponent<UIRect>()->CanvasRect();
  auto [x0, y1] = ToPixel(f, r.min);
  auto [x1, y0] = ToPixel(f, r.max);
  int green = 0, white = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color32 c = f.At(x, y);
      if (c.g > 180 && c.r < 90 && c.b < 90) ++green;
      if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
    }
  EXPECT_GT(green, 300);
  EXPECT_GT(white, 300);
  // No tag text is drawn: the whole run fits on one line centred in the rect.
}

TEST_F(Widgets, CanvasFollowsWindowAspect) {
  front_->renderer().SetTargetSize(800, 600);
  // Anchored to the right edge, 100 units wide.
  auto& o = Widget("Sag", Vec2(1.f, 0.5f), Vec2(-50.f, 0.f), Vec2(100.f, 100.f));
  o.AddComponent<Image>().color = Color32{255, 0, 0, 255};
  Frame f = Render();
  ASSERT_EQ(f.w, 800);
  Vec2 canvas = t_->ui().CanvasSize(Vec2(1920.f, 1080.f));
  EXPECT_FLOAT_EQ(canvas.x, 1920.f);
  EXPECT_FLOAT_EQ(canvas.y, 1440.f);
  // 100 canvas units are 100 * 800 / 1920 = 42 pixels, at the frame's right edge.
  EXPECT_LE(Diff(f.At(799, 300), Color32{255, 0, 0, 255}), 10);
  EXPECT_LE(Diff(f.At(800 - 38, 300), Color32{255, 0, 0, 255}), 10);
  EXPECT_LE(Diff(f.At(800 - 48, 300), sky_), 10);
}

}  // namespace
