// Drive controllers without physics: the wheels sit on plain objects (no rigid
// body), so the tests set their rotation rate by hand and read the commands back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"
#include "vehicle/AracHizi.h"
#include "vehicle/Arac_kontrol_global.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

// A rotation rate at which a wheel of `radius` gives exactly `target` as estimate.
float RpmFor(float radius, float target) {
  // Treats the estimate as radius * 6 * rpm * 60 / 1000 and solves it for rpm: radius 0.34 and
  // target 60 give 1000 / 2.04, about 490.2. Float rounding can leave the estimate of this guess a
  // hair off the target.
  float guess = target * 1000.f / 60.f / (radius * 6.f);
  float up = guess, down = guess;
  // Walks away from the guess one representable float at a time in both directions, because the
  // tests need exact halves and an exact 180, where the nearest miss would land on the other side.
  for (int i = 0; i < 20000; ++i) {
    if (arac::HizTahmini(radius, up) == target) return up;
    if (arac::HizTahmini(radius, down) == target) return down;
    up = std::nextafter(up, 1e9f);
    down = std::nextafter(down, -1e9f);
  }
  // Reached when no float within 20000 steps gives the target; the result is then only close, so a
  // caller that depends on an exact hit has to check it.
  return guess;
}

// A car for either controller type. Wheels and models share one index: 0 front left, 1 front
// right, 2 rear left, 3 rear right. The constructor fills in the controller's references before
// the first Tick.
template <class Kontrol>
struct Arac {
  cptest::TestEngine te{0.02};
  cp::WheelCollider* w[4]{};
  cp::SceneObject* m[4]{};
  Kontrol* k = nullptr;
  cp::Text* hiz = nullptr;
  cp::Text* maxhiz = nullptr;

  // `radii` is null for 0.34 on each wheel, or points to four values in wheel order.
  explicit Arac(float radii[4] = nullptr) {
    cp::Engine& e = te.engine();
    cp::SceneObject& kok = e.CreateObject("araba");
    for (int i = 0; i < 4; ++i) {
      cp::SceneObject& t = e.CreateObject("teker" + std::to_string(i), &kok);
      // Odd indices go to the right (+X), the first two to the front (+Z): wheel 2 sits at (-0.8,
      // 0.4, -1.4).
      t.transform().SetLocalPosition(cp::Vec3(i % 2 ? 0.8f : -0.8f, 0.4f, i < 2 ? 1.4f : -1.4f));
      w[i] = &t.AddComponent<cp::WheelCollider>();
      w[i]->radius = radii ? radii[i] : 0.34f;
      // The models have no parent, so moving the car does not carry them along; they get to their
      // wheels only if the controller puts them there.
      m[i] = &e.CreateObject("model" + std::to_string(i));
    }
    cp::SceneObject& c = e.CreateObject("Canvas");
    hiz = &e.CreateObject("text_hiz", &c).AddComponent<cp::Text>();
    // A text the controller does not produce, so a label that was never written can be told from
    // one that shows 0.
    hiz->SetText("sahne");
    maxhiz = &e.CreateObject("text_maxhiz", &c).AddComponent<cp::Text>();
    maxhiz->SetText("sahne");
    k = &kok.AddComponent<Kontrol>();
    k->Tekercol_onsol = w[0];
    k->Tekercol_onsag = w[1];
    k->Tekercol_arkasol = w[2];
    k->Tekercol_arkasag = w[3];
    k->FL = m[0];
    k->FR = m[1];
    k->BL = m[2];
    k->BR = m[3];
    k->text_hiz = hiz;
    // Compiled in only for a controller type that has this member, which lets one fixture serve
    // both.
    if constexpr (requires { k->text_maxhiz; }) k->text_maxhiz = maxhiz;
  }
  cp::Input& in() { return te->input(); }
  void Axes(float d, float g, float f) {
    in().SetDeviceAxis("Direksiyon", d);
    in().SetDeviceAxis("Gaz", g);
    in().SetDeviceAxis("Fren", f);
  }
  // Turns the rear-left wheel alone; the speed estimate is taken from it.
  void Rpm(float rpm) { w[2]->rpm_ = rpm; }
  // One frame of 0.02 s: one physics tick, then the frame tick.
  void Tick() { te.Step(); }
};

