// The rewarded video that doubles a won level's reward.
#include <gtest/gtest.h>

#include <limits>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "support/park_sahnesi.h"

namespace {

// Mission 1 level 4 won for the first time, no collision, clock 23.5 s: a reward of 174.
struct Kazanilmis : cptest::ParkSahnesi {
  explicit Kazanilmis(bool videoReady = true) {
    ad().loaded = videoReady;
    Myprefs::SetInt(kayit::BolumDurumu(1, 5), kayit::kDurumKilitli);
    Myprefs::SetInt(kayit::kKupa, 500);
    k().GorevNo = 1;
    k().BolumNo = 4;
    k().hasarsayaci = 0;
    k().zaman = 23.5f;
    k().OdulVer();
    k().arayuz_oyunsonu->SetActive(true);  // the result panel is up
  }
  cp::SceneObject& cift() { return *element(8); }
};

TEST(CiftOdul, PayoutShowsDoubleAndCreditsThreeTimesInAll) {
  Kazanilmis s;
  ASSERT_EQ(s.k().hamodul, 174);
  ASSERT_EQ(Myprefs::GetInt(kayit::kKupa), 674);
  ASSERT_TRUE(s.cift().activeSelf());  // shown because a video is loaded
  s.engine().ui().PressButton("Button");
  EXPECT_FALSE(s.cift().activeSelf());  // hidden as the video starts
  EXPECT_EQ(Myprefs::GetInt(kayit::kReklamOdulu), 1);
  EXPECT_EQ(s.ad().showsPlayed, 1);
  s.ad().WatchToEnd();
  EXPECT_TRUE(s.engine().log().Contains("ödül alındı"));
  EXPECT_TRUE(s.engine().log().Contains("kapatıldı"));
  EXPECT_EQ(s.element(3)->GetComponent<cp::LabelBase>()->text, "2x Kazanç: 348");
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 500 + 3 * 174);
  EXPECT_FALSE(s.cift().FindChild("Button")->activeSelf());
  EXPECT_EQ(s.cift().FindChild("Text")->GetComponent<cp::Text>()->text, "Ödülün iki katına çıktı!");
  ASSERT_FALSE(s.services().reportedScores.empty());
  EXPECT_EQ(s.services().reportedScores.back().score, 500 + 3 * 174);
}

TEST(CiftOdul, NoVideoLoadedMeansNoElementAndTheButtonDoesNothing) {
  Kazanilmis s(false);
  EXPECT_FALSE(s.cift().activeSelf());
  s.k().SansliOdul();
  EXPECT_EQ(s.ad().showCalls, 0);
  EXPECT_FALSE(static_cast<bool>(s.ad().nextRewardHandler()));
  EXPECT_EQ(Myprefs::GetInt(kayit::kReklamOdulu), 0);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 674);
}

TEST(CiftOdul, ClosedEarlyPaysNothing) {
  Kazanilmis s;
  s.k().SansliOdul();
  s.ad().Close();
  EXPECT_TRUE(s.engine().log().Contains("kapatıldı"));
  EXPECT_FALSE(s.engine().log().Contains("ödül alındı"));
  EXPECT_EQ(s.element(3)->GetComponent<cp::LabelBase>()->text, "Kazanç: 174");
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 674);
  EXPECT_FALSE(s.cift().activeSelf());
}

TEST(CiftOdul, DoublingAReplayThatEarnedNothingAddsNothing) {
  cptest::ParkSahnesi s;
  s.ad().loaded = true;
  Myprefs::SetInt(kayit::BolumDurumu(1, 2), 0);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 1), 10.f);
  s.k().GorevNo = 1;
  s.k().BolumNo = 1;
  s.k().zaman = 30;
  s.k().OdulVer();
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  s.k().SansliOdul();
  s.ad().WatchToEnd();
  EXPECT_EQ(s.element(3)->GetComponent<cp::LabelBase>()->text, "2x Kazanç: 0");
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa);
}

