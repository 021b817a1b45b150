// The widget builder: a definition that names only a widget's name and its job gives a
// widget with the game's look that works; every other field changes only what it says.
#include <gtest/gtest.h>

#include <string>

#include "boot/DilToText.h"
#include "platform/ui.h"
#include "scenes/arayuz.h"
#include "support/test_engine.h"

namespace {

// Each test starts from a fresh Ekran: a test engine with one Canvas object, under which the
// arayuz functions build their widgets from a definition. The tests read the built components
// back, press widgets through the engine's UI, or compare rects in canvas units. Nothing is drawn,
// so a widget is judged by its fields, its rect and the effect of its callback.
struct Ekran {
  cptest::TestEngine te;
  cp::SceneObject* canvas;
  Ekran() {
    canvas = &te->CreateObject("Canvas");
    canvas->AddComponent<cp::Canvas>();
  }
  // The object must carry a UIRect, since the result of GetComponent is used directly.
  cp::Rect2 Rect(const cp::SceneObject& o) { return o.GetComponent<cp::UIRect>()->CanvasRect(); }
};

TEST(Arayuz, ButtonFromANameAndATapIsAWorkingRoundedButton) {
  Ekran s;
  int tik = 0;
  cp::Button& b = arayuz::Dugme(s.te.engine(), s.canvas, {.ad = "B_dene", .tik = [&tik] { ++tik; }});
  cp::SceneObject& o = b.sceneObject();
  auto* img = o.GetComponent<cp::Image>();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->sprite, "rounded");
  EXPECT_TRUE(b.interactable);
  EXPECT_TRUE(o.children().empty()) << "no caption without a text or a key";
  EXPECT_TRUE(s.te->ui().PressButton("B_dene"));
  EXPECT_EQ(tik, 1);
  // A tap at its centre reaches it too.
  cp::Vec2 c = s.Rect(o).center();
  // Down and up at one point count as a single tap: the counter goes from 1 to 2, so the callback
  // must not run on both halves.
  s.te->ui().PointerDown(c);
  s.te->ui().PointerUp(c);
  EXPECT_EQ(tik, 2);
}

TEST(Arayuz, ButtonCaptionFollowsItsDefinition) {
  Ekran s;
  const arayuz::Yerlesim yer = arayuz::Orta(cp::Vec2(100.f, 50.f), cp::Vec2(300.f, 120.f));
  struct Durum {
    const char* ad;
    arayuz::DugmeTanimi tanim;
    const char* yaziAdi;
    float genislik;  // of the caption's rect
  };
  // Both buttons are 300 wide. The row without an inset expects the full 300; yaziKenari = 12 is
  // taken off both sides, so 300 - 2 * 12 = 276.
  const Durum durumlar[] = {
      {"key", {.ad = "a", .yer = yer, .dilAnahtari = "park_devam"}, "Text", 300.f},
      {"fixed text, own child name and inset",
       {.ad = "b", .yer = yer, .metin = "<", .yaziAdi = "Yazi", .punto = 34.f, .yaziKenari = 12.f},
       "Yazi",
       276.f},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    cp::Button& b = arayuz::Dugme(s.te.engine(), s.canvas, d.tanim);
    cp::SceneObject* yazi = b.sceneObject().FindChild(d.yaziAdi);
    ASSERT_NE(yazi, nullptr);
    auto* t = yazi->GetComponent<cp::Text>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontSize, d.tanim.punto);
    EXPECT_TRUE(t->bold);
    // No step runs between building and this check, so the row with a key must also still hold the
    // definition's own metin.
    EXPECT_EQ(t->text, d.tanim.metin);
    auto* dil = yazi->GetComponent<DilToText>();
    // The translating component has to be there exactly when a key is given; on fixed text it must
    // be absent.
    EXPECT_EQ(dil != nullptr, !d.tanim.dilAnahtari.empty());
    if (dil) {
      EXPECT_EQ(dil->Anahtar, d.tanim.dilAnahtari);
    }
    cp::Rect2 r = s.Rect(*yazi), dis = s.Rect(b.sceneObject());
    // The inset narrows the caption only in width and evenly on both sides: the height and the
    // horizontal centre stay those of the button.
    EXPECT_FLOAT_EQ(r.size().x, d.genislik);
    EXPECT_FLOAT_EQ(r.size().y, dis.size().y);
    EXPECT_FLOAT_EQ(r.center().x, dis.center().x);
  }
}

