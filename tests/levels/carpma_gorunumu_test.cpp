// How a hit and a failure show: the allowance as three segments with a last-chance
// warning, the flash, shake and sparks of a counted hit, the failure's explanation on
// the result panel, and the camera kept on the car's side of the walls.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/BolumKatalogu.h"
#include "levels/CarpmaEtkisi.h"
#include "levels/HakGostergesi.h"
#include "levels/Hasaralgilayici.h"
#include "levels/BolumKatalogu.h"
#include "levels/KameraSiniri.h"
#include "persistence/KayitAnahtarlari.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"

namespace {

// A level running past its start protection (3.5 s after the start).
struct Surus : cptest::ParkSahnesi {
  Surus() {
    TapLevel(1, 1);
    Run(3.6);
  }
  HakGostergesi& gosterge() { return *obj("Slider_Hp").GetComponent<HakGostergesi>(); }
  CarpmaEtkisi& etki() { return *k().carpma_etkisi; }
  int yesil() {
    int n = 0;
    for (cp::Image* d : gosterge().dilimler) n += d->color == gosterge().renkDolu || d->color == gosterge().renkSon;
    return n;
  }
};

TEST(CarpmaGorunumu, SegmentsFollowTheAllowanceAndTheLastChanceIsTheRulesOwn) {
  Surus s;
  s.Step();
  ASSERT_EQ(s.gosterge().dilimler.size(), 3u);
  EXPECT_EQ(s.gosterge().yananDilim(), 3);
  EXPECT_EQ(s.yesil(), 3);
  EXPECT_FALSE(s.gosterge().sonSansGosteriliyor());
  // Each counted hit puts out one segment; the HP bar keeps its thirds beside them.
  const struct {
    int segments;
    float hp;
    bool lastChance;
  } after[] = {{2, 2.f / 3, false}, {1, 1.f / 3, false}, {0, 0.f, true}};
  for (const auto& a : after) {
    s.Touch(s.Obstacle());
    s.Step();
    EXPECT_EQ(s.gosterge().yananDilim(), a.segments);
    EXPECT_NEAR(s.k().Slider_Hp->value(), a.hp, 1e-5f);
    EXPECT_EQ(s.gosterge().sonSansGosteriliyor(), a.lastChance);
    // The segment just lost flashes white first, then fades to the spent colour.
    cp::Image* lost = s.gosterge().dilimler[static_cast<std::size_t>(a.segments)];
    EXPECT_GT(lost->color.a, s.gosterge().renkBos.a);
    s.Run(1.6);
    EXPECT_EQ(lost->color, s.gosterge().renkBos);
    EXPECT_EQ(s.yesil(), a.segments);
  }
  // The one segment left is drawn in the warning colour.
  EXPECT_EQ(s.label("son_sans"), "SON ŞANS!");
  // The next counted hit fails the level: no segment comes back, the warning stays.
  s.Touch(s.Obstacle());
  s.Step();
  EXPECT_EQ(s.gosterge().yananDilim(), 0);
  EXPECT_TRUE(s.gosterge().sonSansGosteriliyor());
}

TEST(CarpmaGorunumu, OneSegmentLeftIsDrawnInTheWarningColour) {
  Surus s;
  for (int i = 0; i < 2; ++i) {
    s.Touch(s.Obstacle());
    s.Run(1.6);
  }
  EXPECT_EQ(s.gosterge().dilimler[0]->color, s.gosterge().renkSon);
}

TEST(CarpmaGorunumu, AHitFlashesShakesAndThrowsSparksThatAllGoOut) {
  Surus s;
  s.Step();
  EXPECT_EQ(s.etki().vinyetOpakligi(), 0.f);
  EXPECT_EQ(s.etki().ucanKivilcim(), 0);
  cp::Camera* cam = s.engine().MainCamera();
  s.Touch(s.Obstacle());
  s.Step();
  EXPECT_GT(s.etki().vinyetOpakligi(), 0.5f);
  EXPECT_GT(s.etki().ucanKivilcim(), 5);
  EXPECT_GT(glm::length(s.etki().sarsinti()), 0.02f);
  EXPECT_GT(glm::length(cam->viewOffset - cp::Vec3(0.f, 0.f, cam->viewOffset.z)), 0.f);  // the view shakes
  // The sparks start at the contact, on the car's side that touched.
  cp::Vec3 nokta = s.detector().sonTemasNoktasi;
  cp::Bounds araba = s.k().oyuncucol->WorldBounds();
  EXPECT_TRUE(nokta.x >= araba.min.x - 1e-3f && nokta.x <= araba.max.x + 1e-3f && nokta.z >= araba.min.z - 1e-3f &&
              nokta.z <= araba.max.z + 1e-3f);
  s.Run(0.2);
  float yarida = s.etki().vinyetOpakligi();
  EXPECT_GT(yarida, 0.f);
  EXPECT_LT(yarida, 0.5f);
  s.Run(1.0);
  EXPECT_EQ(s.etki().vinyetOpakligi(), 0.f);
  EXPECT_EQ(s.etki().ucanKivilcim(), 0);
  EXPECT_EQ(s.engine().Find("kivilcim"), nullptr);
  EXPECT_EQ(s.etki().sarsinti(), cp::Vec3(0.f));
  EXPECT_EQ(cam->viewRoll, 0.f);
}

TEST(CarpmaGorunumu, TheFailingHitHitsHarderAndThePanelSaysWhy) {
  Surus s;
  for (int i = 0; i < 3; ++i) {
    s.Touch(s.Obstacle());
    s.Run(1.6);
  }
  s.Touch(s.Obstacle());
  s.Step();
  EXPECT_GT(s.etki().ucanKivilcim(), 14);  // more sparks than an ordinary hit
  s.Run(2.1);
  ASSERT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_TRUE(s.k().arayuz_basarisizlik->activeSelf());
  EXPECT_FALSE(s.k().arayuz_basari->activeSelf());
  EXPECT_EQ(s.label("basarisizlik_baslik"), "Çarpma hakkın bitti!");
  EXPECT_NE(s.label("basarisizlik_nedeni").find("dördüncü"), std::string::npos);
  // A park after the failure (detection stays armed) is a win: the reason goes away.
  s.PutCarInBay();
  s.Run(2.2);
  EXPECT_FALSE(s.k().arayuz_basarisizlik->activeSelf());
  EXPECT_TRUE(s.k().arayuz_basari->activeSelf());
}

TEST(CarpmaGorunumu, AWinShowsTheRewardAndNoFailureAndAReplayStartsClean) {
  Surus s;
  s.PutCarInBay();
  s.Run(2.2);
  EXPECT_TRUE(s.k().arayuz_basari->activeSelf());
  EXPECT_FALSE(s.k().arayuz_basarisizlik->activeSelf());
  ASSERT_TRUE(s.element(9)->GetComponent<cp::Button>()->interactable);
  s.engine().ui().PressButton("B_sonraki");
  EXPECT_FALSE(s.k().arayuz_basari->activeSelf());
  EXPECT_FALSE(s.k().arayuz_basarisizlik->activeSelf());
}

// The view from every level's start, and a second later, lies inside the lot: never
// behind or inside a boundary wall.
TEST(CarpmaGorunumu, TheViewStaysInsideTheLotAtEveryLevelsStart) {
  const BolumKatalogu katalog = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  ASSERT_TRUE(katalog.hatalar().empty()) << katalog.hatalar().front();
  for (const kayit::BolumNo& n : katalog.Bolumler()) {
    const int g = n.gorev, b = n.bolum;
    SCOPED_TRACE("mission " + std::to_string(g) + " level " + std::to_string(b));
    cptest::ParkSahnesi s(g);
    s.k().GorevKutusuDinleyici(g, b, katalog.SonrakiVar(g, b));  // what the level's box calls
    for (double t : {1.6, 1.0}) {
      s.Run(t);
      cp::Vec3 goz = s.k().sceneObject().GetComponent<KameraSiniri>()->gorusNoktasi();
      for (cp::SceneObject* sinir : s.engine().FindAllWithTag("bolumsiniri")) {
        cp::Bounds k = sinir->GetComponent<cp::Collider>()->WorldBounds();
        EXPECT_FALSE(goz.x > k.min.x && goz.x < k.max.x && goz.z > k.min.z && goz.z < k.max.z)
            << "the view is inside " << sinir->name();
      }
      // Inside the walls: within the box the lot's walls enclose.
      cp::Bounds lot{cp::Vec3(1e9f), cp::Vec3(-1e9f)};
      for (cp::SceneObject* sinir : s.engine().FindAllWithTag("bolumsiniri")) {
        cp::Bounds k = sinir->GetComponent<cp::Collider>()->WorldBounds();
        lot.min = glm::min(lot.min, k.min);
        lot.max = glm::max(lot.max, k.max);
      }
      EXPECT_TRUE(goz.x > lot.min.x && goz.x < lot.max.x && goz.z > lot.min.z && goz.z < lot.max.z)
          << "the view at " << goz.x << "," << goz.z << " is outside the lot";
    }
  }
}

// The goal in sight from every level's start: the bay's middle and the guide ring over
// it are drawn inside the window and below the top bar, with the car still in view, on
// a wide phone and on a 4:3 tablet; and the turn that does it is a framing of the drawn
// view, so the camera's own pose is the chase camera's.
TEST(CarpmaGorunumu, TheBayAndTheGuideShowBelowTheTopBarAtEveryLevelsStart) {
  const BolumKatalogu katalog = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  const cp::Vec2 pencereler[] = {{2340.f, 1080.f}, {2048.f, 1536.f}};
  int egik = 0;
  for (const cp::Vec2 pencere : pencereler)
    for (int g : {1, 2})
      for (int b = 1; b <= katalog.BolumSayisi(g); ++b) {
        SCOPED_TRACE("mission " + std::to_string(g) + " level " + std::to_string(b) + " in " +
                     std::to_string(static_cast<int>(pencere.x)) + "x" + std::to_string(static_cast<int>(pencere.y)));
        cptest::ParkSahnesi s(g);
        s.engine().ui().SetScreenSize(pencere);
        s.k().GorevKutusuDinleyici(g, b, katalog.SonrakiVar(g, b));
        s.Run(1.8);  // the cover has lifted
        auto& sinir = *s.k().sceneObject().GetComponent<KameraSiniri>();
        const std::vector<cp::Vec3> hedefler = sinir.HedefNoktalari();
        ASSERT_EQ(hedefler.size(), 3u);  // the bay, its ring's middle and top
        // A bay behind the car (a level that starts with a reverse) is the guide arrow's
        // to point at: the chase camera looks along the car.
        const cp::Transform& araba = s.car().transform();
        if (glm::dot(hedefler[0] - araba.position(), araba.rotation() * cp::kForward) < 0.f) continue;
        for (const cp::Vec3& p : hedefler) {
          auto e = sinir.EkranKonumu(p);
          ASSERT_TRUE(e.has_value()) << "the goal is behind the camera";
          EXPECT_LT(e->y, sinir.UstSinir()) << "under the top bar";
          EXPECT_GT(e->y, -1.f);
          EXPECT_LT(std::fabs(e->x), 1.f) << "off the side";
        }
        auto a = sinir.EkranKonumu(s.car().transform().position());
        ASSERT_TRUE(a.has_value());
        EXPECT_GT(a->y, -1.f);
        EXPECT_LT(std::fabs(a->x), 1.f);
        const auto* cam = s.k().sceneObject().GetComponent<cp::Camera>();
        EXPECT_EQ(cam->viewPitch, sinir.egim());
        EXPECT_EQ(cam->viewYaw, sinir.donus());
        egik += sinir.egim() > 1.f;
      }
  EXPECT_GT(egik, 0) << "no level start needed the view turned: the test shows nothing";
}

// A car that stands asks the framing the same every frame; what changes around it still
// tilts the view: the window's shape, and the bay moved up.
TEST(CarpmaGorunumu, TheViewOfAStandingCarFollowsTheWindowAndTheBay) {
  Surus s;
  auto& sinir = *s.k().sceneObject().GetComponent<KameraSiniri>();
  auto egim = [&](cp::Vec2 pencere) {
    s.engine().ui().SetScreenSize(pencere);
    s.Run(1.5);
    return sinir.egim();
  };
  const float genis = egim(cp::Vec2(2340.f, 1080.f));
  EXPECT_GT(genis, 5.f) << "the first level's start needs no tilt: the test shows nothing";
  s.Run(0.5);
  EXPECT_EQ(sinir.egim(), genis);
  // The 4:3 window shows more above the car: less tilt, and the wide one's again after it.
  const float tablet = egim(cp::Vec2(2048.f, 1536.f));
  EXPECT_LT(tablet, genis - 1.f);
  EXPECT_NEAR(egim(cp::Vec2(2340.f, 1080.f)), genis, 0.01f);
  // A bay higher up asks for more tilt, each metre more.
  cp::Transform& bay = s.k().deneme.yer.park->transform();
  const cp::Vec3 yer = bay.position();
  float once = genis;
  for (float yukari : {1.f, 2.f}) {
    bay.SetPosition(yer + cp::Vec3(0.f, yukari, 0.f));
    s.Run(1.5);
    EXPECT_GT(sinir.egim(), once + 1.f) << yukari << " m up";
    once = sinir.egim();
  }
}

// The hit's caption hangs under the top bar while it shows: the bay and the guide ring
// are drawn below it then too, on every window shape.
TEST(CarpmaGorunumu, TheGoalShowsBelowTheHitsCaption) {
  for (cp::Vec2 pencere : {cp::Vec2(2340.f, 1080.f), cp::Vec2(1920.f, 1080.f), cp::Vec2(2048.f, 1536.f)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(pencere.x)) + "x" + std::to_string(static_cast<int>(pencere.y)));
    Surus s;
    s.engine().ui().SetScreenSize(pencere);
    s.Run(0.5);
    // A contact as the engine tells it: the point first, then the contact.
    cp::SceneObject& engel = s.Obstacle();
    for (auto& c : s.car().components()) c->OnContactAt(engel, engel.transform().position());
    s.Touch(engel);
    s.Run(0.3);
    cp::SceneObject& yazi = s.obj("carpma_yazi");
    ASSERT_TRUE(yazi.activeInHierarchy());
    auto& sinir = *s.k().sceneObject().GetComponent<KameraSiniri>();
    const float boy = s.engine().ui().CanvasSize(cp::Vec2(1920.f, 1080.f)).y;
    const float alt = 2.f * yazi.GetComponent<cp::UIRect>()->CanvasRect().min.y / boy - 1.f;
    for (cp::Vec3 p : sinir.HedefNoktalari()) {
      auto e = sinir.EkranKonumu(p);
      ASSERT_TRUE(e.has_value());
      EXPECT_LT(e->y, alt);
      EXPECT_LT(std::fabs(e->x), 1.f);
    }
  }
}

}  // namespace