// A reward of nothing is never offered for doubling, though a video is ready; a reward
// above nothing is.
TEST(CiftOdul, NoOfferToDoubleARewardOfNothing) {
  struct Case {
    float best;  // stored best time of level 1 (level 2 open: a replay)
    bool offered;
  } cases[] = {{10.f, false}, {40.f, true}};  // the clock reads 30 s
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    s.ad().loaded = true;
    Myprefs::SetInt(kayit::BolumDurumu(1, 2), 0);
    Myprefs::SetFloat(kayit::EnIyiSure(1, 1), c.best);
    s.k().GorevNo = 1;
    s.k().BolumNo = 1;
    s.k().zaman = 30;
    s.k().OdulVer();
    EXPECT_EQ(s.k().hamodul > 0, c.offered) << c.best;
    EXPECT_EQ(s.element(8)->activeSelf(), c.offered) << c.best;
  }
}

TEST(CiftOdul, VideoRequestedOnSevenOfNineLoads) {
  int requested = 0, draws[10] = {};
  for (unsigned long long seed = 1; seed <= 60; ++seed) {
    cptest::ParkSahnesi s(0, seed);
    int d = s.k().sonCekilis();
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 9);
    ++draws[d];
    bool loadAsked = !s.ad().loads.empty();
    EXPECT_EQ(loadAsked, d <= 7) << "draw " << d;
    if (loadAsked) {
      EXPECT_EQ(s.ad().loads.size(), 1u);
      EXPECT_EQ(s.ad().loads[0].adUnitId, cptest::TestSettings().adRewardedUnitId);
      ++requested;
    }
    EXPECT_EQ(s.platformAds().initializeCalls.size(), 1u);
  }
  EXPECT_GT(draws[8] + draws[9], 0);  // the seeds cover both sides of the rule
  EXPECT_GT(draws[7], 0);
}

TEST(CiftOdul, PayoutAfterTheVisitEndedStillReachesTheRecord) {
  cptest::ParkSahnesi s;
  s.ad().loaded = true;
  s.k().GorevNo = 1;
  s.k().BolumNo = 1;
  s.k().zaman = 12;
  s.k().OdulVer();
  const int h = s.k().hamodul;
  s.k().SansliOdul();
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  s.k().MenuyeDon();  // the scene goes while the clip plays
  s.Run(0.1);         // reloaded: the old controller is gone
  const std::size_t reports = s.services().reportedScores.size();
  s.ad().WatchToEnd();  // the old showing ends now
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa + 2 * h);
  EXPECT_TRUE(s.engine().log().Contains("ödül alındı"));
  ASSERT_EQ(s.services().reportedScores.size(), reports + 1);
  EXPECT_EQ(s.services().reportedScores.back().score, kupa + 2 * h);
  // The new visit's panel knows nothing of it.
  EXPECT_EQ(s.element(3)->GetComponent<cp::LabelBase>()->text, "");
}

TEST(CiftOdul, PayoutOnANearLimitTotalStopsAtTheLimit) {
  constexpr int kSinir = std::numeric_limits<int>::max();
  for (const bool ziyaretBitti : {false, true}) {
    Kazanilmis s;
    Myprefs::SetInt(kayit::kKupa, kSinir - 100);  // the win's 174 already in; 348 more would wrap
    s.engine().ui().PressButton("Button");
    if (ziyaretBitti) {
      s.k().MenuyeDon();
      s.Run(0.1);
    }
    s.ad().WatchToEnd();
    EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kSinir) << ziyaretBitti;
    ASSERT_FALSE(s.services().reportedScores.empty()) << ziyaretBitti;
    EXPECT_EQ(s.services().reportedScores.back().score, kSinir) << ziyaretBitti;
  }
}

TEST(CiftOdul, LaterLevelsOfTheSameVisitShowNoElementOnceTheVideoIsUsed) {
  cptest::ParkSahnesi s;
  s.ad().loaded = true;
  s.k().GorevNo = 1;
  s.k().BolumNo = 1;
  s.k().zaman = 12;
  s.k().OdulVer();
  s.k().SansliOdul();
  s.ad().WatchToEnd();  // the fake uses the video up, as a real one is
  s.k().BolumNo = 2;
  Myprefs::SetInt(kayit::BolumDurumu(1, 3), kayit::kDurumKilitli);
  s.k().OdulVer();
  EXPECT_FALSE(s.element(8)->activeSelf());
  EXPECT_EQ(s.ad().loads.size(), s.k().sonCekilis() <= 7 ? 1u : 0u);  // no new request
}

}  // namespace