TEST(Arayuz, ButtonThatIsNotInteractableIgnoresTaps) {
  Ekran s;
  int tik = 0;
  arayuz::Dugme(s.te.engine(), s.canvas, {.ad = "B_kapali", .etkilesimli = false, .tik = [&tik] { ++tik; }});
  EXPECT_FALSE(s.te->ui().PressButton("B_kapali"));
  EXPECT_EQ(tik, 0);
}

// Pinned at a corner or an edge, a rect keeps its offset from that very point of the
// screen whatever the screen's shape.
TEST(Arayuz, KoseKeepsTheOffsetFromItsPointOnEveryShape) {
  struct Durum {
    cp::Vec2 nokta, konum;
    cp::Vec2 sabit, kat;  // expected lower-left corner: sabit + kat * (canvas size)
  };
  const cp::Vec2 boyut(200.f, 100.f);
  // The rect's own point at fraction nokta lies konum away from the same point of the canvas. So
  // sabit is konum - nokta * boyut and kat equals nokta: for the lower right corner, x is -40 - 1
  // * 200 = -240 plus one canvas width.
  const Durum durumlar[] = {
      {{0.f, 0.f}, {40.f, 60.f}, {40.f, 60.f}, {0.f, 0.f}},
      {{1.f, 0.f}, {-40.f, 60.f}, {-240.f, 60.f}, {1.f, 0.f}},
      {{0.f, 1.f}, {40.f, -60.f}, {40.f, -160.f}, {0.f, 1.f}},
      {{1.f, 1.f}, {-40.f, -60.f}, {-240.f, -160.f}, {1.f, 1.f}},
      {{1.f, 0.5f}, {-40.f, 0.f}, {-240.f, -50.f}, {1.f, 0.5f}},
  };
  for (cp::Vec2 pencere : {cp::Vec2(1440.f, 1080.f), cp::Vec2(1920.f, 1080.f), cp::Vec2(2340.f, 1080.f)}) {
    SCOPED_TRACE(pencere.x);
    Ekran s;
    // The size is set before the canvas is measured and the rects are read, as both depend on it.
    // The 4:3 window gives a 1920 x 1440 canvas, so the lower right rect starts at x = 1920 - 240
    // = 1680.
    s.te->ui().SetScreenSize(pencere);
    const cp::Vec2 tuval = s.te->ui().CanvasSize(cp::Vec2(1920.f, 1080.f));
    for (const Durum& d : durumlar) {
      cp::SceneObject& o = arayuz::Nesne(s.te.engine(), s.canvas, {"o", arayuz::Kose(d.nokta, d.konum, boyut)});
      cp::Rect2 r = s.Rect(o);
      EXPECT_NEAR(r.min.x, d.sabit.x + d.kat.x * tuval.x, 0.01f);
      EXPECT_NEAR(r.min.y, d.sabit.y + d.kat.y * tuval.y, 0.01f);
      EXPECT_NEAR(r.size().x, boyut.x, 0.01f);
    }
  }
}

TEST(Arayuz, LooksAreDataOfTheDefinition) {
  Ekran s;
  auto& img = arayuz::Resim(s.te.engine(), s.canvas,
                            {"panel", arayuz::TamEkran(), {cp::Color32{1, 2, 3, 4}, "rounded", 18.f}});
  EXPECT_EQ(img.color, (cp::Color32{1, 2, 3, 4}));
  EXPECT_EQ(img.cornerRadius, 18.f);
  EXPECT_FALSE(img.raycastTarget);
  // A label gets a plate only when it asks for one.
  auto& duz = arayuz::Yazi(s.te.engine(), s.canvas, {.ad = "duz", .metin = "a"});
  EXPECT_EQ(duz.sceneObject().GetComponent<cp::Image>(), nullptr);
  auto& plakali = arayuz::Yazi(s.te.engine(), s.canvas,
                               {.ad = "plakali", .metin = "b", .plaka = {cp::Color32{10, 14, 26, 170}, "rounded"}});
  ASSERT_NE(plakali.sceneObject().GetComponent<cp::Image>(), nullptr);
  EXPECT_EQ(plakali.sceneObject().GetComponent<cp::Image>()->color, (cp::Color32{10, 14, 26, 170}));
  // A status bar is read-only and starts at its value.
  cp::Slider& bar = arayuz::DurumCubugu(s.te.engine(), s.canvas, {.ad = "bar", .ust = 14.4f, .deger = 3.f});
  EXPECT_FALSE(bar.interactable);
  EXPECT_FALSE(bar.showHandle);
  // The range and the value are kept in the bar's own units, not scaled to 0..1, so 14.4 and 3
  // come back exactly.
  EXPECT_EQ(bar.maxValue, 14.4f);
  EXPECT_EQ(bar.value(), 3.f);
}

}  // namespace
