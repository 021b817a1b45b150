// Chase camera on the simulated clock: the target is a kinematic body whose velocity
// the test sets, so the camera sees exactly the speed each case needs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics.h"
#include "platform/render.h"
#include "support/test_engine.h"
#include "vehicle/AracKamera.h"
#include "vehicle/Arac_kamera.h"

namespace {

// Drives the chase camera against a target whose speed each case sets directly, then checks where
// the camera stands, which way it looks and how wide its view is. A case builds the fixture,
// changes rates, view variant or velocity, steps the 0.02 s clock and reads the camera's transform
// and field of view. Smoothing moves by rate times tick, so the chosen rates make one step cover a
// known share of the way. The last case covers a second camera component that finds its target's
// body but leaves its own transform alone.
struct Kamera {
  cptest::TestEngine te{0.02};
  cp::SceneObject* hedef = nullptr;
  cp::Rigidbody* rb = nullptr;
  cp::SceneObject* kam = nullptr;
  cp::Camera* cam = nullptr;
  Arac_kamera* k = nullptr;

  explicit Kamera(bool withBody = true, float heading = 0.f) {
    hedef = &te->CreateObject("araba");
    hedef->transform().SetPosition(cp::Vec3(3.f, 1.f, 7.f));
    hedef->transform().SetRotation(cp::AngleAxis(heading, cp::kUp));
    if (withBody) {
      rb = &hedef->AddComponent<cp::Rigidbody>();
      // Kinematic, so gravity neither drops the target nor alters the speed a case has set.
      rb->isKinematic = true;
    }
    kam = &te->CreateObject("kamera");
    // Ten behind and five above the target, which is where the default distance and height put the
    // camera for heading 0; such cases start already settled.
    kam->transform().SetPosition(cp::Vec3(3.f, 6.f, -3.f));
    cam = &kam->AddComponent<cp::Camera>();
    k = &kam->AddComponent<Arac_kamera>();
    k->Hedef = &hedef->transform();
  }
  float heading() { return kam->transform().eulerAngles().y; }
  // Horizontal direction from the camera to the target, as a heading in degrees.
  float lookHeading() {
    cp::Vec3 d = hedef->transform().position() - kam->transform().position();
    // Taking x before z makes 0 point along +Z and 90 along +X, matching the yaw of the
    // transforms; Repeat brings negative angles into 0 to 360.
    return cp::Repeat(glm::degrees(std::atan2(d.x, d.z)), 360.f);
  }
};

TEST(AracKamera, TargetWithoutRigidBodyNeitherMovesNorZooms) {
  Kamera c(false);
  cp::Vec3 before = c.kam->transform().position();
  c.te.Run(1.0);
  EXPECT_EQ(c.kam->transform().position(), before);
  EXPECT_EQ(c.cam->fieldOfView, 60.f);
}

TEST(AracKamera, SitsBehindAtDistanceAndLooksAtTheTarget) {
  Kamera c(true, 90.f);
  c.k->uyumhizi_donus = 100.f;  // rate × tick ≥ 1: jumps straight to the wanted values
  c.k->uyumhizi_yukseklik = 100.f;
  c.te.Step();
  cp::Vec3 p = c.kam->transform().position();
  EXPECT_NEAR(p.x, 3.f - 10.f, 1e-4f);  // heading 90: behind is towards -X
  EXPECT_NEAR(p.z, 7.f, 1e-4f);
  EXPECT_NEAR(p.y, 1.f + 5.f, 1e-4f);
  cp::Vec3 f = c.kam->transform().forward();
  cp::Vec3 want = glm::normalize(c.hedef->transform().position() - p);
  EXPECT_LT(glm::length(f - want), 1e-4f);
}

TEST(AracKamera, HeadingSmoothsTheShortWayRoundNorth) {
  Kamera c(true, 10.f);
  c.kam->transform().SetRotation(cp::AngleAxis(350.f, cp::kUp));
  // A plain average of 350 and 10 would give 180, so this half step tells the two ways round
  // apart.
  c.k->uyumhizi_donus = 25.f;  // t = 0.5 per 0.02 s tick
  c.te.Step();
  // Halfway from 350 to 10 the short way is 0, not 180.
  EXPECT_NEAR(cp::DeltaAngle(0.f, c.lookHeading()), 0.f, 0.01f);
}

TEST(AracKamera, HeightSmoothsByRateTimesTick) {
  Kamera c;
  c.k->uyumhizi_yukseklik = 10.f;  // t = 0.2
  // The camera already stands at the wanted height, 1 + 5 = 6, so this step must leave it there.
  c.te.Step();
  EXPECT_NEAR(c.kam->transform().position().y, 6.f + (6.f - 6.f) * 0.2f, 1e-4f);
  c.kam->transform().SetPosition(cp::Vec3(0.f, 16.f, 0.f));
  c.te.Step();
  // A fifth of the way from 16 down to 6 gives 14.
  EXPECT_NEAR(c.kam->transform().position().y, 16.f + (6.f - 16.f) * 0.2f, 1e-4f);
}

// A wanted heading of 0 means looking from behind the car, 180 from in front of it.
struct VariantCase {
  int variant;
  float localZSpeed;  // m/s along the car
  float wantHeading;  // the car faces 0
};
// Speed() is three times the m/s along the car, so variant 1 turns round only below -5/3 m/s.
// Variant 2 looks from the front at any speed, while 3 and 7 stay behind even in reverse.
const VariantCase kVariants[] = {
    {1, 5.f, 0.f},    {1, -5.f / 3.f, 0.f},  {1, -5.01f / 3.f, 180.f}, {1, -10.f, 180.f},
    {2, 0.f, 180.f},  {2, 20.f, 180.f},     {2, -10.f, 180.f},       {3, -10.f, 0.f},
    {7, -10.f, 0.f},
};

TEST(AracKamera, ViewVariantsChooseTheHeading) {
  for (const VariantCase& v : kVariants) {
    Kamera c;
    c.k->varyasyon = v.variant;
    c.k->uyumhizi_donus = 100.f;
    c.rb->SetVelocity(cp::Vec3(0.f, 0.f, v.localZSpeed));
    c.te.Step();
    // Compared as an angle difference, so that a heading just under 360 still counts as 0.
    EXPECT_NEAR(std::fabs(cp::DeltaAngle(v.wantHeading, c.lookHeading())), 0.f, 0.01f)
        << "variant " << v.variant << " speed " << c.k->Speed();
  }
}

TEST(AracKamera, ReversingViewSwingsBackWhenTheSpeedRecovers) {
  Kamera c;
  c.k->uyumhizi_donus = 100.f;
  // Gives a speed of -9, past the -5 limit.
  c.rb->SetVelocity(cp::Vec3(0.f, 0.f, -3.f));
  c.te.Step();
  EXPECT_NEAR(std::fabs(cp::DeltaAngle(180.f, c.lookHeading())), 0.f, 0.01f);
  c.rb->SetVelocity(cp::Vec3(0.f, 0.f, -1.f));  // speed -3: at or above -5
  c.te.Step();
  EXPECT_NEAR(std::fabs(cp::DeltaAngle(0.f, c.lookHeading())), 0.f, 0.01f);
}

TEST(AracKamera, ExactlyMinusFiveDoesNotTurnTheView) {
  Kamera c;
  c.rb->SetVelocity(cp::Vec3(0.f, 0.f, -5.f / 3.f));
  c.te.Step();
  // The comparison is exact because a rounding error below -5 would test the other side of the
  // limit.
  ASSERT_EQ(c.k->Speed(), -5.f);
  EXPECT_NEAR(std::fabs(cp::DeltaAngle(0.f, c.lookHeading())), 0.f, 0.01f);
}

TEST(AracKamera, FieldOfViewWidensWithSpeed) {
  struct Case {
    // The angle grows by 0.3 degrees for each m/s of total velocity, whatever its direction: 30
    // m/s ahead or sideways gives 60 + 9 = 69.
    cp::Vec3 v;
    float fov;
  } cases[] = {{{0, 0, 0}, 60.f}, {{0, 0, 30}, 69.f}, {{30, 0, 0}, 69.f}, {{0, 0, -100}, 90.f}};
  for (const Case& k : cases) {
    Kamera c;
    c.rb->SetVelocity(k.v);
    c.te.Step();
    EXPECT_NEAR(c.cam->fieldOfView, k.fov, 1e-4f);
  }
}

TEST(AracKamera, ChangedTargetIsPickedUpAndATargetWithoutBodyStopsTheZoom) {
  Kamera c;
  c.rb->SetVelocity(cp::Vec3(0, 0, 10));
  c.te.Step();
  EXPECT_NEAR(c.cam->fieldOfView, 63.f, 1e-4f);
  cp::SceneObject& baska = c.te->CreateObject("baska");
  auto& rb2 = baska.AddComponent<cp::Rigidbody>();
  rb2.isKinematic = true;
  rb2.SetVelocity(cp::Vec3(0, 0, 20));
  c.k->Hedef = &baska.transform();
  c.te.Step();
  EXPECT_EQ(c.k->RigidHedef(), &rb2);
  EXPECT_NEAR(c.cam->fieldOfView, 66.f, 1e-4f);
  cp::SceneObject& bos = c.te->CreateObject("bos");
  c.k->Hedef = &bos.transform();
  c.te.Step();
  EXPECT_EQ(c.k->RigidHedef(), nullptr);
  // Read after the step that dropped the body, so the half second that follows must not move the
  // camera at all.
  cp::Vec3 p = c.kam->transform().position();
  c.te.Run(0.5);
  EXPECT_EQ(c.kam->transform().position(), p);
}

TEST(AracKamera, ViewButtonCyclesVariantsDistanceAndHeight) {
  Kamera c;
  struct Step {
    int variant;
    float uzaklik, yukseklik;
  } steps[] = {{2, 10, 5}, {3, 4, 10}, {1, 7, 5}, {2, 7, 5}, {3, 4, 10}};
  for (const Step& s : steps) {
    c.k->vrsdegistir();
    EXPECT_EQ(c.k->varyasyon, s.variant);
    EXPECT_EQ(c.k->uzaklik, s.uzaklik);
    EXPECT_EQ(c.k->yukseklik, s.yukseklik);
  }
  // A variant outside the cycle stays as it is, and the distance keeps the 4 left by variant 3.
  c.k->varyasyon = 9;
  c.k->vrsdegistir();
  EXPECT_EQ(c.k->varyasyon, 9);
  EXPECT_EQ(c.k->uzaklik, 4.f);
}

TEST(AracKameraIkinci, FindsTheBodyAndStaysPut) {
  cptest::TestEngine te(0.02);
  cp::SceneObject& araba = te->CreateObject("araba");
  auto& rb = araba.AddComponent<cp::Rigidbody>();
  rb.isKinematic = true;
  cp::SceneObject& kam = te->CreateObject("kamera");
  kam.transform().SetPosition(cp::Vec3(1, 2, 3));
  auto& k = kam.AddComponent<AracKamera>();
  k.Arac = &araba.transform();
  te.Run(0.5);
  EXPECT_EQ(k.RigidArac(), &rb);
  EXPECT_EQ(kam.transform().position(), cp::Vec3(1, 2, 3));
}

}  // namespace
