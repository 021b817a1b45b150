// UI widgets as data: notifications, clamping, layout and pointer routing; sound play
// state and keyframe animations on the game clock; input axes; the application.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

// The three listeners write to one shared list, so the comparison at the end checks their order as
// well as their number: of the eight setter calls, three may leave an entry.
TEST(Widgets, ValuesSetFromCodeNotifyOnlyWhenTheyChange) {
  cptest::TestEngine t;
  auto& o = t->CreateObject("w");
  auto& slider = o.AddComponent<cp::Slider>();
  auto& toggle = o.AddComponent<cp::Toggle>();
  auto& dropdown = o.AddComponent<cp::Dropdown>();
  auto& caption = o.AddComponent<cp::RichText>();
  dropdown.options = {{"Yüksek"}, {"Orta"}, {"Düşük"}};
  dropdown.captionText = &caption;
  std::vector<std::string> seen;
  slider.onValueChanged.push_back([&](float v) { seen.push_back("s" + std::to_string(v)); });
  toggle.onValueChanged.push_back([&](bool v) { seen.push_back(v ? "t1" : "t0"); });
  dropdown.onValueChanged.push_back([&](int v) { seen.push_back("d" + std::to_string(v)); });

  slider.SetValue(0.f);   // unchanged
  slider.SetValue(5.f);   // clamps to 1
  slider.SetValue(1.f);   // unchanged after the clamp
  toggle.SetIsOn(false);  // unchanged
  toggle.SetIsOn(true);
  dropdown.SetValue(0);   // unchanged
  dropdown.SetValue(2);
  // The quiet setter skips the listeners but still refreshes the caption. Index 1 gives "Orta" in
  // captionText, and no "d1" shows up in the list.
  dropdown.SetValueWithoutNotify(1);
  // std::to_string prints a float with six decimals, so the 5 that was clamped to 1 is recorded as
  // "s1.000000".
  EXPECT_EQ(seen, (std::vector<std::string>{"s1.000000", "t1", "d2"}));
  EXPECT_EQ(caption.text, "Orta");
  EXPECT_FLOAT_EQ(slider.value(), 1.f);
}

TEST(Widgets, ButtonsArePressedByNameOnlyWhenActiveAndInteractable) {
  cptest::TestEngine t;
  auto& b = cptest::ButtonOnCanvas(t.engine(), "Tekrar");
  cp::SceneObject& o = b.sceneObject();
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  EXPECT_TRUE(t->ui().PressButton("Tekrar"));
  b.SetInteractable(false);
  EXPECT_FALSE(t->ui().PressButton("Tekrar"));
  // Interactable is put back first, so that the next refusal can come from the inactive object
  // alone.
  b.SetInteractable(true);
  o.SetActive(false);
  EXPECT_FALSE(t->ui().PressButton("Tekrar"));
  EXPECT_FALSE(t->ui().PressButton("Yok"));
  // A refused press must not run the listener either: of the four presses by name, the first one
  // counts.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(t->log().Contains("no active button named \"Yok\""));
}