struct EtiketDurumu {
  float estimate;  // of the rear-left wheel
  const char* label;
};
// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and 49.5 and 50.5 both give 50. A
// negative estimate shows 0.
const EtiketDurumu kEtiketler[] = {
    {0.f, "0"}, {0.4f, "0"}, {0.6f, "1"}, {1.5f, "2"}, {2.5f, "2"}, {3.5f, "4"}, {49.5f, "50"}, {50.5f, "50"}, {-12.f, "0"},
};

TEST(AracKontrolGlobal, SpeedLabelRoundsHalvesToEvenAndTopSpeedOnlyGrows) {
  Arac<Arac_kontrol_global> a;
  int best = 0;
  for (const auto& c : kEtiketler) {
    a.Rpm(RpmFor(0.34f, c.estimate));
    // Stops the test if RpmFor fell back to its guess, since a value just beside a half would
    // round differently.
    ASSERT_EQ(arac::HizTahmini(0.34f, a.w[2]->rpm()), c.estimate);
    a.Tick();
    EXPECT_EQ(a.hiz->text, c.label) << "estimate " << c.estimate;
    int n = c.estimate > 0 ? std::stoi(c.label) : 0;
    if (n > best) best = n;
    EXPECT_EQ(a.k->TMaxHiz(), best) << "estimate " << c.estimate;
    // The top speed label is first written when the best rises above 0, so the first two rows
    // still find the scene's text. The best then runs 1, 2, 2, 4, 50 and stays at 50 for the last
    // two rows.
    EXPECT_EQ(a.maxhiz->text, best > 0 ? std::to_string(best) : "sahne") << "estimate " << c.estimate;
  }
}

TEST(AracKontrolGlobal, LowerSpeedUpdatesOnlyTheSpeedLabel) {
  Arac<Arac_kontrol_global> a;
  a.Rpm(RpmFor(0.34f, 80.f));
  a.Tick();
  EXPECT_EQ(a.maxhiz->text, "80");
  // Any write to the label, even of the same 80, would replace this marker.
  a.maxhiz->SetText("marker");
  a.Rpm(RpmFor(0.34f, 60.f));
  a.Tick();
  EXPECT_EQ(a.hiz->text, "60");
  EXPECT_EQ(a.maxhiz->text, "marker");
}

// The same rotation rate on radii 0.34 and 0.36 gives two different speeds, and the label shows a
// dash. At rate 0 both come to 0 and agree, so a number appears.
TEST(AracKontrolGlobal, DashOnlyWhenRearRadiiDifferAndTheWheelTurns) {
  float radii[4] = {0.34f, 0.34f, 0.34f, 0.36f};
  Arac<Arac_kontrol_global> a(radii);
  a.Rpm(0.f);
  a.Tick();
  EXPECT_EQ(a.hiz->text, "0");
  a.Rpm(300.f);
  a.Tick();
  EXPECT_EQ(a.hiz->text, "-");
  // Front radii do not take part in the free-drive estimates.
  float front[4] = {0.3f, 0.4f, 0.34f, 0.34f};
  Arac<Arac_kontrol_global> b(front);
  b.Rpm(300.f);
  b.Tick();
  EXPECT_NE(b.hiz->text, "-");
}

