// Endless road: three segments of 60 m, the car a plain object moved by the test.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/test_engine.h"
#include "world/Sistem_sonsuzyol.h"

namespace {

// Builds a bare scene around Sistem_sonsuzyol and checks which segment moves, when and how far.
// The constructor wires the component before the first engine step, because its start hook sets
// the first trigger and checks it at once. From then on a test places the car, lets the clock run
// and reads back the segments, degisim and the trigger. One check moves at most one segment, so
// the length of each run decides how many moves can happen.
struct Yol {
  cptest::TestEngine te{0.02};
  cp::SceneObject* arac = nullptr;
  cp::SceneObject* y[3]{};
  Sistem_sonsuzyol* s = nullptr;

  // Segment centres sit at the running sum of the lengths: 0, 60 and 120 by default, 0, 50 and 110
  // for lengths of 50, 60 and 70.
  explicit Yol(float carZ = 0.f, int degisim = 0, float lengths[3] = nullptr) {
    float z = 0.f;
    for (int i = 0; i < 3; ++i) {
      float len = lengths ? lengths[i] : 60.f;
      y[i] = &te->CreateObject("Yol_" + std::to_string(i + 1));
      // Off zero in x and y, so that a move which changed more than z would show.
      y[i]->transform().SetPosition(cp::Vec3(2.f, -1.f, z));
      auto& bc = y[i]->AddComponent<cp::BoxCollider>();
      bc.size = cp::Vec3(10.f, 1.f, len);
      z += len;
    }
    arac = &te->CreateObject("arac");
    arac->transform().SetPosition(cp::Vec3(0.f, 0.f, carZ));
    s = &te->CreateObject("sistem").AddComponent<Sistem_sonsuzyol>();
    s->arac = arac;
    s->Yol_1 = y[0];
    s->Yol_2 = y[1];
    s->Yol_3 = y[2];
    s->degisim = degisim;
  }
  float z(int i) { return y[i]->transform().position().z; }
  void Car(float z) { arac->transform().SetPosition(cp::Vec3(0.f, 0.f, z)); }
};

TEST(SistemSonsuzyol, FirstCheckAtStartMovesTheRearSegment) {
  Yol r(45.5f);
  r.te.Step();  // start hook: trigger 60 - 15 = 45, checked at once
  EXPECT_EQ(r.z(0), 180.f);
  EXPECT_EQ(r.y[0]->transform().position().x, 2.f);
  EXPECT_EQ(r.y[0]->transform().position().y, -1.f);
  EXPECT_EQ(r.s->degisim, 1);
  EXPECT_EQ(r.s->EylemNoktasi(), 120.f - 15.f);
}

TEST(SistemSonsuzyol, BelowTheTriggerNothingMoves) {
  Yol r(44.9f);
  r.te.Run(2.0);
  EXPECT_EQ(r.z(0), 0.f);
  EXPECT_EQ(r.s->degisim, 0);
  EXPECT_EQ(r.s->EylemNoktasi(), 45.f);
}

TEST(SistemSonsuzyol, SegmentsLeapfrogInTurnAsTheCarAdvances) {
  Yol r(0.f);
  r.te.Step();
  // A trigger lies a quarter of a segment before the next centre: after the second move Yol_1
  // waits at 180, giving 180 - 15 = 165. State 3 moves Yol_1 again and leads back to 1, not 0.
  struct Move {
    float carZ;
    int degisim;
    int moved;
    float newZ, trigger;
  } moves[] = {{46, 1, 0, 180, 105}, {106, 2, 1, 240, 165}, {166, 3, 2, 300, 225}, {226, 1, 0, 360, 285}};
  for (const Move& m : moves) {
    r.Car(m.carZ);
    r.te.Run(0.2);
    EXPECT_EQ(r.s->degisim, m.degisim) << m.carZ;
    EXPECT_EQ(r.z(m.moved), m.newZ) << m.carZ;
    EXPECT_EQ(r.s->EylemNoktasi(), m.trigger) << m.carZ;
  }
}

TEST(SistemSonsuzyol, TwoTriggersInOneIntervalGiveOneMovePerCheck) {
  Yol r(0.f);
  r.te.Step();
  r.Car(170.f);  // past 45 and 105 at once
  r.te.Run(0.2);
  EXPECT_EQ(r.s->degisim, 1);
  EXPECT_EQ(r.z(1), 60.f);
  r.te.Run(0.2);
  EXPECT_EQ(r.s->degisim, 2);
  EXPECT_EQ(r.z(1), 240.f);
  // 170 is past the third trigger, 165, as well, so the third check moves a segment too.
  r.te.Run(0.2);
  EXPECT_EQ(r.s->degisim, 3);
}

TEST(SistemSonsuzyol, ChecksEveryFifthOfASecond) {
  Yol r(0.f);
  r.te.Step();       // first check at t = 0.02
  r.te.Run(0.1);     // t = 0.12
  r.Car(50.f);
  r.te.Run(0.08);    // t = 0.20: the next check is due at 0.22
  EXPECT_EQ(r.s->degisim, 0);
  r.te.Run(0.04);
  EXPECT_EQ(r.s->degisim, 1);
}

TEST(SistemSonsuzyol, OutOfRangeStateNeverMovesButKeepsChecking) {
  for (int d : {-1, 4, 9}) {
    // At 500 the car is well past the trigger, so it is the state alone that holds the segments
    // still.
    Yol r(500.f, d);
    r.te.Run(1.0);
    EXPECT_EQ(r.z(0), 0.f);
    EXPECT_EQ(r.z(1), 60.f);
    EXPECT_EQ(r.z(2), 120.f);
    EXPECT_EQ(r.s->degisim, d);
    r.s->degisim = 0;  // the checker still runs
    r.te.Run(0.2);
    EXPECT_EQ(r.s->degisim, 1);
  }
}

TEST(SistemSonsuzyol, DrivingBackMovesNothing) {
  Yol r(0.f);
  r.te.Step();
  r.Car(46.f);
  r.te.Run(0.2);
  r.Car(-200.f);
  r.te.Run(2.0);
  EXPECT_EQ(r.s->degisim, 1);
  EXPECT_EQ(r.z(0), 180.f);
}

TEST(SistemSonsuzyol, EachMoveUsesItsOwnSegmentsLength) {
  float lengths[3] = {50.f, 60.f, 70.f};
  Yol r(40.f, 0, lengths);
  r.te.Step();  // trigger: 50 - 15 = 35
  EXPECT_EQ(r.z(0), 150.f);                    // 0 + 3 × 50
  EXPECT_EQ(r.s->EylemNoktasi(), 110.f - 17.5f);  // Yol_3 at 110, length 70
}

}  // namespace
