// The first level's how-to-play hint: when it comes, what puts it away, and that it comes
// only once, without ever holding the game up.
#include <gtest/gtest.h>

#include "levels/IlkIpucu.h"
#include "levels/KameraSiniri.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

IlkIpucu& Ipucu(cptest::ParkSahnesi& s) { return *s.engine().FindComponents<IlkIpucu>().front(); }

TEST(IlkIpucu, ComesWhenTheFirstLevelStartsAndHoldsNothingUp) {
  cptest::ParkSahnesi s;
  ASSERT_FALSE(Ipucu(s).gosteriliyor());
  s.TapLevel(1, 1);
  s.Run(1.4);  // under the start cover: not yet
  EXPECT_FALSE(Ipucu(s).gosteriliyor());
  EXPECT_EQ(Myprefs::GetInt(kayit::kIlkIpucu), 0);
  s.Run(0.2);
  EXPECT_TRUE(Ipucu(s).gosteriliyor());
  EXPECT_EQ(Myprefs::GetInt(kayit::kIlkIpucu), 1);  // remembered as soon as it shows
  // The game goes on under it: the clock runs and the car can be driven.
  const float zaman = s.k().zaman;
  s.Run(0.5);
  EXPECT_GT(s.k().zaman, zaman + 0.45f);
  EXPECT_TRUE(s.k().oyunakisi);
  EXPECT_TRUE(s.drive().kontroller);
  EXPECT_EQ(s.label("ipucu_park"), "Arabayı mavi park yerinin tam içine getir");
  // The card never hides the bay it speaks of: on every window shape the bay and the
  // guide ring are drawn above the card's top and below the top bar.
  for (cp::Vec2 pencere : {cp::Vec2(2340.f, 1080.f), cp::Vec2(1920.f, 1080.f), cp::Vec2(2048.f, 1536.f)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(pencere.x)) + "x" + std::to_string(static_cast<int>(pencere.y)));
    s.engine().ui().SetScreenSize(pencere);
    s.Run(0.3);
    ASSERT_TRUE(Ipucu(s).gosteriliyor());
    auto& sinir = *s.k().sceneObject().GetComponent<KameraSiniri>();
    const float boy = s.engine().ui().CanvasSize(cp::Vec2(1920.f, 1080.f)).y;
    const float kart = 2.f * s.obj("ipucu_karti").GetComponent<cp::UIRect>()->CanvasRect().max.y / boy - 1.f;
    for (cp::Vec3 p : sinir.HedefNoktalari()) {
      auto e = sinir.EkranKonumu(p);
      ASSERT_TRUE(e.has_value());
      EXPECT_GT(e->y, kart + 0.05f);  // with room for the bay's near half
      EXPECT_LT(e->y, sinir.UstSinir());
    }
  }
}

TEST(IlkIpucu, WhatPutsItAway) {
  struct Case {
    const char* what;
    std::function<void(cptest::ParkSahnesi&)> act;
    double within;  // seconds of game time by which it is gone
  } cases[] = {
      {"its button", [](cptest::ParkSahnesi& s) { ASSERT_TRUE(s.engine().ui().PressButton("B_ipucu_tamam")); }, 0.0},
      {"driving a moment", [](cptest::ParkSahnesi& s) { s.engine().input().SetDeviceAxis(cp::kAxisThrottle, 0.5f); },
       IlkIpucu::kEnAz + 0.1},
      {"pausing", [](cptest::ParkSahnesi& s) { ASSERT_TRUE(s.engine().ui().PressButton("B_duraklat")); }, 0.05},
      {"nothing at all", [](cptest::ParkSahnesi&) {}, IlkIpucu::kEnFazla + 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cptest::ParkSahnesi s;
    s.TapLevel(1, 1);
    s.Run(1.6);
    ASSERT_TRUE(Ipucu(s).gosteriliyor());
    c.act(s);
    if (c.within > 0.5) {
      s.Run(c.within - 0.5);
      EXPECT_TRUE(Ipucu(s).gosteriliyor()) << "not so soon";
      s.Run(0.5);
    } else {
      s.Run(c.within + 1.0 / 60);
    }
    EXPECT_FALSE(Ipucu(s).gosteriliyor());
  }
}

TEST(IlkIpucu, OnlyOnceAndOnlyOnTheFirstLevel) {
  {
    cptest::ParkSahnesi s;
    Myprefs::SetInt(kayit::BolumDurumu(1, 2), kayit::kDurumAcik);
    s.k().GorevKutusuDinleyici(1, 2, true);  // another level first: no hint
    s.Run(3.0);
    EXPECT_FALSE(Ipucu(s).gosteriliyor());
    EXPECT_EQ(Myprefs::GetInt(kayit::kIlkIpucu), 0);
  }
  cptest::ParkSahnesi s;
  Myprefs::SetInt(kayit::kIlkIpucu, 1);  // shown in an earlier visit
  s.k().MenuyeDon();                        // a fresh visit of the scene
  s.Run(0.1);
  s.TapLevel(1, 1);
  s.Run(3.0);
  EXPECT_FALSE(Ipucu(s).gosteriliyor());
}

}  // namespace