// Full scale is 45 degrees of steering, 350 of motor torque and 2200 of brake torque, so the axes
// give -0.5 * 45 = -22.5, 0.8 * 350 = 280 and 0.25 * 2200 = 550. The front wheels steer, the rear
// ones drive and all four brake.
TEST(AracKontrolGlobal, CommandsFollowTheAxes) {
  Arac<Arac_kontrol_global> a;
  a.Axes(-0.5f, 0.8f, 0.25f);
  a.Tick();
  EXPECT_FLOAT_EQ(a.w[0]->steerAngle, -22.5f);
  EXPECT_FLOAT_EQ(a.w[1]->steerAngle, -22.5f);
  EXPECT_FLOAT_EQ(a.w[2]->motorTorque, 280.f);
  EXPECT_FLOAT_EQ(a.w[3]->motorTorque, 280.f);
  EXPECT_EQ(a.w[0]->motorTorque, 0.f);
  EXPECT_EQ(a.w[1]->motorTorque, 0.f);
  for (auto* w : a.w) EXPECT_FLOAT_EQ(w->brakeTorque, 550.f);
  EXPECT_EQ(a.w[2]->steerAngle, 0.f);
}

TEST(AracKontrolGlobal, AtTopSpeedTheTorqueStaysAsItWas) {
  Arac<Arac_kontrol_global> a;
  a.Axes(0, 1, 0);
  a.Rpm(RpmFor(0.34f, 150.f));
  a.Tick();
  EXPECT_FLOAT_EQ(a.w[2]->motorTorque, 350.f);
  // Exactly the top speed counts as top speed: letting go changes nothing.
  a.Rpm(RpmFor(0.34f, 180.f));
  // Throttle released and brake full: the torque keeps the 350 of the previous tick, while the
  // brake still follows its axis.
  a.Axes(0, 0, 1);
  a.Tick();
  EXPECT_FLOAT_EQ(a.w[2]->motorTorque, 350.f);
  EXPECT_FLOAT_EQ(a.w[3]->motorTorque, 350.f);
  EXPECT_FLOAT_EQ(a.w[0]->brakeTorque, 2200.f);
  // Below it again the torque follows "Gaz".
  a.Rpm(RpmFor(0.34f, 179.f));
  a.Tick();
  EXPECT_EQ(a.w[2]->motorTorque, 0.f);
}

// The limit looks at the signed estimate, so -500 is far below 180 and the full -350 is applied.
// Neither the label nor the top speed counts reverse.
TEST(AracKontrolGlobal, ReversingHasNoSpeedLimit) {
  Arac<Arac_kontrol_global> a;
  a.Axes(0, -1, 0);
  a.Rpm(RpmFor(0.34f, -500.f));
  a.Tick();
  EXPECT_FLOAT_EQ(a.w[2]->motorTorque, -350.f);
  EXPECT_EQ(a.hiz->text, "0");
  EXPECT_EQ(a.k->TMaxHiz(), 0);
}

TEST(AracKontrolGlobal, WheelModelsTakeThePhysicsWheelPoses) {
  Arac<Arac_kontrol_global> a;
  a.w[0]->compression_ = 0.12f;
  a.w[0]->spinAngle_ = 30.f;
  // Steers by 45 degrees on top of the 30 degrees of spin, so the wheel's forward vector has an X
  // part of sin 45 * cos 30, about 0.61.
  a.Axes(1, 0, 0);
  a.Tick();
  for (int i = 0; i < 4; ++i) {
    cp::Vec3 p;
    cp::Quat q;
    a.w[i]->GetWorldPose(p, q);
    EXPECT_EQ(a.m[i]->transform().position(), p) << i;
    EXPECT_LT(glm::length(a.m[i]->transform().rotation() * cp::kForward - q * cp::kForward), 1e-5f) << i;
  }
  // Steered right: the front model points towards +X.
  EXPECT_GT((a.m[0]->transform().rotation() * cp::kForward).x, 0.5f);
}

