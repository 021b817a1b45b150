// The wheel and tyre solver on its own, over a flat floor and a small integrator:
// what the car's handling rests on, without the physics library.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/wheel_rig.h"

namespace {

using cptest::WheelRig;

TEST(WheelSolver, CarriesTheCarsWeightAtItsRideHeight) {
  WheelRig rig;
  rig.Run(3.f);
  EXPECT_NEAR(rig.lastLift(), 1500.f * 9.81f, 1500.f * 9.81f * 0.01f);
  EXPECT_NEAR(rig.velocity().y, 0.f, 1e-3f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(rig.wheel(i).isGrounded()) << i;
    EXPECT_NEAR(rig.wheel(i).compression_, rig.wheel(i).suspensionDistance * 0.5f, 0.03f) << i;
    EXPECT_NEAR(rig.wheel(i).rpm(), 0.f, 0.5f) << i;
  }
}

TEST(WheelSolver, DrivenWheelsPushTheCarAndRollWithTheGround) {
  WheelRig rig;
  rig.Run(0.5f);
  rig.Controls(350.f, 0.f);
  rig.Run(3.f);
  float v = rig.forwardSpeed();
  EXPECT_GT(v, 4.f);
  EXPECT_LT(v, 9.f);
  // Traction below the tyre's limit: the driven wheel's rim runs close to the ground.
  for (int i = 2; i < 4; ++i) EXPECT_NEAR(rig.omega(i) * rig.wheel(i).radius, v, 0.1f * v) << i;
  // Free-rolling front wheels follow the ground.
  EXPECT_NEAR(rig.omega(0) * rig.wheel(0).radius, v, 0.02f * v);
  EXPECT_NEAR(rig.position().x, 0.f, 1e-3f);
}

TEST(WheelSolver, BrakeStopsTheCarAndHoldsIt) {
  WheelRig rig;
  rig.Run(0.5f);
  rig.Controls(350.f, 0.f);
  rig.Run(3.f);
  rig.Controls(0.f, 2200.f);
  rig.Run(4.f);
  EXPECT_NEAR(rig.forwardSpeed(), 0.f, 1e-3f);
  cp::Vec3 p = rig.position();
  rig.Run(2.f);
  EXPECT_LT(glm::length(rig.position() - p), 1e-3f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.omega(i), 0.f) << i;
}

TEST(WheelSolver, MotorCannotSpinAWheelPastItsRateLimit) {
  // Full throttle with the wheels in the air: the motor's rate limit is all that holds
  // the spin, and it holds it below the limit however long the throttle stays open.
  WheelRig rig;
  rig.SetFloor(false);
  rig.Controls(350.f, 0.f);
  rig.Run(5.f);
  const float limit = rig.wheel(2).motorRpmLimit;
  ASSERT_GT(limit, 0.f);
  for (int i = 2; i < 4; ++i) {
    EXPECT_LE(rig.wheel(i).rpm(), limit) << i;
    EXPECT_GT(rig.wheel(i).rpm(), 0.9f * limit) << i;
  }
  // Without a limit the same wheel winds up far beyond it.
  WheelRig free;
  free.SetFloor(false);
  for (int i = 2; i < 4; ++i) free.wheel(i).motorRpmLimit = 0.f;
  free.Controls(350.f, 0.f);
  free.Run(5.f);
  EXPECT_GT(free.wheel(2).rpm(), 3.f * limit);
}

TEST(WheelSolver, MotorLimitLeavesTorqueAgainstTheSpinAlone) {
  // Rolling forward beyond the limit's fade (downhill, say), reverse throttle still
  // brakes the wheel with the motor's whole torque.
  WheelRig rig;
  rig.SetFloor(false);
  rig.Controls(350.f, 0.f);
  rig.Run(5.f);
  float before = rig.omega(2);
  rig.Controls(-350.f, 0.f);
  rig.Step();
  float inertia = 0.5f * rig.wheel(2).mass * rig.wheel(2).radius * rig.wheel(2).radius;
  float expected = 350.f * rig.wheel(2).driveRatio * WheelRig::kDt / inertia;
  EXPECT_GE(before - rig.omega(2), expected);  // the whole torque, and a little spin drag
}

// Full brake from 50 km/h with the front wheels turned: with anti-lock brakes the car
// turns and the rear wheels keep turning while it slows; with the wheels locked at full
// lock it slides straight on. Either way it stops short, and the stop ends held.
TEST(WheelSolver, AntiLockBrakesKeepTheCarSteeringAndStopShort) {
  struct Case {
    bool antiLock;
    float steer;
    float minTurn, maxTurn;  // heading change, degrees
  } cases[] = {
      {true, 0.f, -0.5f, 0.5f},
      {true, 10.f, 15.f, 60.f},
      {true, 20.f, 40.f, 120.f},
      {true, 45.f, 15.f, 90.f},
      {false, 45.f, -3.f, 3.f},
  };
  for (const Case& c : cases) {
    WheelRig rig;
    for (int i = 0; i < 4; ++i) rig.wheel(i).antiLock = c.antiLock;
    rig.Run(0.5f);
    rig.Controls(350.f, 0.f);
    while (rig.forwardSpeed() < 50.f / 3.6f) rig.Step();
    cp::Vec3 start = rig.position();
    float heading = rig.heading();
    rig.Controls(0.f, 2200.f, c.steer);
    rig.Run(0.3f);
    float rearWhileBraking = rig.wheel(2).rpm();
    rig.Run(5.f);
    float turn = cp::DeltaAngle(heading, rig.heading());
    const char* what = c.antiLock ? "anti-lock" : "locking";
    EXPECT_GE(turn, c.minTurn) << what << " steer " << c.steer;
    EXPECT_LE(turn, c.maxTurn) << what << " steer " << c.steer;
    EXPECT_LT(glm::length(rig.position() - start), 16.f) << what << " steer " << c.steer;
    EXPECT_LT(glm::length(rig.velocity()), 1e-3f) << what << " steer " << c.steer;
    if (c.antiLock)
      EXPECT_GT(rearWhileBraking, 100.f) << "steer " << c.steer;
    else
      EXPECT_NEAR(rearWhileBraking, 0.f, 1.f) << "steer " << c.steer;
  }
}

TEST(WheelSolver, AntiLockStopsAsShortAsLockedWheels) {
  float distance[2];
  for (int abs = 0; abs < 2; ++abs) {
    WheelRig rig;
    for (int i = 0; i < 4; ++i) rig.wheel(i).antiLock = abs == 1;
    rig.Run(0.5f);
    rig.Controls(350.f, 0.f);
    while (rig.forwardSpeed() < 50.f / 3.6f) rig.Step();
    cp::Vec3 start = rig.position();
    rig.Controls(0.f, 2200.f);
    rig.Run(4.f);
    distance[abs] = glm::length(rig.position() - start);
  }
  EXPECT_LE(distance[1], distance[0]);
  EXPECT_GT(distance[1], 0.7f * distance[0]);
}

}  // namespace
