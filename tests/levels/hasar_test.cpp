// Collision damage: immunity after a counted hit, the start protection, boundaries,
// the allowance and the HP bar, the failure on the fourth hit.
#include <gtest/gtest.h>

#include "levels/Hasaralgilayici.h"
#include "levels/Sistem_Sesler.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/audio.h"
#include "support/park_sahnesi.h"

namespace {

// A level running past its start protection (3.5 s after the start).
struct Surus : cptest::ParkSahnesi {
  Surus() {
    TapLevel(1, 1);
    Run(3.6);
  }
};

TEST(Hasar, ImmunityAfterACountedContact) {
  struct Case {
    double gap;
    int counted;
  } cases[] = {{0.0, 1}, {1.0, 1}, {1.45, 1}, {1.6, 2}, {3.0, 2}};
  for (const Case& c : cases) {
    Surus s;
    s.Touch(s.Obstacle());
    s.Run(c.gap);
    s.Touch(s.Obstacle());
    EXPECT_EQ(s.k().hasarsayaci, c.counted) << c.gap;
    EXPECT_FLOAT_EQ(s.k().CarpmaHakki, 3.f - c.counted) << c.gap;
  }
}

TEST(Hasar, StartProtectionCoversThe35SecondsOfTheFirstLevelOnly) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  s.Run(3.4);
  s.Touch(s.Obstacle());
  EXPECT_EQ(s.k().hasarsayaci, 0);
  s.Run(0.15);
  s.Touch(s.Obstacle());
  EXPECT_EQ(s.k().hasarsayaci, 1);

  // Next level in the same visit: a contact counts at once (after the immunity is over).
  s.Run(2);
  s.PutCarInBay();
  s.Run(2.2);
  ASSERT_TRUE(s.element(9)->GetComponent<cp::Button>()->interactable);
  s.engine().ui().PressButton("B_sonraki");
  EXPECT_EQ(s.k().BolumNo, 2);
  EXPECT_EQ(s.k().hasarsayaci, 0);
  EXPECT_FLOAT_EQ(s.k().CarpmaHakki, 3.f);
  EXPECT_FLOAT_EQ(s.k().Slider_Hp->value(), 1.f);
  s.Step();
  s.Touch(s.Obstacle());
  EXPECT_EQ(s.k().hasarsayaci, 1);
}

TEST(Hasar, BoundariesNeverCountAlsoWithNothingLeft) {
  Surus s;
  s.Touch(s.Boundary());
  EXPECT_EQ(s.k().hasarsayaci, 0);
  EXPECT_FALSE(s.detector().dokunulmaz);
  s.k().CarpmaHakki = 0;
  s.Touch(s.Boundary());
  s.Run(2.1);
  EXPECT_FALSE(s.obj("arayuz_yukleyici").activeSelf());
  EXPECT_FALSE(s.engine().Find("arayuz_oyunsonu"));  // no failure
}

TEST(Hasar, ThreeHitsEmptyTheBarTheFourthFailsTheLevel) {
  Surus s;
  Myprefs::SetInt(kayit::kAyarSes, 1);
  auto* carpma = s.k().sceneObject().GetComponent<Sistem_Sesler>()->carpma;
  const float bar[] = {2.f / 3, 1.f / 3, 0.f};
  for (int i = 0; i < 3; ++i) {
    s.Touch(s.Obstacle());
    EXPECT_NEAR(s.k().Slider_Hp->value(), bar[i], 1e-5f) << i;
    EXPECT_EQ(carpma->playCount(), i + 1);
    s.Run(1.6);
  }
  EXPECT_FLOAT_EQ(s.k().CarpmaHakki, 0.f);
  EXPECT_FALSE(s.engine().Find("arayuz_oyunsonu"));  // an empty bar alone does not fail
  s.Touch(s.Obstacle());
  EXPECT_EQ(s.k().hasarsayaci, 3);  // unchanged
  EXPECT_EQ(carpma->playCount(), 3);  // no crash sound
  EXPECT_NEAR(s.k().Slider_Hp->value(), 0.f, 1e-5f);
  s.Run(2.05);
  EXPECT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
  // Every further counted hit fails again, at most one per 1.5 s.
  const OyunAyarlari st = cptest::TestSettings();
  s.engine().app().SetPlatform("Android");
  s.Touch(s.Obstacle());
  s.Run(1.0);
  s.Touch(s.Obstacle());  // immune: no second failure
  s.Run(2.1);
  EXPECT_EQ(s.services().EventCount(st.gpgs.event_baarsz_park), 1);
  s.Touch(s.Obstacle());
  s.Run(2.1);
  EXPECT_EQ(s.services().EventCount(st.gpgs.event_baarsz_park), 2);
}

TEST(Hasar, SoundSwitchOffStillCounts) {
  Surus s;
  Myprefs::SetInt(kayit::kAyarSes, 0);
  s.Touch(s.Obstacle());
  EXPECT_EQ(s.k().hasarsayaci, 1);
  EXPECT_EQ(s.k().sceneObject().GetComponent<Sistem_Sesler>()->carpma->playCount(), 0);
}

TEST(Hasar, NoLevelControllerOnTheMainCameraIgnoresTheContact) {
  cptest::TestEngine te(1.0 / 60, 1, cptest::TestSettings());
  cp::test::MemoryPrefs prefs;
  auto& car = te->CreateObject("araba");
  auto& h = car.AddComponent<Hasaralgilayici>();
  auto& other = te->CreateObject("duvar");
  te.Step();
  h.dokunulmaz = false;
  h.OnContact(other);
  h.OnContact(other);
  EXPECT_FALSE(h.dokunulmaz);
  EXPECT_EQ(te->log().Count("no Sistem_ParkEt on the main camera"), 1u);
}

}  // namespace
