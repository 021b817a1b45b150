// The result panel's layout: rows close up around what is hidden, the flying stars are
// drawn over the buttons, and the panel hides what lies behind it.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/park_sahnesi.h"

namespace {

struct Kazanma : cptest::ParkSahnesi {
  explicit Kazanma(bool video) {
    ad().loaded = video;
    TapLevel(1, 1);
    Run(2.0);
    PutCarInBay();
    Run(3.0);  // the 2 s wait, then the panel's animations
  }
  cp::Rect2 rect(const std::string& ad) { return obj(ad).GetComponent<cp::UIRect>()->CanvasRect(); }
};

TEST(SonucPaneli, RowsCloseUpAroundWhatIsHidden) {
  for (bool video : {true, false}) {
    SCOPED_TRACE(video ? "offer shown" : "no offer");
    Kazanma s(video);
    ASSERT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
    ASSERT_EQ(s.element(8)->activeSelf(), video);
    const float ara = 24.f;
    cp::Rect2 basari = s.rect("basari_satiri"), cikis = s.rect("cikis_satiri");
    if (video) {
      cp::Rect2 teklif = s.rect("cift_odul");
      EXPECT_NEAR(basari.min.y - teklif.max.y, ara, 0.5f);
      EXPECT_NEAR(teklif.min.y - cikis.max.y, ara, 0.5f);
    } else {
      EXPECT_NEAR(basari.min.y - cikis.max.y, ara, 0.5f);  // no hole where the offer was
    }
    // The panel ends a padding below the buttons, whatever is shown.
    EXPECT_NEAR(cikis.min.y - s.rect("sonuc_paneli").min.y, 40.f, 0.5f);
  }
}

TEST(SonucPaneli, FlyingStarsPassInFrontOfTheButtonsAndThePanelIsOpaque) {
  Kazanma s(true);
  cp::SceneObject& panel = s.obj("sonuc_paneli");
  const auto& cocuklar = panel.children();
  auto sira = [&](const std::string& ad) {
    return std::find_if(cocuklar.begin(), cocuklar.end(), [&](cp::SceneObject* c) { return c->name() == ad; }) -
           cocuklar.begin();
  };
  // Children are drawn in order: the flyers after the buttons and the offer.
  EXPECT_GT(sira("ucan_yildizlar"), sira("cikis_satiri"));
  EXPECT_GT(sira("ucan_yildizlar"), sira("cift_odul"));
  // The stars land on their slots.
  for (int i = 1; i <= 3; ++i) {
    cp::Rect2 yildiz = s.obj("yildiz" + std::to_string(i)).GetComponent<cp::UIRect>()->CanvasRect();
    cp::Rect2 yuva = s.obj("yildiz_yuva" + std::to_string(i)).GetComponent<cp::UIRect>()->CanvasRect();
    EXPECT_NEAR(yildiz.center().x, yuva.center().x, 0.5f) << i;
    EXPECT_NEAR(yildiz.center().y, yuva.center().y, 0.5f) << i;
  }
  EXPECT_EQ(panel.GetComponent<cp::Image>()->color.a, 255);
}

// Opaque in every frame, also while it pops in: its texts never stand on a see-through
// plate over the lot.
TEST(SonucPaneli, OpaqueWhileItOpens) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  s.Run(2.0);
  s.PutCarInBay();
  int kare = 0;
  while (!s.obj("arayuz_oyunsonu").activeInHierarchy() && kare++ < 600) s.Step();
  ASSERT_TRUE(s.obj("arayuz_oyunsonu").activeInHierarchy());
  const cp::Image& panel = *s.obj("sonuc_paneli").GetComponent<cp::Image>();
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(panel.color.a, 255) << "frame " << i << " of the opening";
    s.Step();
  }
}

}  // namespace