// The pose worked out afresh from the wheel's state, not from anything kept.
void TazePoz(const cp::WheelCollider& w, cp::Vec3& p, cp::Quat& q) {
  const cp::Transform& t = w.transform();
  // The compression shifts the centre along the wheel object's own down axis, not the world's,
  // which matters once the car is tilted.
  p = t.TransformPoint(w.center) + -t.up() * w.compression_;
  // Read from the right: spin about the axle first, then steer about up, then the object's
  // rotation. With spin and steer swapped, the steering axis would roll round with the wheel.
  q = t.rotation() * cp::AngleAxis(w.steerAngle, cp::kUp) * cp::AngleAxis(w.spinAngle_, cp::kRight);
}

TEST(AracKontrolGlobal, WheelModelsFollowEveryChangeOfTheirWheels) {
  struct Case {
    const char* what;
    std::function<void(Arac<Arac_kontrol_global>&)> change;
  };
  // One change for each input of the pose: the wheel's own state, its object and the car above it.
  // The last two move the model instead, so a controller that skips writing while the wheel is
  // unchanged would fail there.
  const Case cases[] = {
      {"nothing", [](auto&) {}},
      {"compression", [](auto& a) { a.w[0]->compression_ = 0.05f; }},
      {"spin", [](auto& a) { a.w[0]->spinAngle_ = 91.f; }},
      {"steer", [](auto& a) { a.Axes(-0.5f, 0, 0); }},
      {"centre", [](auto& a) { a.w[0]->center = cp::Vec3(0.f, -0.1f, 0.02f); }},
      {"car moved", [](auto& a) { a.w[0]->sceneObject().parent()->transform().SetPosition(cp::Vec3(3.f, 0.f, 1.f)); }},
      {"car turned", [](auto& a) { a.w[0]->sceneObject().parent()->transform().SetRotation(cp::AngleAxis(40.f, cp::kUp)); }},
      {"wheel object moved", [](auto& a) { a.w[0]->transform().SetLocalPosition(cp::Vec3(-0.7f, 0.3f, 1.5f)); }},
      {"model moved by code", [](auto& a) { a.m[0]->transform().SetPosition(cp::Vec3(9.f)); }},
      {"model turned by code", [](auto& a) { a.m[0]->transform().SetRotation(cp::AngleAxis(10.f, cp::kRight)); }},
  };
  for (const Case& c : cases) {
    Arac<Arac_kontrol_global> a;
    a.w[0]->compression_ = 0.12f;
    a.w[0]->spinAngle_ = 30.f;
    a.Axes(1, 0, 0);
    // Two ticks let the pose settle, so that the change below is the only thing new in the third.
    a.Tick();
    a.Tick();
    c.change(a);
    a.Tick();
    cp::Vec3 p;
    cp::Quat q;
    TazePoz(*a.w[0], p, q);
    EXPECT_EQ(a.m[0]->transform().position(), p) << c.what;
    EXPECT_LT(glm::length(a.m[0]->transform().rotation() * cp::kForward - q * cp::kForward), 1e-6f) << c.what;
    // Forward and up together pin down the rotation; forward alone would miss a roll about itself.
    EXPECT_LT(glm::length(a.m[0]->transform().rotation() * cp::kUp - q * cp::kUp), 1e-6f) << c.what;
    cp::Vec3 gp;
    cp::Quat gq;
    a.w[0]->GetWorldPose(gp, gq);
    EXPECT_EQ(gp, p) << c.what;
    EXPECT_EQ(gq, q) << c.what;
  }
}

class AracKontrolParket : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so no stored setting passes from one test to
  // the next.
  cp::test::MemoryPrefs prefs;
};

