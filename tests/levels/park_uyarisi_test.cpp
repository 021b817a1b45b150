// A car standing with a part over the bay's line is told which part and how far.
#include <gtest/gtest.h>

#include <cmath>

#include "boot/Dil.h"
#include "levels/ParkUyarisi.h"
#include "platform/physics.h"
#include "support/park_sahnesi.h"

namespace {

cp::Bounds Kutu(float x0, float z0, float x1, float z1) { return {cp::Vec3(x0, 0.f, z0), cp::Vec3(x1, 1.f, z1)}; }

TEST(ParkUyarisi, NamesTheSideThatSticksOutFurthestSeenFromTheCar) {
  const cp::Bounds bay = Kutu(-1.5f, -3.f, 1.5f, 3.f);
  const cp::Vec3 kuzey(0.f, 0.f, 1.f), dogu(1.f, 0.f, 0.f), guney(0.f, 0.f, -1.f);
  struct Case {
    const char* what;
    cp::Bounds car;
    cp::Vec3 ileri;
    const char* yan;  // nullptr: no line
    int santim;
  } cases[] = {
      {"rear over the back edge", Kutu(-1.f, -3.12f, 1.f, 1.5f), kuzey, "tasma_arka", 12},
      {"the same box, car facing the other way: its front", Kutu(-1.f, -3.12f, 1.f, 1.5f), guney, "tasma_on", 12},
      {"front over the far edge", Kutu(-1.f, -2.f, 1.f, 3.3f), kuzey, "tasma_on", 30},
      {"right side, car facing north", Kutu(-1.f, -2.f, 1.55f, 2.f), kuzey, "tasma_sag", 5},
      {"the same box, car facing south: its left", Kutu(-1.f, -2.f, 1.55f, 2.f), guney, "tasma_sol", 5},
      {"the same box, car facing east: its front", Kutu(-1.f, -2.f, 1.55f, 2.f), dogu, "tasma_on", 5},
      {"two sides: the further one", Kutu(-1.58f, -3.2f, 1.f, 2.f), kuzey, "tasma_arka", 20},
      {"a hair over counts a whole centimetre", Kutu(-1.f, -2.f, 1.f, 3.002f), kuzey, "tasma_on", 1},
      {"an edge touched exactly is over it", Kutu(-1.f, -2.f, 1.f, 3.f), kuzey, "tasma_on", 1},
      {"wholly inside: parked, nothing to say", Kutu(-1.f, -2.9f, 1.f, 2.9f), kuzey, nullptr, 0},
      {"beside the bay, not over it", Kutu(1.6f, -2.f, 3.6f, 2.f), kuzey, nullptr, 0},
      {"longer than the bay: over both ends", Kutu(-1.f, -3.1f, 1.f, 3.25f), kuzey, "tasma_on", 25},
  };
  for (const Case& c : cases) {
    auto t = ParkUyarisi::Hesapla(c.car, bay, c.ileri);
    ASSERT_EQ(t.has_value(), c.yan != nullptr) << c.what;
    if (!t) continue;
    EXPECT_EQ(t->yan, c.yan) << c.what;
    EXPECT_EQ(t->santim, c.santim) << c.what;
  }
}

// The car in the running level's bay, then moved `m` metres along `yon` (in the car's
// frame) past the room it had that way, so that it sticks out by `m`.
void Tasir(cptest::ParkSahnesi& s, cp::Vec3 yon, float m) {
  s.PutCarInBay();  // no frame runs in between: the car never counts as parked
  cp::Transform& t = s.car().transform();
  const cp::Vec3 d = t.TransformDirection(yon);
  const cp::Bounds a = s.k().oyuncucol->WorldBounds();
  const cp::Bounds b = s.obj("parknoktasi").GetComponent<cp::Collider>()->WorldBounds();
  float pay = 0;  // room between the car's edge and the bay's that way
  if (std::fabs(d.x) > std::fabs(d.z))
    pay = d.x > 0 ? b.max.x - a.max.x : a.min.x - b.min.x;
  else
    pay = d.z > 0 ? b.max.z - a.max.z : a.min.z - b.min.z;
  const cp::Vec3 p = t.position() + d * (pay + m);
  t.SetPosition(p);
}

TEST(ParkUyarisi, ALineAfterASecondStandingInBothLanguages) {
  struct Case {
    cp::Vec3 yon;
    float m;
    const char* tr;
    const char* en;
  } cases[] = {
      {{0.f, 0.f, -1.f}, 0.12f, "Arka 12 cm çizgiyi aşıyor", "Rear 12 cm over the line"},
      {{0.f, 0.f, 1.f}, 0.3f, "Ön 30 cm çizgiyi aşıyor", "Front 30 cm over the line"},
      {{-1.f, 0.f, 0.f}, 0.08f, "Sol 8 cm çizgiyi aşıyor", "Left 8 cm over the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.en);
    cptest::ParkSahnesi s;
    s.CardAlreadySeen();
    s.TapLevel(1, 1);
    s.Run(2.0);
    Tasir(s, c.yon, c.m);
    auto& uyari = *s.k().sceneObject().GetComponent<ParkUyarisi>();
    s.Run(0.8);
    EXPECT_FALSE(uyari.gosteriyor()) << "not before a second of standing";
    EXPECT_FALSE(s.obj("park_uyari").activeSelf());
    s.Run(0.4);
    ASSERT_TRUE(uyari.gosteriyor());
    EXPECT_TRUE(s.obj("park_uyari").activeSelf());
    EXPECT_EQ(s.label("park_uyari"), c.tr);
    EXPECT_TRUE(s.k().parkkontrol);  // not parked
    // The same in English.
    Dil::IcerikAyarla(cptest::AssetText("Dil_english.xml"));
    s.Run(0.1);
    EXPECT_EQ(s.label("park_uyari"), c.en);
    // Driving off puts it away at once; parking too.
    s.car().GetComponent<cp::Rigidbody>()->SetVelocity(s.car().transform().TransformDirection(c.yon) * -1.f);
    s.Step();
    EXPECT_FALSE(uyari.gosteriyor());
    s.PutCarInBay();
    s.car().GetComponent<cp::Rigidbody>()->SetVelocity(cp::Vec3(0.f));
    s.Run(1.5);
    EXPECT_FALSE(uyari.gosteriyor());
    EXPECT_FALSE(s.k().parkkontrol);  // parked
    Dil::IcerikAyarla(cptest::AssetText("Dil_turkce.xml"));
  }
}

TEST(ParkUyarisi, NothingAwayFromTheBayOrBeforeTheLevelRuns) {
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  s.Run(2.0);  // the level panel
  auto& uyari = *s.k().sceneObject().GetComponent<ParkUyarisi>();
  EXPECT_FALSE(uyari.gosteriyor());
  s.TapLevel(1, 1);
  s.Run(4.0);  // standing at the spawn point, away from the bay
  EXPECT_FALSE(uyari.gosteriyor());
  EXPECT_FALSE(s.obj("park_uyari").activeSelf());
}

}  // namespace
