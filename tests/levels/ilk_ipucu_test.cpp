// The first level's how-to-play hint: when it comes, that the level waits while it is
// read, what puts it away, and that it comes only once.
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

TEST(IlkIpucu, ComesWhenTheFirstLevelStartsAndTheLevelWaitsForIt) {
  cptest::ParkSahnesi s;
  ASSERT_FALSE(Ipucu(s).gosteriliyor());
  s.TapLevel(1, 1);
  s.Run(1.4);  // under the start cover: not yet
  EXPECT_FALSE(Ipucu(s).gosteriliyor());
  EXPECT_EQ(Myprefs::GetInt(kayit::kIlkIpucu), 0);
  s.Run(0.2);
  EXPECT_TRUE(Ipucu(s).gosteriliyor());
  EXPECT_EQ(Myprefs::GetInt(kayit::kIlkIpucu), 1);  // remembered as soon as it shows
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
  // Reading it is no part of the drive: the clock stands while it is up, and the car
  // answers the first touch of the controls, which puts the card away in that frame.
  const float zaman = s.k().zaman;
  s.Run(8.0);
  EXPECT_TRUE(Ipucu(s).gosteriliyor());
  EXPECT_FLOAT_EQ(s.k().zaman, zaman);
  EXPECT_EQ(s.label("t_sayac"), "00:01");
  EXPECT_TRUE(s.k().oyunakisi);
  EXPECT_TRUE(s.drive().kontroller);
  EXPECT_FALSE(s.obj("arayuz_pausemenu").activeSelf());
  s.engine().input().SetDeviceAxis(cp::kAxisThrottle, 1.f);
  s.Step();
  EXPECT_FALSE(Ipucu(s).gosteriliyor());
  EXPECT_NEAR(s.k().zaman, zaman + s.te().dt(), 1e-4);
  s.engine().input().SetDeviceAxis(cp::kAxisThrottle, 0.f);
  // Shown once, it does not come back with the level going on.
  s.Run(0.5);
  EXPECT_FALSE(Ipucu(s).gosteriliyor());
  EXPECT_GT(s.k().zaman, zaman + 0.45f);
}

TEST(IlkIpucu, WhatPutsItAway) {
  struct Case {
    const char* what;
    std::function<void(cptest::ParkSahnesi&)> act;
    double within;  // seconds of game time by which it is gone
  } cases[] = {
      {"its button", [](cptest::ParkSahnesi& s) { ASSERT_TRUE(s.engine().ui().PressButton("B_ipucu_tamam")); }, 0.0},
      {"the throttle", [](cptest::ParkSahnesi& s) { s.engine().input().SetDeviceAxis(cp::kAxisThrottle, 0.5f); }, 0.0},
      {"reversing", [](cptest::ParkSahnesi& s) { s.engine().input().SetDeviceAxis(cp::kAxisThrottle, -0.5f); }, 0.0},
      {"the steering", [](cptest::ParkSahnesi& s) { s.engine().input().SetDeviceAxis(cp::kAxisSteer, -0.3f); }, 0.0},
      {"the brake", [](cptest::ParkSahnesi& s) { s.engine().input().SetDeviceAxis(cp::kAxisBrake, 0.4f); }, 0.0},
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
