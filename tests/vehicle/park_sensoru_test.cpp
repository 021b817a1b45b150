// Parking sensors on the test lot: gaps measured against walls and cones to within a
// few centimetres, arcs and labels that follow the gap, and beeps that quicken as the
// car closes in and turn into a steady tone under 30 cm, all on the simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/surus_sahneleri.h"
#include "vehicle/ParkSensoru.h"

namespace {

using cp::Vec3;

struct Pist : cptest::YardimliPist {
  ParkSensoru* s = nullptr;
  explicit Pist(int ses = 1, int sensor = -1)
      : YardimliPist([=] {
          Myprefs::SetInt(kayit::kAyarSes, ses);
          if (sensor >= 0) Myprefs::SetInt(kayit::kYardimSensor, sensor);
        }),
        s(yardim.sensor) {}
  // A wall 6 m wide and 2 m tall whose face towards the car is `gap` metres from the
  // front (or back) bumper, turned by `aci` degrees about its middle at x = `x`.
  cp::SceneObject& Duvar(bool onde, float gap, float aci = 0.f, float x = 0.f, Vec3 boyut = Vec3(6.f, 2.f, 0.3f)) {
    const float yon = onde ? 1.f : -1.f, tampon = 2.4f;
    cp::SceneObject& o = te->CreateObject("duvar");
    o.transform().SetPosition(Vec3(x, boyut.y / 2, yon * (tampon + gap + boyut.z / 2)));
    o.transform().SetRotation(cp::AngleAxis(aci, cp::kUp));
    o.AddComponent<cp::BoxCollider>().size = boyut;
    return o;
  }
  // A car that stands measures again every tenth of a second: what was put beside it
  // shows by then.
  float Olc(bool onde) {
    te.Step();  // into the world
    for (int i = 0; i < 7; ++i) te.Step();
    return onde ? s->On() : s->Arka();
  }
  cp::Image& Yay(bool onde, int i) {
    return *te->Find(std::string(onde ? "sensor_on_" : "sensor_arka_") + std::to_string(i))->GetComponent<cp::Image>();
  }
};

TEST(ParkSensoru, GapsAreTrueToTheGeometry) {
  struct Durum {
    bool onde;
    float gap, aci, x;
    float beklenen;
  } durumlar[] = {
      {true, 1.5f, 0.f, 0.f, 1.5f},
      {true, 0.25f, 0.f, 0.f, 0.25f},
      {false, 0.8f, 0.f, 0.f, 0.8f},
      {false, 1.95f, 0.f, 0.f, 1.95f},
      // Turned 20 degrees about its middle: the wall comes nearest to the bumper's
      // right-hand corner, and the gap is the corner's distance from the wall.
      {true, 1.f, 20.f, 0.f, 0.f},
  };
  {
    const float a = glm::radians(20.f);
    const cp::Vec2 n(-std::sin(a), -std::cos(a));                     // the face's normal (x, z)
    const cp::Vec2 yuz = cp::Vec2(0.f, 2.4f + 1.f + 0.15f) + n * 0.15f;  // a point on the face
    durumlar[4].beklenen = glm::dot(cp::Vec2(0.95f, 2.4f) - yuz, n);
  }
  for (const Durum& d : durumlar) {
    Pist a;
    a.Duvar(d.onde, d.gap, d.aci, d.x);
    EXPECT_NEAR(a.Olc(d.onde), d.beklenen, 0.03f) << (d.onde ? "front " : "rear ") << d.gap << " at " << d.aci;
    EXPECT_EQ(d.onde ? a.s->Arka() : a.s->On(), ParkSensoru::kYok);
  }
  // A cone, narrower than the gap between two straight rays would be, off to one side.
  Pist a;
  a.Duvar(true, 0.6f, 0.f, 0.55f, Vec3(0.4f, 0.7f, 0.4f));
  EXPECT_NEAR(a.Olc(true), 0.6f, 0.03f);
  // A post out beside a corner, which only the outermost corner ray reaches, and only
  // near the end of its reach: the sensors must not take the lot there for empty.
  for (bool onde : {true, false}) {
    Pist b;
    const float x = onde ? 1.95f : -1.95f, gap = 1.55f;
    b.Duvar(onde, gap, 0.f, x, Vec3(0.2f, 0.7f, 0.2f));
    // The ray leaves 10 cm inside the bumper at the corner (0.95 m out) turned 30
    // degrees, and meets the post's face `gap` beyond the bumper.
    const float d = (gap + 0.1f) / std::cos(glm::radians(30.f));
    const float yana = 0.95f + d * 0.5f - 1.f;
    EXPECT_NEAR(b.Olc(onde), std::sqrt(gap * gap + yana * yana), 0.03f) << (onde ? "front" : "rear");
  }
}

TEST(ParkSensoru, ArcsAndLabelFollowTheGap) {
  struct Durum {
    float gap;
    int yanan;
    cp::Color32 renk;
    const char* yazi;
  } durumlar[] = {
      {1.6f, 1, {80, 210, 90, 255}, "160"},
      {0.9f, 2, {250, 210, 40, 255}, "90"},
      {0.45f, 3, {250, 130, 20, 255}, "45"},
      {0.2f, 3, {230, 40, 30, 255}, "20"},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.yazi);
    Pist a;
    a.Duvar(true, d.gap);
    a.Olc(true);
    EXPECT_TRUE(a.s->pano->activeSelf());
    for (int i = 0; i < 3; ++i) {
      bool yanar = 2 - i < d.yanan;  // from the outermost arc inwards
      cp::Color32 c = a.Yay(true, i).color;
      if (yanar)
        EXPECT_EQ(c, d.renk) << i;
      else
        EXPECT_LT(int(c.a), 100) << i;
      EXPECT_LT(int(a.Yay(false, i).color.a), 100) << "rear " << i;
    }
    EXPECT_EQ(a.te->Find("sensor_on_yazi")->GetComponent<cp::Text>()->text, d.yazi);
    EXPECT_TRUE(a.s->onBirim->enabled());
    EXPECT_EQ(a.te->Find("sensor_arka_yazi")->GetComponent<cp::Text>()->text, "");
    EXPECT_FALSE(a.s->arkaBirim->enabled());
  }
}

