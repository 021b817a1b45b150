// The ghost of the best run: its stored path reads back as written and refuses texts
// the game never wrote; a faster park keeps the run, a slower one or a failure does
// not; the next start of the level shows it driving the kept path on the level clock.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "levels/Hayalet.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "support/park_sahnesi.h"

namespace {

using cp::Vec3;

HayaletYolu Yol() {
  HayaletYolu y;
  y.sure = 2.5f;
  y.ornekler = {{0.f, Vec3(0.f), cp::AngleAxis(0.f, cp::kUp)},
                {1.f, Vec3(0.f, 0.f, 4.f), cp::AngleAxis(0.f, cp::kUp)},
                {2.5f, Vec3(2.f, 0.f, 6.f), cp::AngleAxis(90.f, cp::kUp)}};
  return y;
}

TEST(HayaletYolu, ReadsBackWhatItWritesAndLeadsBetweenSamples) {
  std::optional<HayaletYolu> y = HayaletYolu::Oku(Yol().Yaz());
  ASSERT_TRUE(y);
  EXPECT_FLOAT_EQ(y->sure, 2.5f);
  ASSERT_EQ(y->ornekler.size(), 3u);
  EXPECT_NEAR(y->ornekler[2].konum.x, 2.f, 1e-3f);
  EXPECT_NEAR(y->Konum(0.5f).konum.z, 2.f, 1e-3f);
  EXPECT_NEAR(cp::DeltaAngle(0.f, cp::ToEuler(y->Konum(1.75f).donus).y), 45.f, 0.1f);
  EXPECT_NEAR(y->Konum(-1.f).konum.z, 0.f, 1e-6f);  // before the first: the first
  EXPECT_NEAR(y->Konum(9.f).konum.x, 2.f, 1e-3f);   // after the last: parked where it parked
}

TEST(HayaletYolu, RefusesTextsTheGameNeverWrote) {
  const std::string iyi = Yol().Yaz();
  const std::string kotu[] = {
      "",
      "hayalet 2 2.5\n0 0 0 0 1 0 0 0\n",          // another version
      "ghost 1 2.5\n0 0 0 0 1 0 0 0\n",            // another header
      "hayalet 1 -3\n0 0 0 0 1 0 0 0\n",           // no time
      "hayalet 1 2.5\n",                           // no sample
      "hayalet 1 2.5\n0 0 0 0 1 0 0\n",            // a number short
      "hayalet 1 2.5\n0 0 0 0 1 0 0 0 7\n",        // one too many
      "hayalet 1 2.5\n0 0 nan 0 1 0 0 0\n",        // not finite
      "hayalet 1 2.5\n0 0 0 0 0 0 0 0\n",          // no turn at all
      "hayalet 1 2.5\n1 0 0 0 1 0 0 0\n0.5 0 0 0 1 0 0 0\n",  // back in time
      iyi.substr(0, iyi.size() - 9),               // cut short
  };
  for (const std::string& t : kotu) EXPECT_FALSE(HayaletYolu::Oku(t)) << t;
}

struct Seviye {
  cptest::ParkSahnesi s{1};
  explicit Seviye(int yardim = -1) {
    if (yardim >= 0) Myprefs::SetInt(kayit::kYardimHayalet, yardim);
  }
  Hayalet& h() { return *s.engine().FindComponents<Hayalet>().front(); }
  // Level 1 of mission 1 from its box, parked in the bay after `saniye` of driving
  // straight ahead; then the result is left to run.
  void Park(double saniye) {
    s.TapLevel(1, 1);
    s.engine().input().SetDeviceAxis("Gaz", 0.3f);
    s.Run(saniye);
    s.engine().input().SetDeviceAxis("Gaz", 0.f);
    s.PutCarInBay();
    s.Run(3.0);
  }
  void Yeniden() {
    s.engine().LoadSceneNow("Oyun_Park");
    s.Run(0.1);
  }
  std::optional<HayaletYolu> Kayitli() { return HayaletYolu::Oku(Myprefs::GetString(kayit::Hayalet(1, 1))); }
};

TEST(Hayalet, AFasterParkKeepsTheRunASlowerOneDoesNot) {
  Seviye l;
  EXPECT_FALSE(l.Kayitli());
  l.Park(4.0);
  auto ilk = l.Kayitli();
  ASSERT_TRUE(ilk);
  EXPECT_NEAR(ilk->sure, 4.0f, 0.1f);
  EXPECT_GE(ilk->ornekler.size(), 40u);  // ten a second
  EXPECT_TRUE(l.s.engine().log().Contains("ghost: the drive is kept"));
  l.Yeniden();
  l.Park(6.0);
  EXPECT_NEAR(l.Kayitli()->sure, ilk->sure, 1e-3f);
  l.Yeniden();
  l.Park(3.0);
  EXPECT_NEAR(l.Kayitli()->sure, 3.0f, 0.1f);
}

TEST(Hayalet, AFailedLevelKeepsNothing) {
  Seviye l;
  l.s.TapLevel(1, 1);
  l.s.Run(4.0);
  for (int i = 0; i < 4; ++i) {
    l.s.Touch(l.s.Obstacle());
    l.s.Run(1.6);
  }
  l.s.Run(3.0);
  EXPECT_FALSE(l.Kayitli());
}

TEST(Hayalet, TheNextStartShowsTheGhostOnTheKeptPath) {
  Seviye l;
  l.Park(4.0);
  auto yol = l.Kayitli();
  ASSERT_TRUE(yol);
  l.Yeniden();
  EXPECT_FALSE(l.h().Gorunur());  // level panel: no level runs
  l.s.TapLevel(1, 1);
  l.s.Step();
  EXPECT_TRUE(l.h().Gorunur());
  for (double t : {1.0, 2.0, 3.5, 6.0}) {
    l.s.Run(t - l.s.k().zaman);
    HayaletYolu::Ornek o = yol->Konum(l.s.k().zaman);
    EXPECT_NEAR(glm::length(l.h().golge->transform().position() - o.konum), 0.f, 1e-3f) << t;
  }
  // It touches nothing: no collider anywhere in it.
  EXPECT_EQ(l.h().golge->GetComponentInChildren<cp::Collider>(), nullptr);
}

TEST(Hayalet, SwitchedOffNoGhostShowsButRunsAreKept) {
  Seviye l(0);
  l.Yeniden();
  l.Park(4.0);
  EXPECT_TRUE(l.Kayitli());
  l.Yeniden();
  l.s.TapLevel(1, 1);
  l.s.Run(1.0);
  EXPECT_FALSE(l.h().Gorunur());
}

TEST(Hayalet, AKeptRunThatDoesNotReadIsSetAside) {
  Seviye l;
  Myprefs::SetString(kayit::Hayalet(1, 1), "hayalet 1 3\n0 0 0 x\n");
  l.Yeniden();
  l.s.TapLevel(1, 1);
  l.s.Run(1.0);
  EXPECT_FALSE(l.h().Gorunur());
  EXPECT_TRUE(l.s.engine().log().Contains("does not read"));
  // A park then keeps the new run in its place.
  l.s.PutCarInBay();
  l.s.Run(3.0);
  EXPECT_TRUE(l.Kayitli());
}

}  // namespace
