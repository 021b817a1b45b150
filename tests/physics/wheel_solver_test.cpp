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

}  // namespace