TEST(ParkSensoru, RestsOutOfRangeAtSpeedAndWhenSwitchedOff) {
  {
    Pist a;
    a.Duvar(true, 2.3f);
    EXPECT_EQ(a.Olc(true), ParkSensoru::kYok);
    EXPECT_FALSE(a.s->pano->activeSelf());
  }
  {
    // Past 20 km/h nothing is measured, however close the wall.
    Pist a;
    a.p.araba.govde->SetVelocity(Vec3(0.f, 0.f, 6.f));
    a.Duvar(true, 1.f);
    a.te.Step();
    EXPECT_EQ(a.s->On(), ParkSensoru::kYok);
    EXPECT_FALSE(a.s->pano->activeSelf());
  }
  {
    Pist a(1, 0);
    a.Duvar(true, 0.2f);
    EXPECT_EQ(a.Olc(true), ParkSensoru::kYok);
    a.te.Run(2.0);
    EXPECT_FALSE(a.s->pano->activeSelf());
    EXPECT_EQ(a.s->bip->playCount() + a.s->ton->playCount(), 0);
  }
}

// Standing at a gap for four seconds: the closer, the more beeps; under 30 cm a
// steady tone; with the sound effects off, none.
TEST(ParkSensoru, BeepsQuickenAsTheGapClosesAndTurnSteady) {
  struct Durum {
    int ses;
    float gap;
    int enAz, enCok;  // beeps in 4 s
    bool ton;
  } durumlar[] = {
      {1, 1.9f, 5, 6, false}, {1, 1.2f, 6, 9, false}, {1, 0.5f, 14, 22, false},
      {1, 0.2f, 0, 0, true},  {1, 2.5f, 0, 0, false}, {0, 0.5f, 0, 0, false},
  };
  int onceki = 0;
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(std::to_string(d.gap) + (d.ses ? "" : " sound off"));
    Pist a(d.ses);
    a.Duvar(true, d.gap);
    a.Olc(true);
    int bas = a.s->bip->playCount();
    a.te.Run(4.0);
    int n = a.s->bip->playCount() - bas;
    EXPECT_GE(n, d.enAz);
    EXPECT_LE(n, d.enCok);
    EXPECT_EQ(a.s->ton->isPlaying(), d.ton);
    if (d.ses && d.enAz > 0) {
      EXPECT_GT(n, onceki);
      onceki = n;
    }
  }
  EXPECT_NEAR(ParkSensoru::BipAraligi(0.3f, 2.f), 0.12, 1e-9);
  EXPECT_NEAR(ParkSensoru::BipAraligi(2.f, 2.f), 0.8, 1e-9);
}

