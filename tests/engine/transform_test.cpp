// World conventions: Y up, Z forward, X right; Euler Z then X then Y, read back in [0, 360).
#include <gtest/gtest.h>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace {

void ExpectNear(cp::Vec3 a, cp::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Conventions, APositiveTurnAboutYCarriesForwardTowardsRight) {
  ExpectNear(cp::AngleAxis(90, cp::kUp) * cp::kForward, cp::kRight);
  // A positive pitch tilts the nose down; a positive roll carries up towards -X.
  ExpectNear(cp::AngleAxis(90, cp::kRight) * cp::kForward, -cp::kUp);
  ExpectNear(cp::AngleAxis(90, cp::kForward) * cp::kUp, -cp::kRight);
}

TEST(Conventions, EulerRoundTripsAndWrapsIntoZeroTo360) {
  const cp::Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {45, 350, 5}, {0, 720 + 15, 0}, {80, 100, 170}};
  for (cp::Vec3 e : cases) {
    cp::Vec3 back = cp::ToEuler(cp::FromEuler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
    // Same rotation, whatever the representation.
    cp::Quat a = cp::FromEuler(e), b = cp::FromEuler(back);
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(cp::ToEuler(cp::FromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(Conventions, EulerOrderIsZThenXThenY) {
  cp::Quat q = cp::FromEuler({90, 90, 0});
  // Pitch down first (forward -> down), then the heading turn leaves down as down.
  ExpectNear(q * cp::kForward, -cp::kUp);
  // Right is turned by the heading only: +X -> -Z.
  ExpectNear(q * cp::kRight, -cp::kForward);
}

TEST(Conventions, AngleHelpers) {
  EXPECT_FLOAT_EQ(cp::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(cp::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(cp::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(cp::LerpAngle(350, 10, 2.f), 370);  // t clamps to 1
  EXPECT_EQ(cp::RoundHalfEven(2.5), 2);
  EXPECT_EQ(cp::RoundHalfEven(3.5), 4);
  EXPECT_EQ(cp::RoundHalfEven(-2.5), -2);
  EXPECT_EQ(cp::RoundHalfEven(0.49), 0);
}

TEST(Transforms, WorldAndLocalPosesThroughAHierarchy) {
  cptest::TestEngine t;
  auto& parent = t->CreateObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = t->CreateObject("c", &parent);
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), cp::kRight);
  child.transform().SetPosition({10, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
  // Reparenting keeps the world pose.
  child.SetParent(nullptr);
  ExpectNear(child.transform().position(), {10, 4, 0});
  ExpectNear(child.transform().forward(), cp::kRight);
}

TEST(Transforms, LookAtAndDirectionsIntoTheLocalFrame) {
  cptest::TestEngine t;
  auto& o = t->CreateObject("o");
  o.transform().SetPosition({0, 0, 0});
  o.transform().LookAt({5, 0, 5});
  EXPECT_NEAR(o.transform().eulerAngles().y, 45.f, 1e-3f);
  ExpectNear(o.transform().up(), cp::kUp);
  o.transform().LookAt({0, 0, -3});
  EXPECT_NEAR(o.transform().eulerAngles().y, 180.f, 1e-3f);
  // Moving along world +Z is moving backwards for an object that faces -Z.
  ExpectNear(o.transform().InverseTransformDirection({0, 0, 2}), {0, 0, -2});
  // Looking at its own position changes nothing.
  cp::Quat before = o.transform().rotation();
  o.transform().LookAt({0, 0, 0});
  EXPECT_NEAR(std::fabs(glm::dot(before, o.transform().rotation())), 1.f, 1e-6f);
}

TEST(Transforms, BoxBoundsGrowWhenTurned) {
  cptest::TestEngine t;
  auto& car = t->CreateObject("car");
  auto& box = car.AddComponent<cp::BoxCollider>();
  box.size = {2, 1.5f, 4};
  cp::Bounds b = box.WorldBounds();
  ExpectNear(b.size(), {2, 1.5f, 4});
  car.transform().SetEulerAngles({0, 45, 0});
  b = box.WorldBounds();
  float diag = (2 + 4) / std::sqrt(2.f);
  ExpectNear(b.size(), {diag, 1.5f, diag}, 1e-3f);
}

// Bounds are kept between moves: every change that moves the box shows at once.
TEST(Transforms, BoxBoundsFollowEveryMoveOfTheBoxItsObjectAndItsParents) {
  cptest::TestEngine t;
  auto& lot = t->CreateObject("lot");
  auto& wall = t->CreateObject("wall", &lot);
  auto& box = wall.AddComponent<cp::BoxCollider>();
  box.size = {2, 1, 4};
  auto near = [&](cp::Vec3 lo, cp::Vec3 hi) {
    cp::Bounds b = box.WorldBounds();
    ExpectNear(b.min, lo, 1e-4f);
    ExpectNear(b.max, hi, 1e-4f);
  };
  near({-1, -0.5f, -2}, {1, 0.5f, 2});
  near({-1, -0.5f, -2}, {1, 0.5f, 2});  // asked again, unchanged
  wall.transform().SetPosition({10, 0, 0});
  near({9, -0.5f, -2}, {11, 0.5f, 2});
  lot.transform().SetPosition({0, 5, 0});  // the parent moves the wall with it
  near({9, 4.5f, -2}, {11, 5.5f, 2});
  lot.transform().SetLocalScale({2, 1, 1});
  near({18, 4.5f, -2}, {22, 5.5f, 2});
  box.size = {1, 1, 1};
  near({19, 4.5f, -0.5f}, {21, 5.5f, 0.5f});
  box.center = {0, 0, 3};
  near({19, 4.5f, 2.5f}, {21, 5.5f, 3.5f});
  lot.transform().SetEulerAngles({0, 90, 0});
  near({2.5f, 4.5f, -21}, {3.5f, 5.5f, -19});
  wall.SetParent(nullptr, false);  // its local pose becomes its world pose
  near({9.5f, -0.5f, 2.5f}, {10.5f, 0.5f, 3.5f});
}

}  // namespace

namespace {

// Setting both at once leaves the same local pose, bit for bit, as setting the position
// and then the rotation, under parents turned, scaled (unevenly, even to zero) and nested.
TEST(Transform, PositionAndRotationTogetherAsOneAfterTheOther) {
  struct Case {
    cp::Vec3 pos, scale;
    cp::Vec3 euler;
    bool nested;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}, false},
      {{1.5f, -2.f, 7.f}, {1, 1, 1}, {10, 250, 5}, false},
      {{-3.f, 0.4f, 2.f}, {2.f, 0.5f, 3.f}, {33, 71, 190}, true},
      {{0.f, 1.f, 0.f}, {1.f, 0.f, 1.f}, {0, 90, 0}, true},
  };
  const cp::Vec3 world(0.25f, -1.75f, 4.5f);
  const cp::Quat worldRot = cp::FromEuler({12, 200, -7});
  for (const Case& c : cases) {
    cptest::TestEngine te;
    cp::Engine& e = te.engine();
    cp::SceneObject& root = e.CreateObject("kok");
    root.transform().SetPosition(c.pos * 0.5f);
    root.transform().SetEulerAngles(c.euler * 0.3f);
    cp::SceneObject& parent = c.nested ? e.CreateObject("ara", &root) : root;
    parent.transform().SetLocalPosition(c.pos);
    parent.transform().SetLocalEulerAngles(c.euler);
    parent.transform().SetLocalScale(c.scale);
    cp::SceneObject& a = e.CreateObject("a", &parent);
    cp::SceneObject& b = e.CreateObject("b", &parent);
    a.transform().SetPositionAndRotation(world, worldRot);
    b.transform().SetPosition(world);
    b.transform().SetRotation(worldRot);
    EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
    EXPECT_EQ(a.transform().localRotation(), b.transform().localRotation());
  }
}

}  // namespace