// A press by name is a finger's tap in the middle of the button's part on screen, through
// the same hit testing as a real tap: covers and overlays swallow it, a button's own
// pieces pass it on.
TEST(Widgets, APressByNameReachesOnlyAButtonAFingerCouldTap) {
  // Drawn after the button on the button's canvas, or on a canvas of its own.
  auto cover = [](cp::Engine& e, cp::SceneObject* parent, const char* name) -> cp::Image& {
    cp::SceneObject& o = e.CreateObject(name, parent);
    auto& r = o.AddComponent<cp::UIRect>();
    // Anchors at 0 and 1 with no extra size stretch the cover over its whole parent: the full
    // canvas when it is a sibling of the button, the button's own area when it is its child.
    r.anchorMin = cp::Vec2(0.f);
    r.anchorMax = cp::Vec2(1.f);
    r.sizeDelta = cp::Vec2(0.f);
    return o.AddComponent<cp::Image>();
  };
  // Each case changes a fresh scene through setup, then says whether the press gets through and
  // what the log must contain. The canvas is 1920 by 1080 and the button starts in its middle.
  // Moved by -1010 in x, its middle lies at 960 - 1010 = -50, off screen, yet the press must still
  // work because a part remains visible. Moved up by 700, its middle is at 1240, far above the top
  // edge at 1080.
  struct Case {
    const char* what;
    std::function<void(cp::Engine&, cp::Button&)> setup;
    bool reaches;
    const char* logged;
  } cases[] = {
      {"in the open", [](cp::Engine&, cp::Button&) {}, true, ""},
      {"half off the left edge",
       [](cp::Engine&, cp::Button& b) { b.sceneObject().GetComponent<cp::UIRect>()->anchoredPosition = {-1010.f, 0.f}; },
       true, ""},
      {"slid off the top",
       [](cp::Engine&, cp::Button& b) { b.sceneObject().GetComponent<cp::UIRect>()->anchoredPosition = {0.f, 700.f}; },
       false, "\"B\" is off screen"},
      {"under an overlay",
       [&](cp::Engine& e, cp::Button& b) { cover(e, b.sceneObject().parent(), "ortu"); }, false, "\"B\" is covered"},
      {"under an overlay that lets taps through",
       [&](cp::Engine& e, cp::Button& b) { cover(e, b.sceneObject().parent(), "ortu").raycastTarget = false; }, true,
       ""},
      {"under a hidden overlay",
       [&](cp::Engine& e, cp::Button& b) { cover(e, b.sceneObject().parent(), "ortu").SetShown(false); }, true, ""},
      {"under its own icon", [&](cp::Engine& e, cp::Button& b) { cover(e, &b.sceneObject(), "ikon"); }, true, ""},
      {"under the overlay of a canvas drawn above",
       [&](cp::Engine& e, cp::Button&) {
         cp::SceneObject& ust = e.CreateObject("ust_canvas");
         // This cover is no sibling of the button, so the order of the canvases, and not the order
         // within one canvas, is what puts it on top.
         ust.AddComponent<cp::Canvas>().sortOrder = 1;
         cover(e, &ust, "ortu");
       },
       false, "\"B\" is covered"},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps covers, moved buttons and log lines from leaking into the
    // next one.
    cptest::TestEngine t;
    auto& b = cptest::ButtonOnCanvas(t.engine(), "B");
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    c.setup(t.engine(), b);
    EXPECT_EQ(t->ui().PressButton("B"), c.reaches) << c.what;
    EXPECT_EQ(clicks, c.reaches ? 1 : 0) << c.what;
    // An empty string means that the case makes no demand on the log.
    if (*c.logged) {
      EXPECT_TRUE(t->log().Contains(c.logged)) << c.what;
    }
    // A real tap where the button's middle is meets the same fate.
    if (b.sceneObject().GetComponent<cp::UIRect>()->anchoredPosition == cp::Vec2(0.f)) {
      // Cases that moved the button are left out, since (960, 540) would miss its middle. The
      // press by name has already counted once, so a tap that gets through brings the count to 2,
      // and a swallowed one leaves it at 0.
      t->ui().PointerDown(cp::Vec2(960.f, 540.f), 1);
      t->ui().PointerUp(cp::Vec2(960.f, 540.f), 1);
      EXPECT_EQ(clicks, c.reaches ? 2 : 0) << c.what;
    }
  }
}