TEST(ParkSensoru, CreepingUpToAWallTheBeepsComeEverQuicker) {
  Pist a;
  a.Duvar(true, 2.5f);
  a.te->input().SetDeviceAxis("Gaz", 0.12f);
  std::vector<double> anlar;
  int son = a.s->bip->playCount();
  for (int i = 0; i < 60 * 40 && !(a.s->On() < 0.15f); ++i) {
    a.te.Step();
    if (a.s->bip->playCount() != son) {
      son = a.s->bip->playCount();
      anlar.push_back(a.te->time());
    }
  }
  a.te->input().SetDeviceAxis("Gaz", 0.f);
  a.te->input().SetDeviceAxis("Fren", 1.f);
  a.te.Run(1.0);
  ASSERT_GE(anlar.size(), 6u);
  for (std::size_t i = 2; i < anlar.size(); ++i)
    EXPECT_LE(anlar[i] - anlar[i - 1], anlar[i - 1] - anlar[i - 2] + 1.0 / 60 + 1e-9) << i;
  EXPECT_LT(anlar.back() - anlar[anlar.size() - 2], 0.3);
  EXPECT_TRUE(a.s->ton->isPlaying());  // stopped 15 cm short: the steady tone
  EXPECT_LT(a.s->On(), 0.3f);
}

}  // namespace

// The rays go out only as often as the display and the beeps can tell: a car that stands
// measures ten times a second, one that moves (even a centimetre a frame) every frame,
// and a gap measured while standing is the one it shows.
TEST(ParkSensoru, CastsAsOftenAsTheGapCanChange) {
  Pist a;
  a.Duvar(true, 1.f);
  a.te.Frames(30);
  auto rays = [&] { return a.te->physics().rayQueries(); };
  auto raysIn = [&](int frames, const std::function<void()>& perFrame) {
    const auto r0 = rays();
    for (int i = 0; i < frames; ++i) {
      if (perFrame) perFrame();
      a.te.Step();
    }
    return rays() - r0;
  };
  // The car's own wheels ask rays of the world too: a frame with the sensors off tells.
  Pist kapali(1, 0);
  kapali.te.Frames(30);
  const auto r0 = kapali.te->physics().rayQueries();
  kapali.te.Frames(60);
  const auto tekerler = kapali.te->physics().rayQueries() - r0;
  const auto duran = raysIn(60, {}) - tekerler;
  EXPECT_LE(duran, 11u * 52u) << "a still car measured more often than ten times a second";
  EXPECT_GE(duran, 9u * 52u);
  cp::SceneObject* car = a.s->arac;
  const auto hareket = raysIn(60, [&] { car->transform().SetPosition(car->transform().position() + Vec3(0, 0, 0.01f)); });
  EXPECT_GE(hareket - tekerler, 60u * 52u) << "a moving car must measure every frame";
  EXPECT_NEAR(a.s->On(), 0.4f, 0.03f);  // 60 cm nearer
}
