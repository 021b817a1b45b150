// Drawn poses ease between the last two physics steps for bodies and cameras, while
// the game keeps reading the physics pose; poses set by code and jumps are drawn as
// they are. On the simulated clock: 60 frames a second against 50 steps.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace {

using cp::Vec3;

// Moves its object 1 m along +x in every physics tick (as the chase camera does).
class StepMover : public cp::Component {
 public:
  void OnPhysicsTick() override {
    transform().SetPosition(transform().position() + Vec3(step, 0.f, 0.f));
    ++ticks;
  }
  float step = 1.f;
  int ticks = 0;
};

// Sets its object's pose in every frame tick (code, not physics).
class FramePlacer : public cp::Component {
 public:
  void OnFrame() override { transform().SetPosition(at); }
  Vec3 at{0.f};
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(DrawnPoses, ACameraMovedInPhysicsTicksEasesBetweenItsLastTwoSteps) {
  cptest::TestEngine t(1.0 / 60);
  auto& cam = t->CreateObject("kamera");
  cam.AddComponent<cp::Camera>();
  auto& mover = cam.AddComponent<StepMover>();
  for (int frame = 0; frame < 12; ++frame) {
    t.Step();
    float x = cam.transform().position().x;  // the physics pose: whole metres
    EXPECT_FLOAT_EQ(x, static_cast<float>(mover.ticks));
    float f = t->stepFraction();
    EXPECT_GE(f, 0.f);
    EXPECT_LT(f, 1.f);
    // Drawn between the pose of the step before and the last one.
    if (mover.ticks >= 2) {
      EXPECT_NEAR(cam.transform().drawnPosition().x, x - 1.f + f, 1e-4f) << frame;
    }
  }
  // Over the frames the drawn pose moves on every frame, by 50/60 m on average.
  float before = cam.transform().drawnPosition().x;
  t.Step();
  float after = cam.transform().drawnPosition().x;
  EXPECT_NEAR(after - before, 50.f / 60.f, 0.2f);
}

TEST(DrawnPoses, AFallingBodyIsDrawnBetweenStepsAndItsChildrenFollow) {
  cptest::TestEngine t(1.0 / 60);
  auto& box = t->CreateObject("kutu");
  box.transform().SetPosition(Vec3(0.f, 50.f, 0.f));
  box.AddComponent<cp::Rigidbody>().mass = 10.f;
  box.AddComponent<cp::BoxCollider>();
  auto& child = t->CreateObject("teker", &box);
  child.transform().SetLocalPosition(Vec3(1.f, 0.f, 0.f));
  t.Frames(30);
  Vec3 physics = box.transform().position();
  Vec3 drawn = box.transform().drawnPosition();
  // A falling body is drawn a little above where physics has it, never below.
  EXPECT_GT(drawn.y, physics.y);
  EXPECT_LT(drawn.y - physics.y, 0.2f);
  ExpectNear(child.transform().drawnPosition(), drawn + Vec3(1.f, 0.f, 0.f));
  ExpectNear(child.transform().position(), physics + Vec3(1.f, 0.f, 0.f));
  // Objects without a body or camera are drawn where they are.
  auto& plain = t->CreateObject("duz");
  plain.AddComponent<StepMover>();
  t.Frames(3);
  ExpectNear(plain.transform().drawnPosition(), plain.transform().position());
}

TEST(DrawnPoses, PosesSetByCodeAndJumpsAreDrawnAtOnce) {
  cptest::TestEngine t(1.0 / 60);
  auto& cam = t->CreateObject("kamera");
  cam.AddComponent<cp::Camera>();
  auto& mover = cam.AddComponent<StepMover>();
  t.Frames(6);
  // Placed by code outside the physics ticks: drawn exactly there.
  cam.transform().SetPosition(Vec3(100.f, 0.f, 0.f));
  ExpectNear(cam.transform().drawnPosition(), Vec3(100.f, 0.f, 0.f));
  // and the next steps ease from there, not from the old place.
  t.Frames(3);
  EXPECT_GT(cam.transform().drawnPosition().x, 100.f);
  EXPECT_LT(cam.transform().drawnPosition().x, cam.transform().position().x + 1e-4f);
  // A jump made inside a physics tick (an origin shift moves everything by 60 m).
  mover.step = -60.f;
  t.Step();
  mover.step = 1.f;
  ExpectNear(cam.transform().drawnPosition(), cam.transform().position());
  // A component that sets the pose every frame tick is drawn where it set it.
  auto& placed = t->CreateObject("yerlesen");
  placed.AddComponent<cp::Camera>();
  auto& placer = placed.AddComponent<FramePlacer>();
  for (int i = 0; i < 5; ++i) {
    placer.at = Vec3(static_cast<float>(i), 2.f, 0.f);
    t.Step();
    ExpectNear(placed.transform().drawnPosition(), placer.at);
  }
}

}  // namespace