TEST(Widgets, RectsFollowAnchorsPivotAndAnchoredPosition) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  auto& panel = t->CreateObject("panel", &canvas);
  auto& pr = panel.AddComponent<cp::UIRect>();
  pr.anchorMin = {0, 0};
  pr.anchorMax = {1, 1};
  pr.sizeDelta = {0, 0};  // stretches over the canvas
  auto& icerik = t->CreateObject("icerik", &panel);
  auto& r = icerik.AddComponent<cp::UIRect>();
  // With both anchors on the same point nothing stretches, and sizeDelta is the plain size of 400
  // by 100.
  r.anchorMin = r.anchorMax = {0.5f, 1.f};  // top centre
  r.pivot = {0.5f, 1.f};
  r.sizeDelta = {400, 100};
  r.anchoredPosition = {0, 0};
  cp::Rect2 in = r.CanvasRect();
  // Canvas y grows upwards. The pivot at the top centre sits on (960, 1080), so the left edge is
  // 960 - 200 = 760 and the top edge touches the top of the canvas.
  EXPECT_FLOAT_EQ(in.min.x, 760);
  EXPECT_FLOAT_EQ(in.max.y, 1080);
  r.SetAnchoredPosition({0, 550});  // slid up out of view
  // The bottom edge was at 1080 - 100 = 980; 550 higher it is at 1530, past the top of the canvas.
  EXPECT_GE(r.CanvasRect().min.y, 1080.f);
}

TEST(Widgets, PointerRoutingClicksTogglesAndDragsSliders) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  // Makes a 200 by 80 rect placed relative to the middle of the canvas. The three widgets are
  // centred at x 560, 960 and 1360, so they do not overlap.
  auto make = [&](const char* name, cp::Vec2 pos) -> cp::SceneObject& {
    auto& o = t->CreateObject(name, &canvas);
    auto& r = o.AddComponent<cp::UIRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = {200, 80};
    return o;
  };
  int clicks = 0;
  make("b", {-400, 0}).AddComponent<cp::Button>().AddListener([&] { ++clicks; });
  auto& tg = make("t", {0, 0}).AddComponent<cp::Toggle>();
  auto& sl = make("s", {400, 0}).AddComponent<cp::Slider>();
  bool down = false;
  sl.onPointerDown.push_back([&] { down = true; });
  cp::Vec2 centre(960, 540);
  t->ui().PointerDown(centre + cp::Vec2(-400, 0));
  t->ui().PointerUp(centre + cp::Vec2(-400, 0));
  t->ui().PointerDown(centre + cp::Vec2(-400, 0));
  t->ui().PointerUp(centre + cp::Vec2(0, 300));  // released elsewhere: no click
  t->ui().PointerDown(centre);
  t->ui().PointerUp(centre);
  t->ui().PointerDown(centre + cp::Vec2(400 + 50, 0));  // three quarters along the slider
  EXPECT_TRUE(down);
  // The slider runs from x 1260 to 1460. The press at 1410 is 150 of 200 along, and the value is
  // taken on the press itself, before any move.
  EXPECT_NEAR(sl.value(), 0.75f, 1e-4f);
  t->ui().PointerMove(centre + cp::Vec2(400 - 100, 0));
  EXPECT_NEAR(sl.value(), 0.f, 1e-4f);
  // The drag ends over the toggle. Since the press began on the slider, this release must not flip
  // the toggle back, which the isOn check below relies on.
  t->ui().PointerUp(centre);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(tg.isOn());
}

