// The "R" beside the speed read-out while the car rolls backwards.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/physics.h"
#include "support/park_sahnesi.h"
#include "vehicle/GeriIsareti.h"

namespace {

TEST(GeriIsareti, ShowsWhileTheCarRollsBackwardsAndTheReadoutStaysAtZero) {
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  s.TapLevel(1, 1);
  s.Run(2.0);
  EXPECT_FALSE(s.obj("geri_isareti").activeSelf());
  // Reverse on the real car: the throttle pulled back.
  s.engine().input().SetDeviceAxis(cp::kAxisThrottle, -1.f);
  s.Run(1.5);
  const cp::Vec3 v = s.car().transform().InverseTransformDirection(s.car().GetComponent<cp::Rigidbody>()->velocity());
  ASSERT_LT(v.z, -0.5f);
  EXPECT_TRUE(s.obj("geri_isareti").activeSelf());
  EXPECT_EQ(s.label("geri_isareti"), "R");
  EXPECT_EQ(s.label("text_hiz"), "0");
  // Still rolling back with the throttle let go: still reversing.
  s.engine().input().SetDeviceAxis(cp::kAxisThrottle, 0.f);
  s.Step();
  EXPECT_TRUE(s.obj("geri_isareti").activeSelf());
  // Stopped, then forwards: gone.
  s.engine().input().SetDeviceAxis(cp::kAxisBrake, 1.f);
  s.Run(2.0);
  s.engine().input().SetDeviceAxis(cp::kAxisBrake, 0.f);
  EXPECT_FALSE(s.obj("geri_isareti").activeSelf());
  s.engine().input().SetDeviceAxis(cp::kAxisThrottle, 1.f);
  s.Run(1.0);
  EXPECT_FALSE(s.obj("geri_isareti").activeSelf());
  EXPECT_NE(s.label("text_hiz"), "0");
}

}  // namespace
