// The keyboard's and the gamepad's focus: where it starts, where each move takes it, what
// it does to each kind of widget, that it stays inside a panel over a screen and that a
// tap hides it again.
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/ui.h"
#include "support/test_engine.h"

namespace {

using Yon = cp::UiSystem::FocusMove;

// A canvas with widgets on it, each a 200 x 100 rect centred where asked (canvas units
// from the bottom left of the 1920 x 1080 canvas).
struct Ekran {
  cptest::TestEngine t;
  cp::SceneObject* canvas = nullptr;
  Ekran() {
    canvas = &t->CreateObject("canvas");
    canvas->AddComponent<cp::Canvas>();
  }
  template <class W>
  W& Ekle(const std::string& ad, cp::Vec2 merkez, cp::SceneObject* ust = nullptr, cp::Vec2 boyut = cp::Vec2(200.f, 100.f)) {
    cp::SceneObject& o = t->CreateObject(ad, ust ? ust : canvas);
    auto& r = o.AddComponent<cp::UIRect>();
    r.anchorMin = r.anchorMax = cp::Vec2(0.f);
    r.anchoredPosition = merkez;
    r.sizeDelta = boyut;
    o.AddComponent<cp::Image>();
    return o.AddComponent<W>();
  }
  std::string Odak() {
    cp::Selectable* s = t->ui().Focused();
    return s ? s->sceneObject().name() : "";
  }
};

TEST(Odak, StartsTopLeftOrOnTheWidgetThatAsksAndMovesToTheNearestThatWay) {
  Ekran e;
  // A grid: a b c on top, d e f below; g far down on the right.
  e.Ekle<cp::Button>("a", {400, 800});
  e.Ekle<cp::Button>("b", {800, 800});
  e.Ekle<cp::Button>("c", {1200, 800});
  e.Ekle<cp::Button>("d", {400, 600});
  e.Ekle<cp::Button>("e", {800, 600});
  e.Ekle<cp::Button>("f", {1200, 600});
  e.Ekle<cp::Button>("g", {1500, 200});
  auto& ui = e.t->ui();
  ui.SetFocusEnabled(true);
  EXPECT_FALSE(ui.focusShown()) << "no key used yet";
  ui.MoveFocus(Yon::Right);  // the first key only shows the focus
  EXPECT_TRUE(ui.focusShown());
  EXPECT_EQ(e.Odak(), "a");
  struct Adim {
    Yon yon;
    const char* varis;
  } adimlar[] = {{Yon::Right, "b"}, {Yon::Down, "e"}, {Yon::Right, "f"},
                 {Yon::Right, "g"},  // further right, though lower
                 {Yon::Right, "g"}, {Yon::Down, "g"},  // nothing further that way
                 {Yon::Up, "f"},    {Yon::Left, "e"}, {Yon::Up, "b"}, {Yon::Up, "b"}};
  for (const Adim& a : adimlar) {
    ui.MoveFocus(a.yon);
    EXPECT_EQ(e.Odak(), a.varis);
  }
  ui.FocusNext();
  EXPECT_EQ(e.Odak(), "c");
  for (int i = 0; i < 5; ++i) ui.FocusNext();
  EXPECT_EQ(e.Odak(), "a") << "Tab wraps after the last";

  // A tap hides it; the next key shows it where it was.
  ui.PointerDown({1500, 200});
  ui.PointerUp({1500, 200});
  EXPECT_FALSE(ui.focusShown());
  ui.MoveFocus(Yon::Down);
  EXPECT_TRUE(ui.focusShown());
  EXPECT_EQ(e.Odak(), "a");
  // A screen that is not worked by the keys shows none.
  ui.SetFocusEnabled(false);
  EXPECT_FALSE(ui.focusShown());
}

// A widget in line wins over a nearer one off the line (a menu's far tile beside the one
// focused, not the button row under it).
TEST(Odak, AWidgetInLineWinsOverANearerOneOffTheLine) {
  Ekran e;
  e.Ekle<cp::Button>("sol", {400, 600}, nullptr, cp::Vec2(300.f, 300.f));
  e.Ekle<cp::Button>("alt", {700, 300});
  e.Ekle<cp::Button>("sag", {1500, 600}, nullptr, cp::Vec2(300.f, 300.f));
  auto& ui = e.t->ui();
  ui.SetFocusEnabled(true);
  ui.MoveFocus(Yon::Right);
  ASSERT_EQ(e.Odak(), "sol");
  ui.MoveFocus(Yon::Right);
  EXPECT_EQ(e.Odak(), "sag");
  ui.MoveFocus(Yon::Left);
  ui.MoveFocus(Yon::Down);
  EXPECT_EQ(e.Odak(), "alt") << "nothing in line below: the nearest that way";
}

TEST(Odak, APanelOverTheScreenKeepsTheFocusAndItsCancelButtonAnswersTheBackKey) {
  Ekran e;
  auto& alt = e.Ekle<cp::Button>("alttaki", {300, 900});
  alt.cancel = true;
  e.Ekle<cp::Button>("kapali", {1700, 100}).SetInteractable(false);
  auto& ui = e.t->ui();
  ui.SetFocusEnabled(true);
  ui.MoveFocus(Yon::Down);
  EXPECT_EQ(e.Odak(), "alttaki") << "a disabled button takes no focus";
  int alttaki = 0, hayir = 0, evet = 0;
  alt.AddListener([&] { ++alttaki; });
  EXPECT_TRUE(ui.Back());
  EXPECT_EQ(alttaki, 1);

  // The panel: a full-screen cover that swallows taps (a bare selectable, no stop for the
  // focus), with two buttons; "no" asks for the focus and is the way back.
  cp::SceneObject& panel = e.t->CreateObject("panel", e.canvas);
  auto& pr = panel.AddComponent<cp::UIRect>();
  pr.anchorMin = cp::Vec2(0.f);
  pr.anchorMax = cp::Vec2(1.f);
  pr.sizeDelta = cp::Vec2(0.f);
  panel.AddComponent<cp::Image>();
  panel.AddComponent<cp::Selectable>();
  auto& ev = e.Ekle<cp::Button>("evet", {700, 500}, &panel);
  auto& ha = e.Ekle<cp::Button>("hayir", {1200, 500}, &panel);
  ha.cancel = ha.preferFocus = true;
  ev.AddListener([&] { ++evet; });
  ha.AddListener([&] { ++hayir; });
  EXPECT_EQ(e.Odak(), "hayir") << "the covered button gave way";
  ui.MoveFocus(Yon::Up);
  EXPECT_EQ(e.Odak(), "hayir") << "nothing above inside the panel";
  ui.MoveFocus(Yon::Left);
  EXPECT_EQ(e.Odak(), "evet");
  EXPECT_TRUE(ui.ActivateFocused());
  EXPECT_TRUE(ui.Back());
  EXPECT_EQ(evet, 1);
  EXPECT_EQ(hayir, 1);
  EXPECT_EQ(alttaki, 1) << "the back key pressed the panel's way back, not the one under it";
  panel.SetActive(false);
  EXPECT_EQ(e.Odak(), "alttaki");
}

TEST(Odak, EachKindOfWidgetIsUsedAsATapWouldUseIt) {
  Ekran e;
  auto& anahtar = e.Ekle<cp::Toggle>("anahtar", {400, 900});
  auto& kaydirici = e.Ekle<cp::Slider>("kaydirici", {400, 700});
  kaydirici.minValue = 0.5f;
  kaydirici.maxValue = 2.f;
  kaydirici.SetValueWithoutNotify(1.f);
  auto& secici = e.Ekle<cp::Dropdown>("secici", {400, 500});
  secici.options = {{"bir"}, {"iki"}, {"üç"}};
  int secilen = -1;
  secici.onValueChanged.push_back([&](int v) { secilen = v; });
  auto& ui = e.t->ui();
  ui.SetFocusEnabled(true);
  EXPECT_FALSE(ui.ActivateFocused()) << "the first key only shows the focus";
  EXPECT_FALSE(anahtar.isOn());
  EXPECT_TRUE(ui.ActivateFocused());
  EXPECT_TRUE(anahtar.isOn());

  ui.MoveFocus(Yon::Down);
  EXPECT_EQ(e.Odak(), "kaydirici");
  ui.MoveFocus(Yon::Right);  // a slider takes left and right as its value
  EXPECT_FLOAT_EQ(kaydirici.value(), 1.075f);
  ui.MoveFocus(Yon::Left);
  ui.MoveFocus(Yon::Left);
  EXPECT_FLOAT_EQ(kaydirici.value(), 0.925f);

  ui.MoveFocus(Yon::Down);
  EXPECT_EQ(e.Odak(), "secici");
  EXPECT_TRUE(ui.ActivateFocused());
  EXPECT_TRUE(secici.expanded);
  ui.MoveFocus(Yon::Down);  // an open list takes up and down as its option
  ui.MoveFocus(Yon::Down);
  ui.MoveFocus(Yon::Down);
  EXPECT_EQ(secici.highlighted, 2);
  EXPECT_EQ(e.Odak(), "secici");
  EXPECT_TRUE(ui.Back()) << "the back key closes the list";
  EXPECT_FALSE(secici.expanded);
  EXPECT_EQ(secilen, -1);
  ui.ActivateFocused();
  ui.MoveFocus(Yon::Down);
  ui.ActivateFocused();
  EXPECT_FALSE(secici.expanded);
  EXPECT_EQ(secilen, 1);
}

TEST(Odak, TheFocusTheScreenChoseGivesWayToAWidgetThatAsksOnceItIsReady) {
  Ekran e;
  e.Ekle<cp::Button>("tekrar", {400, 500});
  auto& sonraki = e.Ekle<cp::Button>("sonraki", {1200, 500});
  sonraki.preferFocus = true;
  sonraki.SetInteractable(false);
  auto& ui = e.t->ui();
  ui.SetFocusEnabled(true);
  ui.FocusNext();
  ui.Focus(nullptr);
  EXPECT_EQ(e.Odak(), "tekrar");
  sonraki.SetInteractable(true);
  EXPECT_EQ(e.Odak(), "sonraki");
  // One the player moved to stays.
  ui.MoveFocus(Yon::Left);
  EXPECT_EQ(e.Odak(), "tekrar");
  EXPECT_EQ(e.Odak(), "tekrar");
}

}  // namespace

namespace {

// A scene that nothing works from the keys (a driving screen) shows no focus, whatever
// the scene before it did.
TEST(Odak, ANewSceneShowsNoFocusUntilSomethingThereWorksIt) {
  cptest::TestEngine t;
  auto sahne = [](cp::Engine& e) { cptest::ButtonOnCanvas(e, "dugme"); };
  t->RegisterScene("menu", sahne);
  t->RegisterScene("surus", sahne);
  t->LoadSceneNow("menu");
  t->ui().SetFocusEnabled(true);
  t->ui().MoveFocus(cp::UiSystem::FocusMove::Down);
  ASSERT_TRUE(t->ui().focusShown());
  t->LoadSceneNow("surus");
  EXPECT_FALSE(t->ui().focusShown());
  t->ui().SetFocusEnabled(true);
  EXPECT_TRUE(t->ui().focusShown()) << "the keys' mode lasts; only the scene's consent is new";
  ASSERT_NE(t->ui().Focused(), nullptr);
  EXPECT_EQ(t->ui().Focused()->sceneObject().name(), "dugme");
}

}  // namespace