// The parking car with its two sound sources and the sound switch as given.
struct Parket : Arac<Arac_kontrol_parket> {
  cp::AudioSource* mars = nullptr;
  cp::AudioSource* rolanti = nullptr;
  explicit Parket(float radii[4] = nullptr) : Arac(radii) {
    cp::SceneObject& s = te->CreateObject("sesler");
    mars = &s.AddComponent<cp::AudioSource>();
    mars->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"mars", 1.2});
    rolanti = &s.AddComponent<cp::AudioSource>();
    rolanti->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"motor_rolanti", 2.0});
    rolanti->loop = true;
    // Pitch 0.5 and volume 0.3 match none of the values the controller sets, so an untouched idle
    // sound can be recognised.
    rolanti->SetPitch(0.5f);
    rolanti->SetVolume(0.3f);
    k->ses_mars = mars;
    k->ses_bekleme = rolanti;
  }
};

TEST_F(AracKontrolParket, LockedControlsBrakeFullyWhileTheLabelGoesOn) {
  Myprefs::SetInt(kayit::kAyarSes, 1);
  Parket a;
  a.Axes(1, 1, 0);
  a.Rpm(RpmFor(0.34f, 40.f));
  a.Tick();
  EXPECT_FLOAT_EQ(a.w[0]->steerAngle, 45.f);
  EXPECT_FLOAT_EQ(a.w[2]->motorTorque, 350.f);
  // The axes stay at full steering and throttle, so the zeros, the full brake and the
  // zero-throttle idle sound (1.0 and 0.7) come from the lock alone. After unlocking, one tick
  // brings back 45 degrees.
  a.k->kontroller = false;
  a.Rpm(RpmFor(0.34f, 30.f));
  a.Tick();
  EXPECT_EQ(a.w[0]->steerAngle, 0.f);
  EXPECT_EQ(a.w[1]->steerAngle, 0.f);
  EXPECT_EQ(a.w[2]->motorTorque, 0.f);
  EXPECT_EQ(a.w[3]->motorTorque, 0.f);
  for (auto* w : a.w) EXPECT_FLOAT_EQ(w->brakeTorque, 2200.f);
  EXPECT_FLOAT_EQ(a.rolanti->pitch(), 1.0f);
  EXPECT_FLOAT_EQ(a.rolanti->volume(), 0.7f);
  EXPECT_EQ(a.hiz->text, "30");
  EXPECT_EQ(a.k->TMaxHiz(), 40);
  a.k->kontroller = true;
  a.Tick();
  EXPECT_FLOAT_EQ(a.w[0]->steerAngle, 45.f);
  EXPECT_EQ(a.w[0]->brakeTorque, 0.f);
}

TEST_F(AracKontrolParket, IdleSoundFollowsTheSignOfTheThrottleWhenSoundIsOn) {
  struct Case {
    float gaz, pitch, volume;
  } cases[] = {{0.3f, 1.2f, 1.1f}, {0.f, 1.0f, 0.7f}, {-0.2f, 0.95f, 0.65f}};
  Myprefs::SetInt(kayit::kAyarSes, 1);
  Parket a;
  for (const Case& c : cases) {
    a.Axes(0, c.gaz, 0);
    a.Tick();
    EXPECT_TRUE(a.k->SesSekillendirme());
    EXPECT_FLOAT_EQ(a.rolanti->pitch(), c.pitch) << c.gaz;
    EXPECT_FLOAT_EQ(a.rolanti->volume(), c.volume) << c.gaz;
  }
}

TEST_F(AracKontrolParket, SoundSwitchOtherThanOneLeavesTheIdleSoundAlone) {
  // The fixture's store lasts through the three rounds, so the round that stores nothing has to
  // come first.
  for (const char* stored : {"", "0", "2"}) {
    if (*stored) Myprefs::SetInt(kayit::kAyarSes, std::stoi(stored));
    Parket a;
    a.Axes(0, 1, 0);
    a.Tick();
    EXPECT_FALSE(a.k->SesSekillendirme()) << stored;
    EXPECT_FLOAT_EQ(a.rolanti->pitch(), 0.5f) << stored;
    EXPECT_FLOAT_EQ(a.rolanti->volume(), 0.3f) << stored;
  }
}

