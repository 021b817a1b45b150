// Park detection: the car's world box strictly inside the bay's on x and z, height
// ignored, counted on the first frame it holds.
#include <gtest/gtest.h>

#include "levels/Sistem_ParkEt.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/park_sahnesi.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

// A bare controller with a bay of 4 x 8 m at the origin ([-2, 2] x [-4, 4]) and a car
// box of 2 x 4 m: positions of binary fractions make the edges exact.
struct Kucuk {
  cp::test::MemoryPrefs prefs;
  cptest::TestEngine te{1.0 / 60, 1, cptest::TestSettings()};
  Sistem_ParkEt* k = nullptr;
  cp::SceneObject* car = nullptr;
  cp::UIRect* icerik = nullptr;
  Kucuk() {
    auto& cam = te->CreateObject("Main Camera");
    cam.AddComponent<cp::Camera>();
    k = &cam.AddComponent<Sistem_ParkEt>();
    auto& bay = te->CreateObject("parknoktasi");
    auto& bc = bay.AddComponent<cp::BoxCollider>();
    bc.isTrigger = true;
    bc.size = cp::Vec3(4.f, 1.f, 8.f);
    car = &te->CreateObject("araba");
    car->AddComponent<cp::BoxCollider>().size = cp::Vec3(2.f, 1.f, 4.f);
    auto& hud = te->CreateObject("hud");
    icerik = &te->CreateObject("icerik", &hud).AddComponent<cp::UIRect>();
    k->arayuz_oyun = &hud;
    k->parkpoint = &bay.transform();
    k->oyuncucol = car->GetComponent<cp::BoxCollider>();
    te.Step();
  }
};

TEST(ParkAlgilama, StrictEdgesOnXAndZHeightIgnored) {
  struct Case {
    const char* what;
    cp::Vec3 carPos;
    float yaw;
    bool parked;
  } cases[] = {
      {"centred", {0, 0, 0}, 0, true},
      {"left edges meet", {-1, 0, 0}, 0, false},
      {"right edges meet", {1, 0, 0}, 0, false},
      {"back edges meet", {0, 0, -2}, 0, false},
      {"front edges meet", {0, 0, 2}, 0, false},
      {"a hair inside the left edge", {-0.99f, 0, 0}, 0, true},
      {"half out at the front", {0, 0, 3}, 0, false},
      {"floating 5 m above", {0, 5, 0}, 0, true},
      {"sunk 3 m below", {0, -3, 0}, 0, true},
      {"turned 90 degrees: 4 m wide box in a 4 m bay", {0, 0, 0}, 90, false},
      {"turned 10 degrees still fits", {0, 0, 0}, 10, true},
      {"turned 40 degrees: box grows past the sides", {0, 0, 0}, 40, false},
  };
  for (const Case& c : cases) {
    Kucuk f;
    f.car->transform().SetPosition(c.carPos);
    f.car->transform().SetRotation(cp::AngleAxis(c.yaw, cp::kUp));
    f.icerik->anchoredPosition = cp::Vec2(0.f);
    f.k->parkkontrol = true;
    f.te.Step();
    EXPECT_EQ(!f.k->parkkontrol, c.parked) << c.what;
    EXPECT_EQ(f.icerik->anchoredPosition, c.parked ? cp::Vec2(0.f, 550.f) : cp::Vec2(0.f)) << c.what;
  }
}

TEST(ParkAlgilama, FirstFrameInsideCountsEvenWhileMovingAndOnlyWhenArmed) {
  Kucuk f;
  f.car->transform().SetPosition({0, 0, -6});
  f.k->parkkontrol = false;
  f.car->transform().SetPosition({0, 0, 0});
  f.te.Frames(3);
  EXPECT_FALSE(f.k->parkkontrol);  // disarmed: nothing happens
  EXPECT_EQ(f.icerik->anchoredPosition, cp::Vec2(0.f));

  f.k->parkkontrol = true;
  f.car->transform().SetPosition({0, 0, -6});
  // Creep forward 0.5 m a frame; the first frame with the box inside is the one.
  int frame = 0;
  for (; frame < 20 && f.k->parkkontrol; ++frame) {
    f.car->transform().SetPosition({0, 0, -6 + 0.5f * frame});
    f.te.Step();
  }
  // z = -1.5 is the first position with the car's back edge (-3.5) past the bay's (-4).
  EXPECT_EQ(frame, 10);
}

TEST(ParkAlgilama, SceneParkRunsTheSuccessRoutine) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  s.Run(1.6);
  ASSERT_TRUE(s.k().parkkontrol);
  s.PutCarInBay();
  s.Step();
  EXPECT_FALSE(s.k().parkkontrol);
  EXPECT_FALSE(s.drive().kontroller);  // the success routine locked the controls
  s.Run(2.05);
  EXPECT_TRUE(s.drive().kontroller);
  EXPECT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
}

}  // namespace