// A read-only slider (a status bar) takes no part in pointer input: a press on it and a
// drag across it leave its value alone and notify nobody, while an interactable one
// beside it still follows the pointer.
TEST(Widgets, NonInteractableSliderIgnoresPressesAndDrags) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  // Each slider is 400 by 60 around its position, so the bar and the live one lie 400 apart in y
  // and no point belongs to both.
  auto make = [&](const char* name, cp::Vec2 pos) -> cp::Slider& {
    auto& o = t->CreateObject(name, &canvas);
    auto& r = o.AddComponent<cp::UIRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = {400, 60};
    return o.AddComponent<cp::Slider>();
  };
  cp::Slider& bar = make("hp", {0, 200});
  bar.interactable = false;
  bar.showHandle = false;
  bar.SetValueWithoutNotify(0.6f);
  cp::Slider& live = make("canli", {0, -200});
  int notified = 0, downs = 0;
  bar.onValueChanged.push_back([&](float) { ++notified; });
  bar.onPointerDown.push_back([&] { ++downs; });
  const cp::Vec2 centre(960, 540);
  // Offsets from the middle of the canvas. The bar reaches 200 to each side, so the ends at 150
  // and 190 are still on it, and a bar that followed the pointer would show a changed value.
  struct Drag {
    cp::Vec2 from, to;
  } drags[] = {
      {{-150, 200}, {150, 200}},   // along the bar
      {{190, 200}, {-190, 200}},   // end to end the other way
      {{0, 200}, {0, -200}},       // off the bar onto the live slider
  };
  for (const Drag& d : drags) {
    t->ui().PointerDown(centre + d.from);
    t->ui().PointerMove(centre + d.to);
    t->ui().PointerUp(centre + d.to);
    EXPECT_FLOAT_EQ(bar.value(), 0.6f);
    EXPECT_FALSE(bar.pressed);
  }
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(downs, 0);
  // The third drag ended in the middle of the live slider, where a press would have set 0.5.
  EXPECT_FLOAT_EQ(live.value(), 0.f);  // a drag that starts on the bar does not reach it
  t->ui().PointerDown(centre + cp::Vec2(100, -200));
  // 100 right of the middle is (200 + 100) / 400 = 0.75, which shows that the ignored drags left
  // pointer input working for the other slider.
  EXPECT_NEAR(live.value(), 0.75f, 1e-4f);
  t->ui().PointerUp(centre + cp::Vec2(100, -200));
}

TEST(Sound, PlaysForTheClipLengthOnTheGameClockUnlessLooping) {
  cptest::TestEngine t(0.1);
  auto& o = t->CreateObject("korna");
  auto& s = o.AddComponent<cp::AudioSource>();
  s.Play();
  EXPECT_FALSE(s.isPlaying());  // no clip: nothing can start
  s.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"korna", 0.45});
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  // Four frames of 0.1 s make 0.4 s, still short of the 0.45 s clip.
  t.Frames(4);
  EXPECT_TRUE(s.isPlaying());
  t.Step();  // 0.5 s > 0.45 s
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  t.Frames(2);
  s.Play();  // restarts from the start
  // 0.4 s since the second Play but 0.6 s since the first: without the restart the sound would be
  // over by now.
  t.Frames(4);
  EXPECT_TRUE(s.isPlaying());
  // Looping is switched on while the sound plays. The 50 frames that follow are 5 s, more than
  // eleven times the clip's length.
  s.loop = true;
  t.Frames(50);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST(Animations, KeyframesTweenPositionScaleAndColour) {
  cptest::TestEngine t(0.25);
  auto& star = t->CreateObject("star");
  auto& r = star.AddComponent<cp::UIRect>();
  auto& img = star.AddComponent<cp::Image>();
  auto& anim = star.AddComponent<cp::Animation>();
  auto clip = std::make_shared<cp::AnimationClip>();
  cp::AnimationKey a, b;
  a.time = 0;
  a.hasPosition = a.hasScale = a.hasColor = true;
  a.position = {0, -1320};
  a.scale = {0, 0, 0};
  a.color = {1, 1, 1, 0};
  // Copying the first key carries over the three has flags, so both keys drive position, scale and
  // colour.
  b = a;
  b.time = 1;
  b.position = {0, 0};
  b.scale = {1, 1, 1};
  b.color = {1, 1, 1, 1};
  clip->keys = {a, b};
  anim.clip = clip;
  anim.Play();
  // Play puts the first key's pose on the object at once, before a frame has passed.
  EXPECT_FLOAT_EQ(r.anchoredPosition.y, -1320);
  t.Frames(2);
  // Two frames of 0.25 s are half of the one second between the keys: -1320 * 0.5 = -660.
  EXPECT_FLOAT_EQ(r.anchoredPosition.y, -660);
  EXPECT_NEAR(star.transform().localScale().x, 0.5f, 1e-6f);
  // Image colours are held in 0 to 255. Half of full alpha is 127.5, which rounds up to 128.
  EXPECT_EQ(img.color.a, 128);
  // 1.25 s in total runs past the last key: the animation stops by itself and the last key's pose
  // stays.
  t.Frames(3);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_FLOAT_EQ(r.anchoredPosition.y, 0);
}