TEST_F(AracKontrolParket, SoundSwitchIsReadOnceAtStart) {
  Parket a;
  // The controller starts in this tick and reads the switch; the value stored afterwards goes
  // unnoticed by this car.
  a.Tick();
  Myprefs::SetInt(kayit::kAyarSes, 1);
  a.Axes(0, 1, 0);
  a.Tick();
  EXPECT_FALSE(a.k->SesSekillendirme());
  EXPECT_FLOAT_EQ(a.rolanti->pitch(), 0.5f);
}

TEST_F(AracKontrolParket, MotorStartPlaysStarterThenIdleAfterThreeSeconds) {
  Parket a;  // sound switch off: the routine plays both anyway
  a.Tick();
  cp::Routine r = a.k->MarsaBas();
  EXPECT_EQ(a.mars->playCount(), 0);  // not running until someone starts it
  cp::SceneObject& sahip = a.te->CreateObject("seviye");
  struct Sahip : cp::Component {};
  auto& owner = sahip.AddComponent<Sahip>();
  // Runs the routine at once up to its first wait: the starter is already playing before any frame
  // has passed. The owner is a bare component on another object, not the car.
  owner.StartRoutine(std::move(r));
  EXPECT_TRUE(a.mars->isPlaying());
  EXPECT_FALSE(a.rolanti->isPlaying());
  // 2.9 s and then 0.2 s put the checks on either side of the 3 s mark.
  a.te.Run(2.9);
  EXPECT_FALSE(a.rolanti->isPlaying());
  a.te.Run(0.2);
  EXPECT_TRUE(a.rolanti->isPlaying());
  EXPECT_EQ(a.mars->playCount(), 1);
  EXPECT_EQ(a.rolanti->playCount(), 1);
}

// From 180 up the throttle reaches the wheels without the factor 350, so 0.5 gives 0.5 where the
// free-drive controller would keep its last torque. Reverse throttle at 180 is cut the same way,
// but rolling backwards at -300 is not.
TEST_F(AracKontrolParket, AtTopSpeedTheRearWheelsGetTheBareThrottle) {
  Parket a;
  struct Case {
    float estimate, gaz, torque;
  } cases[] = {{179.f, 1.f, 350.f}, {180.f, 1.f, 1.f}, {200.f, 0.5f, 0.5f}, {180.f, -1.f, -1.f}, {-300.f, -1.f, -350.f}};
  for (const Case& c : cases) {
    a.Axes(0, c.gaz, 0);
    a.Rpm(RpmFor(0.34f, c.estimate));
    a.Tick();
    EXPECT_FLOAT_EQ(a.w[2]->motorTorque, c.torque) << c.estimate;
    EXPECT_FLOAT_EQ(a.w[3]->motorTorque, c.torque) << c.estimate;
    EXPECT_EQ(a.w[0]->motorTorque, 0.f);
  }
}

// Here the front radii count too, unlike in free drive, so each wheel in turn gets the odd 0.35.
TEST_F(AracKontrolParket, DashWhenAnyRadiusDiffersAndTheWheelTurns) {
  for (int odd = 0; odd < 4; ++odd) {
    float radii[4] = {0.34f, 0.34f, 0.34f, 0.34f};
    radii[odd] = 0.35f;
    Parket a(radii);
    a.Rpm(0.f);
    a.Tick();
    EXPECT_EQ(a.hiz->text, "0") << odd;
    a.Rpm(200.f);
    a.Tick();
    EXPECT_EQ(a.hiz->text, "-") << odd;
  }
  Parket same;
  same.Rpm(RpmFor(0.34f, 3.5f));
  same.Tick();
  EXPECT_EQ(same.hiz->text, "4");
  same.Rpm(RpmFor(0.34f, 2.5f));
  same.Tick();
  EXPECT_EQ(same.hiz->text, "2");
  EXPECT_EQ(same.k->TMaxHiz(), 4);
}

}  // namespace
