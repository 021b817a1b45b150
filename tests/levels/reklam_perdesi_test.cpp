// The rewarded video as the player sees it, with the desktop build's local video on the
// game clock: a cover with a countdown over everything, a close control that pays
// nothing, and a payout that reaches the record whatever the scene is by then.
#include <gtest/gtest.h>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/ui.h"
#include "services/LocalAds.h"
#include "support/park_sahnesi.h"

namespace {

// A level scene whose local video (loads in 2 s, plays 5 s) is ready on a won level's
// result panel. Returns the level reward that the video doubles.
int WonWithAVideoReady(cptest::ParkSahnesi& s) {
  s.k().OdulluReklam_yukle();  // whatever the start hook's draw was
  s.TapLevel(1, 1);
  s.Run(4);
  s.PutCarInBay();
  s.Run(2.1);
  EXPECT_TRUE(s.element(8)->activeSelf());  // the double-reward offer
  return s.k().hamodul;
}

cptest::ParkSahnesi::Reklamli YerelReklam() {
  cp::LocalRewardedAd::Options o;
  o.loadDelaySeconds = 2;
  o.videoSeconds = 5;
  return {std::make_unique<cp::LocalAds>(o)};
}

TEST(ReklamPerdesi, CoversTheScreenWithACountdownAndPaysAtTheEnd) {
  cptest::ParkSahnesi s(YerelReklam());
  const int h = WonWithAVideoReady(s);
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  ASSERT_TRUE(s.engine().ui().PressButton("Button"));
  s.Step();
  cp::SceneObject& perde = s.obj("arayuz_reklam");
  EXPECT_TRUE(perde.activeInHierarchy());
  EXPECT_EQ(s.label("reklam_kalan"), "Ödüle kalan: 5 sn");
  EXPECT_EQ(s.label("reklam_etiketi"), "REKLAM");
  // Nothing of the game underneath can be pressed while it plays.
  for (const char* b : {"B_tekrar", "B_sonraki", "B_bolumler", "B_anamenu", "B_duraklat"})
    EXPECT_FALSE(s.engine().ui().PressButton(b)) << b;
  s.Run(2);
  EXPECT_EQ(s.label("reklam_kalan"), "Ödüle kalan: 3 sn");
  EXPECT_NEAR(s.obj("reklam_ilerleme").GetComponent<cp::Slider>()->value(), 0.4f, 0.02f);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa);  // nothing paid before the end
  s.Run(3.1);
  EXPECT_FALSE(perde.activeInHierarchy());
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa + 2 * h);
  EXPECT_EQ(s.label("kazanc_yazisi").substr(0, 3), "2x ");
  EXPECT_TRUE(s.engine().ui().PressButton("B_bolumler"));  // the panel is back in reach
}

TEST(ReklamPerdesi, ClosingEarlyPaysNothingAndGivesTheScreenBack) {
  cptest::ParkSahnesi s(YerelReklam());
  WonWithAVideoReady(s);
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  ASSERT_TRUE(s.engine().ui().PressButton("Button"));
  s.Run(1);
  ASSERT_TRUE(s.engine().ui().PressButton("B_reklam_kapat"));
  EXPECT_FALSE(s.obj("arayuz_reklam").activeInHierarchy());
  s.Run(6);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa);
  EXPECT_TRUE(s.engine().log().Contains("kapatıldı"));
  EXPECT_FALSE(s.engine().log().Contains("ödül alındı"));
  EXPECT_FALSE(s.element(8)->activeSelf());
  EXPECT_TRUE(s.engine().ui().PressButton("B_tekrar"));
}

TEST(ReklamPerdesi, PlaysOnOverTheNextSceneAndStillPays) {
  cptest::ParkSahnesi s(YerelReklam());
  const int h = WonWithAVideoReady(s);
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  ASSERT_TRUE(s.engine().ui().PressButton("Button"));
  s.Run(1);
  s.k().AnaMenuyeDon();  // the scene goes under the clip (the back key on a phone)
  s.Run(1);
  ASSERT_EQ(s.engine().sceneName(), "Menu");
  EXPECT_TRUE(s.obj("arayuz_reklam").activeInHierarchy());
  s.Run(3.5);
  EXPECT_FALSE(s.obj("arayuz_reklam").activeInHierarchy());
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa + 2 * h);
}

}  // namespace