TEST(InputAxes, DevicesAndVirtualAxesFeedTheSameNames) {
  cp::Input in;
  in.SetBindings(cptest::GameBindings());
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0);
  EXPECT_FLOAT_EQ(in.GetAxis("Yok"), 0);
  in.SetKey(cp::Key::Right, true);
  in.SetKey(cp::Key::W, true);
  in.SetKey(cp::Key::Space, true);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 1);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), 1);
  EXPECT_FLOAT_EQ(in.GetAxis("Fren"), 1);
  in.SetKey(cp::Key::Right, false);
  in.SetKey(cp::Key::A, true);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), -1);
  in.SetKey(cp::Key::A, false);
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0);  // released: back to rest
  auto slider = in.CreateVirtualAxis("Gaz");
  in.RegisterVirtualAxis(slider);
  slider->Update(-0.5f);
  // W has to go up first, or its +1 would be added to the slider's -0.5.
  in.SetKey(cp::Key::W, false);
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), -0.5f);
  in.SetDeviceAxis("Gaz", -0.75f);
  // -0.5 from the virtual axis and -0.75 from the device make -1.25, held to -1.
  EXPECT_FLOAT_EQ(in.GetAxis("Gaz"), -1.f);  // summed, then clamped
}

TEST(InputAxes, RegisteringANameTwiceLetsTheNewestAxisFeedReaders) {
  cp::Input in;
  auto first = in.CreateVirtualAxis("Direksiyon");
  auto second = in.CreateVirtualAxis("Direksiyon");
  in.RegisterVirtualAxis(first);
  first->Update(0.3f);
  in.RegisterVirtualAxis(second);
  // The second axis starts at 0, and the 0.3 left in the first is neither read nor added.
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), 0.f);
  second->Update(-0.2f);
  first->Update(0.9f);  // the old holder still works, but no longer feeds readers
  EXPECT_FLOAT_EQ(in.GetAxis("Direksiyon"), -0.2f);
  EXPECT_FLOAT_EQ(first->value(), 0.9f);
}

TEST(InputAxes, BackKeyCountsOnlyInTheFrameItWentDown) {
  cptest::TestEngine t;
  t->input().SetKey(cp::Key::Escape, true);
  EXPECT_TRUE(t->input().backPressed());
  // The step ends the input frame, which clears the press while the key itself stays down.
  t.Step();
  EXPECT_FALSE(t->input().backPressed());
  t->input().SetKey(cp::Key::Escape, true);  // still held: not a new press
  EXPECT_FALSE(t->input().backPressed());
}

