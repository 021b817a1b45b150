// The police car and the world on the simulated clock: driving, steering, resting,
// slopes, contacts, bounds and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/physics.h"
#include "scenes/deneme_pisti.h"
#include "support/test_engine.h"

namespace {

// Loading the scene runs the lambda, which fills p, so the car is ready when the constructor ends.
// The lambda keeps this, so a Pist has to stay where it was built.
struct Pist {
  cptest::TestEngine te{0.02};
  sahneler::DenemePisti p;
  explicit Pist(float egim = 0.f) {
    te->RegisterScene("pist", [this, egim](cp::Engine& e) { p = sahneler::DenemePistiKur(e, egim); });
    te->LoadSceneNow("pist");
  }
  void Axes(float d, float g, float f) {
    te->input().SetDeviceAxis("Direksiyon", d);
    te->input().SetDeviceAxis("Gaz", g);
    te->input().SetDeviceAxis("Fren", f);
  }
  cp::Transform& tr() { return p.araba.kok->transform(); }
  // Signed speed along the car's heading: below zero in reverse, with sideways sliding left out.
  float ileri() { return glm::dot(p.araba.govde->velocity(), tr().forward()); }
};

TEST(AracFizik, AcceleratesBrakesAndReverses) {
  Pist a;
  a.te.Run(0.5);
  a.Axes(0, 1, 0);
  a.te.Run(3.0);
  float v = a.ileri();
  EXPECT_GT(v, 4.f);
  EXPECT_LT(v, 9.f);
  EXPECT_GT(a.p.araba.tekerler[2]->rpm(), 0.f);
  EXPECT_GT(a.tr().position().z, 5.f);
  EXPECT_NEAR(a.tr().position().x, 0.f, 0.01f);
  a.Axes(0, 0, 1);
  a.te.Run(3.0);
  EXPECT_NEAR(a.ileri(), 0.f, 0.01f);
  EXPECT_EQ(a.p.araba.tekerler[2]->rpm(), 0.f);
  a.Axes(0, -1, 0);
  a.te.Run(2.0);
  EXPECT_LT(a.ileri(), -2.f);
  EXPECT_LT(a.p.araba.tekerler[2]->rpm(), 0.f);  // rolling back: negative rate
  EXPECT_EQ(a.p.text_hiz->text, "0");
}

TEST(AracFizik, PositiveSteerTurnsRightNegativeLeft) {
  for (float dir : {1.f, -1.f}) {
    Pist a;
    a.te.Run(0.5);
    a.Axes(dir * 0.5f, 0.4f, 0);
    a.te.Run(3.0);
    // DeltaAngle gives the signed turn from zero: a yaw of 340 counts as -20, and times a dir of
    // -1 that is 20, so one check serves both sides.
    float heading = cp::DeltaAngle(0.f, a.tr().eulerAngles().y);
    EXPECT_GT(heading * dir, 10.f) << dir;
    EXPECT_GT(a.tr().position().x * dir, 0.2f) << dir;
  }
}

TEST(AracFizik, RestsStillWithoutInputAndOnSlopesWithTheBrake) {
  struct Case {
    float slope, brake;
  } cases[] = {{0.f, 0.f}, {0.f, 1.f}, {5.f, 1.f}, {10.f, 1.f}};
  for (const Case& c : cases) {
    Pist a(c.slope);
    a.Axes(0, 0, c.brake);
    a.te.Run(3.0);
    // Taken after three seconds of settling. The loop then keeps the largest distance from here
    // over all steps, so a shake that ends where it began counts too.
    cp::Vec3 p0 = a.tr().position();
    float worst = 0;
    for (int i = 0; i < 500; ++i) {
      a.te.Step();
      worst = std::max(worst, glm::length(a.tr().position() - p0));
    }
    EXPECT_LT(worst, 0.001f) << "slope " << c.slope << " brake " << c.brake;
    EXPECT_TRUE(a.p.araba.tekerler[0]->isGrounded());
  }
}

TEST(AracFizik, SlowCrawlDoesNotFreeze) {
  Pist a;
  a.Axes(0, 0.15f, 0);
  a.te.Run(8.0);
  float z = a.tr().position().z;
  // More than 0.2 in two seconds is a mean above 0.1 per second, which a car held still at low
  // speed would not reach.
  a.te.Run(2.0);
  EXPECT_GT(a.tr().position().z - z, 0.2f);
}

TEST(AracFizik, MovedByCodeTeleportsTheBody) {
  Pist a;
  a.te.Run(0.5);
  // Written to the transform between steps; the body has to take this pose over, not put its old
  // one back at the next step.
  a.tr().SetPosition(cp::Vec3(30.f, 0.f, -40.f));
  a.tr().SetRotation(cp::AngleAxis(90.f, cp::kUp));
  a.te.Run(0.5);
  EXPECT_NEAR(a.tr().position().x, 30.f, 0.01f);
  EXPECT_NEAR(a.tr().position().z, -40.f, 0.01f);
  EXPECT_NEAR(a.tr().eulerAngles().y, 90.f, 0.1f);
  a.Axes(0, 1, 0);
  a.te.Run(1.0);
  EXPECT_GT(a.tr().position().x, 30.5f);  // drives along its new heading, +X
}

TEST(AracFizik, GravitySwitchKeepsAFloatingCarInPlace) {
  Pist a;
  a.p.araba.govde->SetUseGravity(false);
  a.tr().SetPosition(cp::Vec3(0.f, 3.f, 0.f));
  a.te.Run(1.0);
  EXPECT_NEAR(a.tr().position().y, 3.f, 1e-4f);
  a.p.araba.govde->SetUseGravity(true);
  a.te.Run(2.0);
  EXPECT_NEAR(a.tr().position().y, 0.f, 0.03f);
}

TEST(AracFizik, WorldBoundsGrowWhenTheCarTurns) {
  Pist a;
  cp::Bounds b0 = a.p.araba.carpisma->WorldBounds();
  EXPECT_NEAR(b0.size().x, 1.9f, 1e-4f);
  EXPECT_NEAR(b0.size().z, 4.8f, 1e-4f);
  a.tr().SetRotation(cp::AngleAxis(45.f, cp::kUp));
  cp::Bounds b1 = a.p.araba.carpisma->WorldBounds();  // fresh, before any step
  // A rectangle turned 45 degrees spans (width + length) / sqrt(2) both ways: 6.7 / 1.414 = 4.74.
  // So x grows from 1.9 while z shrinks slightly from 4.8.
  float diag = (1.9f + 4.8f) / std::sqrt(2.f);
  EXPECT_NEAR(b1.size().x, diag, 1e-3f);
  EXPECT_NEAR(b1.size().z, diag, 1e-3f);
}

// Records contacts for the tests below.
struct Kayit : cp::Component {
  std::vector<std::string> with;
  void OnContact(cp::SceneObject& other) override { with.push_back(other.tag()); }
};

// The tag doubles as the object's name, and Kayit records it on contact. size is the full extent,
// not half of it.
cp::SceneObject& Kutu(cp::Engine& e, const char* tag, cp::Vec3 pos, cp::Vec3 size, bool trigger = false) {
  cp::SceneObject& o = e.CreateObject(tag);
  o.SetTag(tag);
  o.transform().SetPosition(pos);
  auto& bc = o.AddComponent<cp::BoxCollider>();
  bc.size = size;
  bc.isTrigger = trigger;
  return o;
}

TEST(AracFizik, ContactBeginsOncePerTouchAndNeverForTriggers) {
  Pist a;
  auto& kayit = a.p.araba.kok->AddComponent<Kayit>();
  Kutu(a.te.engine(), "tetik", cp::Vec3(0, 1, 6), cp::Vec3(4, 2, 1), true);
  // The near face is at 12 - 0.5 = 11.5, and the car's half length of 2.4 puts its origin at 9.1
  // when they touch.
  cp::SceneObject& duvar = Kutu(a.te.engine(), "duvar", cp::Vec3(0, 1, 12), cp::Vec3(6, 2, 1));
  auto& duvarKayit = duvar.AddComponent<Kayit>();
  a.te.Run(0.5);
  a.Axes(0, 0.3f, 0);
  a.te.Run(8.0);  // through the trigger, into the wall, and keeps pushing
  EXPECT_EQ(kayit.with, std::vector<std::string>{"duvar"});
  EXPECT_EQ(duvarKayit.with, std::vector<std::string>{"Untagged"});  // the car itself
  a.Axes(0, -0.5f, 0);
  a.te.Run(2.0);
  EXPECT_LT(a.tr().position().z, 8.5f);  // clear of the wall (touching at 9.1)
  a.Axes(0, 0, 1);
  a.te.Run(1.0);
  // Driving up again after a gap counts as a new touch, so a second entry is due, while the long
  // push before added none.
  a.Axes(0, 0.5f, 0);
  a.te.Run(4.0);
  EXPECT_EQ(kayit.with, (std::vector<std::string>{"duvar", "duvar"}));
}

TEST(AracFizik, ColliderOnAChildIsPartOfTheBodyAndReportsTheBody) {
  cptest::TestEngine te(0.02);
  Kutu(te.engine(), "zemin", cp::Vec3(0, -0.5f, 0), cp::Vec3(50, 1, 50));
  cp::SceneObject& govde = te->CreateObject("govde");
  govde.SetTag("kasa");
  govde.transform().SetPosition(cp::Vec3(0, 3, 0));
  auto& rb = govde.AddComponent<cp::Rigidbody>();
  rb.mass = 10.f;
  auto& kayit = govde.AddComponent<Kayit>();
  cp::SceneObject& parca = te->CreateObject("parca", &govde);
  parca.transform().SetLocalPosition(cp::Vec3(0, -1, 0));
  // Its underside hangs 1 + 0.25 below the body's origin. The child has no Rigidbody of its own,
  // so the box belongs to the parent's, and the contact goes to the recorder there.
  parca.AddComponent<cp::BoxCollider>().size = cp::Vec3(1, 0.5f, 1);
  auto& parcaKayit = parca.AddComponent<Kayit>();
  te.Run(3.0);
  // Rests on the child's box: the body's origin sits 1.25 m above the ground.
  EXPECT_NEAR(govde.transform().position().y, 1.25f, 0.05f);
  EXPECT_EQ(kayit.with, std::vector<std::string>{"zemin"});
  EXPECT_TRUE(parcaKayit.with.empty());
}

TEST(AracFizik, SameInputsGiveBitIdenticalRuns) {
  auto run = [] {
    Pist a;
    std::vector<float> out;
    for (int i = 0; i < 600; ++i) {
      // Full throttle through step 299, coasting to step 450 and braking after that, with the
      // steering swinging all along, so the comparison covers different driving states.
      a.Axes(std::sin(i * 0.02f), i < 300 ? 1.f : 0.f, i > 450 ? 1.f : 0.f);
      a.te.Step();
      cp::Vec3 p = a.tr().position();
      cp::Quat q = a.tr().rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, a.p.araba.tekerler[2]->rpm()});
    }
    return out;
  };
  std::vector<float> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // memcmp compares bits, so 0 and -0 differ where == would call them equal; the size check above
  // keeps it from reading past a shorter vector.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
