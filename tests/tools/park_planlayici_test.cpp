// The drive planner on small lots built here: the curves it ends with reach their goal,
// its ways keep clear of everything and end in the bay, and a dead end too narrow to
// turn in asks for a manoeuvre of several points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/park_planlayici.h"
#include "tools/reeds_shepp.h"

namespace {

using planlayici::Poz;

constexpr double kPi = 3.14159265358979323846;

BolumEngeli Kutu(const char* tur, float x, float z, float en, float boy, float yon = 0) {
  BolumEngeli e;
  e.tur = tur;
  e.konum = {x, 0.f, z};
  e.boyut = {en, 1.2f, boy};
  e.yon = yon;
  return e;
}

// A lot with its boundary walls at x0..x1, z0..z1 and the car starting at the origin
// facing +Z (its middle 1 m ahead of the spawn point).
BolumTanimi Saha(float x0, float x1, float z0, float z1) {
  BolumTanimi b;
  b.oyuncuKonum = {0.f, 0.f, -1.f};
  b.sinirlar = {Kutu("sinir", x0, 0.5f * (z0 + z1), 0.5f, z1 - z0), Kutu("sinir", x1, 0.5f * (z0 + z1), 0.5f, z1 - z0),
                Kutu("sinir", 0.5f * (x0 + x1), z0, x1 - x0, 0.5f), Kutu("sinir", 0.5f * (x0 + x1), z1, x1 - x0, 0.5f)};
  return b;
}

// A dead-end street `en` metres wide between walls that count, the bay across its end.
BolumTanimi Cikmaz(float en) {
  BolumTanimi b = Saha(-en / 2 - 1.5f, en / 2 + 1.5f, -5.f, 12.f);
  b.engeller = {Kutu("duvar", -en / 2, 3.5f, 0.4f, 15.f), Kutu("duvar", en / 2, 3.5f, 0.4f, 15.f),
                Kutu("duvar", 0.f, 11.f, en + 0.4f, 0.4f)};
  b.parkBoyut = {3.2f, 7.2f};
  b.parkYon = 90.f;
  b.parkMerkez = {0.f, 0.f, 11.f - 0.2f - 0.3f - 1.6f};
  return b;
}

// Every pose of the way keeps the car's footprint off the obstacles, its last lies in
// the bay, and consecutive stretches run opposite ways.
void YolGecerli(const BolumTanimi& b, const planlayici::Sonuc& s) {
  ASSERT_TRUE(s.bulundu) << s.neden;
  for (std::size_t i = 1; i < s.parcalar.size(); ++i) EXPECT_NE(s.parcalar[i].geri, s.parcalar[i - 1].geri);
  const Poz& son = s.parcalar.back().noktalar.back();
  EXPECT_TRUE(planlayici::ParkEtmis(b, planlayici::OrtaOf(son), 0.f)) << son.x << ", " << son.z << " at " << son.yon;
  for (const planlayici::Parca& p : s.parcalar)
    for (const Poz& n : p.noktalar) {
      const Poz o = planlayici::OrtaOf(n);
      for (const BolumEngeli& e : b.engeller) {
        // Far enough from the obstacle's middle that the two boxes cannot meet along
        // the obstacle's own axes (the lots here are built of unturned boxes).
        const float r = 0.5f * std::hypot(1.9f, 4.8f);
        const bool uzak = std::fabs(o.x - e.konum.x) > 0.5f * e.boyut.x + r || std::fabs(o.z - e.konum.z) > 0.5f * e.boyut.z + r;
        if (uzak) continue;
        // Near one: the car's corners stay outside it.
        const double a = o.yon * kPi / 180;
        for (int k = 0; k < 4; ++k) {
          const double lx = (k & 1 ? 0.95 : -0.95), lz = (k & 2 ? 2.4 : -2.4);
          const double cx = o.x + lx * std::cos(a) + lz * std::sin(a), cz = o.z - lx * std::sin(a) + lz * std::cos(a);
          EXPECT_FALSE(std::fabs(cx - e.konum.x) < 0.5 * e.boyut.x && std::fabs(cz - e.konum.z) < 0.5 * e.boyut.z)
              << "a corner at " << cx << ", " << cz << " inside the " << e.tur << " at " << e.konum.x << ", " << e.konum.z;
        }
      }
    }
}

TEST(ReedsShepp, EveryPathReachesItsGoalAndTheObviousOnesAreShortest) {
  using reedsshepp::Poz;
  struct Case {
    const char* ne;
    Poz son;
    double enKisa;  // the shortest length, in turning radii; < 0: only at least the straight distance
  } cases[] = {
      {"straight ahead", {5, 0, 0}, 5},
      {"straight behind: reversing", {-3, 0, 0}, 3},
      {"a quarter circle to the left", {1, 1, kPi / 2}, kPi / 2},
      {"beside, turned round", {0, 4, kPi}, -1},
      {"close, at an angle", {0.3, -0.4, 2.0}, -1},
      {"far, behind and to the right", {-6, -5, -1.0}, -1},
  };
  for (const Case& c : cases) {
    const std::vector<reedsshepp::Yol> yollar = reedsshepp::Yollar({0, 0, 0}, c.son);
    ASSERT_FALSE(yollar.empty()) << c.ne;
    for (const reedsshepp::Yol& y : yollar) {
      const Poz e = reedsshepp::Sur({0, 0, 0}, y);
      EXPECT_NEAR(e.x, c.son.x, 1e-6) << c.ne;
      EXPECT_NEAR(e.y, c.son.y, 1e-6) << c.ne;
      EXPECT_NEAR(std::remainder(e.aci - c.son.aci, 2 * kPi), 0, 1e-6) << c.ne;
    }
    const double l = reedsshepp::Uzunluk(yollar.front());
    if (c.enKisa >= 0)
      EXPECT_NEAR(l, c.enKisa, 1e-6) << c.ne;
    else
      EXPECT_GE(l, std::hypot(c.son.x, c.son.y) - 1e-9) << c.ne;
  }
}

TEST(ParkPlanlayici, AnOpenLotIsDrivenInOneGoEndingInTheMiddleOfTheBay) {
  BolumTanimi b = Saha(-10.f, 10.f, -6.f, 30.f);
  b.parkMerkez = {5.f, 0.f, 20.f};
  b.parkBoyut = {2.6f, 6.6f};
  b.engeller = {Kutu("araba", 2.2f, 20.f, 1.9f, 4.6f), Kutu("araba", 7.8f, 20.f, 1.9f, 4.6f)};
  const planlayici::Sonuc s = planlayici::Planla(b, planlayici::Ayarlar{});
  YolGecerli(b, s);
  EXPECT_EQ(s.yonDegisimi(), 0);
  // The closing shot aims at the middle of the bay, turned like it.
  const Poz o = planlayici::OrtaOf(s.parcalar.back().noktalar.back());
  EXPECT_NEAR(o.x, 5.f, 0.01f);
  EXPECT_NEAR(o.z, 20.f, 0.01f);
  EXPECT_NEAR(std::remainder(o.yon, 180.f), 0.f, 0.1f);
  EXPECT_EQ(planlayici::EnAzYonDegisimi(b, 41.f, 0.05f, 4), 0);
}

// The bay across the end of a street: a car that comes in nose first must turn a
// quarter round in the street's width. Narrower streets ask for more points, and no
// way is found with fewer changes than the fewest.
TEST(ParkPlanlayici, ADeadEndTooNarrowToTurnInAsksForSeveralPoints) {
  const BolumTanimi genis = Cikmaz(12.f), dar = Cikmaz(8.4f);
  EXPECT_EQ(planlayici::EnAzYonDegisimi(genis, 41.f, 0.05f, 6), 0);
  EXPECT_EQ(planlayici::EnAzYonDegisimi(dar, 41.f, 0.05f, 1), -1);  // no way with one change or none

  planlayici::Ayarlar a;
  a.pay = 0.2f;
  a.direksiyon = 36.f;
  const planlayici::Sonuc s = planlayici::Planla(dar, a);
  YolGecerli(dar, s);
  EXPECT_GE(s.yonDegisimi(), 2);
}

// A car stopped on its way, facing away from the bay behind it, backs straight in.
TEST(ParkPlanlayici, ACarStoppedOnTheWaySetsOffWhicheverWayIsBest) {
  BolumTanimi b = Saha(-8.f, 8.f, -16.f, 16.f);
  b.parkMerkez = {0.f, 0.f, -8.f};
  b.parkBoyut = {3.f, 6.6f};
  b.engeller = {Kutu("bariyer", 0.f, 6.f, 6.f, 0.4f)};
  const Poz yolda = planlayici::ArkaAksOf(0.f, 2.f, 0.f);
  const planlayici::Sonuc s = planlayici::Planla(b, planlayici::Ayarlar{}, yolda, true);
  YolGecerli(b, s);
  ASSERT_EQ(s.parcalar.size(), 1u);
  EXPECT_TRUE(s.parcalar[0].geri);
}

}  // namespace