TEST(ApplicationFacility, OpensOnlyWebAddresses) {
  cp::Log log;
  log.SetEcho(false);
  cp::Application app(log, 7);
  std::vector<std::string> opened;
  // The opener is replaced by a recorder, so nothing is launched and any address that gets through
  // can be counted.
  app.SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
  EXPECT_TRUE(app.OpenURL("https://example.com/gizlilik"));
  EXPECT_TRUE(app.OpenURL("HTTP://example.com"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x", "https://a b", "", "xdg-open"})
    EXPECT_FALSE(app.OpenURL(bad)) << bad;
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(log.Contains("refused to open \"file:///etc/passwd\""));
}

TEST(ApplicationFacility, RandomRangeExcludesItsUpperBoundAndRepeatsForASeed) {
  cp::Log log;
  // Both get the same seed and are drawn from in turn, so the numbers agree only if each
  // application keeps a random state of its own.
  cp::Application a(log, 42), b(log, 42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int r = a.RandomRange(1, 10);
    EXPECT_EQ(r, b.RandomRange(1, 10));
    seen.insert(r);
  }
  // With 2000 draws over nine values, a missing one would mean it cannot come up. The upper bound
  // 10 must be absent.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.RandomRange(5, 5), 5);
}

TEST(ApplicationFacility, SystemLanguageFromTheLocale) {
  EXPECT_EQ(cp::Application::LanguageFromLocale("tr_TR.UTF-8"), "turkish");
  EXPECT_EQ(cp::Application::LanguageFromLocale("en_GB.UTF-8"), "english");
  // The "C" locale names no language and falls back to English, as does an empty string. The
  // German case below has no encoding suffix, so that part is optional.
  EXPECT_EQ(cp::Application::LanguageFromLocale("C.UTF-8"), "english");
  EXPECT_EQ(cp::Application::LanguageFromLocale(""), "english");
  EXPECT_EQ(cp::Application::LanguageFromLocale("de_DE"), "german");
}

}  // namespace

namespace {

// Rows stack from the top, hidden rows leave no gap, and the rect fits its rows.
TEST(VerticalStack, HiddenRowsLeaveNoHoleAndTheRectFitsItsRows) {
  cptest::TestEngine t;
  auto& canvas = t->CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  auto& panel = t->CreateObject("Panel", &canvas);
  auto& pr = panel.AddComponent<cp::UIRect>();
  // The height of 100 is a starting value that the stack replaces; the width is left to the panel.
  pr.sizeDelta = cp::Vec2(800.f, 100.f);
  auto& stack = panel.AddComponent<cp::VerticalStack>();
  stack.spacing = 10.f;
  stack.paddingTop = 20.f;
  stack.paddingBottom = 40.f;
  std::vector<cp::SceneObject*> rows;
  for (float h : {100.f, 50.f, 70.f}) {
    auto& o = t->CreateObject("Row", &panel);
    auto& r = o.AddComponent<cp::UIRect>();
    r.sizeDelta = cp::Vec2(600.f, h);
    r.anchoredPosition.x = 30.f;
    stack.rows.push_back(&r);
    rows.push_back(&o);
  }
  // The layout is done as part of a frame, so positions and height are right after a step, not as
  // soon as rows are added or hidden.
  t.Step();
  // Distance from the panel's top edge down to the row's top edge; y grows upwards, so max.y is
  // the top.
  auto top = [&](int i) { return pr.CanvasRect().max.y - rows[static_cast<std::size_t>(i)]->GetComponent<cp::UIRect>()->CanvasRect().max.y; };
  EXPECT_FLOAT_EQ(pr.sizeDelta.y, 20.f + 100.f + 10.f + 50.f + 10.f + 70.f + 40.f);
  EXPECT_FLOAT_EQ(top(0), 20.f);
  // Padding 20, first row 100 and spacing 10 give 130; the second row's 50 and another 10 give
  // 190.
  EXPECT_FLOAT_EQ(top(1), 130.f);
  EXPECT_FLOAT_EQ(top(2), 190.f);
  // The stack sets the rows' heights on the panel but keeps each row's own sideways offset.
  EXPECT_FLOAT_EQ(rows[2]->GetComponent<cp::UIRect>()->CanvasRect().center().x, pr.CanvasRect().center().x + 30.f);
  // An overlay lies exactly over its row and takes no room.
  auto& over = t->CreateObject("Over", &panel);
  auto& ov = over.AddComponent<cp::UIRect>();
  stack.overlays.push_back({&ov, rows[2]->GetComponent<cp::UIRect>()});
  rows[1]->SetActive(false);  // the middle row goes: the last moves up into its place
  t.Step();
  EXPECT_FLOAT_EQ(top(2), 130.f);
  EXPECT_EQ(ov.CanvasRect().min, rows[2]->GetComponent<cp::UIRect>()->CanvasRect().min);
  EXPECT_EQ(ov.CanvasRect().max, rows[2]->GetComponent<cp::UIRect>()->CanvasRect().max);
  // The hidden row takes one spacing with it: 300 - 50 - 10 = 240. The overlay adds nothing.
  EXPECT_FLOAT_EQ(pr.sizeDelta.y, 20.f + 100.f + 10.f + 70.f + 40.f);
}

}  // namespace
