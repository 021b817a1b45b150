// The overhead view in both driving scenes: its own button and the V key switch it on
// and off, it stays right above the car with the car's nose up the screen (in a level
// above the car and its bay, both in the picture), it leaves the chase camera's view
// cycle alone, and with the aid switched off it is not there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "support/park_sahnesi.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/UsttenKamera.h"

namespace {

// One driving scene: the free drive alone, or a level of the level scene under way.
struct Sahne {
  explicit Sahne(bool park, int yardim = -1) {
    if (park) {
      park_ = std::make_unique<cptest::ParkSahnesi>(1);
      if (yardim >= 0) {
        // Stored, then the scene again: the aids read their settings as it starts.
        Myprefs::SetInt(kayit::kYardimUstten, yardim);
        park_->engine().LoadSceneNow("Oyun_Park");
        park_->Run(0.1);
      }
      park_->TapLevel(1, 1);
      park_->Run(2.0);
      // A touch of the brake: the level's start view gives the camera back.
      park_->engine().input().SetDeviceAxis("Fren", 1.f);
      park_->Run(0.05);
      park_->engine().input().SetDeviceAxis("Fren", 0.f);
    } else {
      prefs_ = std::make_unique<cp::test::MemoryPrefs>();
      if (yardim >= 0) Myprefs::SetInt(kayit::kYardimUstten, yardim);
      te_ = std::make_unique<cptest::TestEngine>(1.0 / 60);
      sahneler::HepsiniKaydet(te_->engine());
      (*te_)->LoadSceneNow(sahneler::kSerbestSurus);
      te_->Step();
    }
  }
  cp::Engine& e() { return park_ ? park_->engine() : te_->engine(); }
  void Run(double s) { park_ ? park_->Run(s) : te_->Run(s); }
  void Tus(cp::Key k) {
    e().input().SetKey(k, true);
    Run(0.02);
    e().input().SetKey(k, false);
    Run(0.02);
  }
  cp::Transform& araba() { return e().FindWithTag("oyuncu")->transform(); }
  cp::Transform& kamera() { return e().MainCamera()->transform(); }
  UsttenKamera& ustten() { return *e().FindComponents<UsttenKamera>().front(); }
  Arac_kamera& takip() { return *e().MainCamera()->sceneObject().GetComponent<Arac_kamera>(); }
  // The overhead view, checked: straight above the car, looking down, nose up.
  // In a level, the car and the whole bay are in the picture, clear of its edges.
  void Ustunde() {
    cp::Vec3 a = araba().position(), k = kamera().position();
    if (!park_) {
      EXPECT_NEAR(k.x, a.x, 1e-3f);
      EXPECT_NEAR(k.z, a.z, 1e-3f);
      EXPECT_NEAR(k.y - a.y, ustten().yukseklik, 1e-3f);
    } else {
      EXPECT_GE(k.y - a.y, ustten().yukseklik - 1e-3f);
      const cp::Bounds b = e().Find("parknoktasi")->GetComponent<cp::Collider>()->WorldBounds();
      const float t = std::tan(glm::radians(e().MainCamera()->fieldOfView) / 2.f);
      const cp::Vec2 ekran = e().ui().screenSize();
      const float en = ekran.x > 0 ? ekran.x / ekran.y : 16.f / 9.f;
      for (cp::Vec3 p : {a, cp::Vec3(b.min.x, 0.f, b.min.z), cp::Vec3(b.max.x, 0.f, b.min.z), cp::Vec3(b.min.x, 0.f, b.max.z),
                         cp::Vec3(b.max.x, 0.f, b.max.z)}) {
        const cp::Vec3 d = glm::inverse(kamera().rotation()) * (p - k);
        ASSERT_GT(d.z, 0.f);
        EXPECT_LE(std::fabs(d.x / d.z / (t * en)), 0.75f);
        EXPECT_LE(std::fabs(d.y / d.z / t), 0.75f);
      }
    }
    EXPECT_NEAR(kamera().forward().y, -1.f, 1e-3f);
    cp::Vec3 burun = araba().forward();
    burun.y = 0.f;
    EXPECT_GT(glm::dot(kamera().up(), glm::normalize(burun)), 0.999f);
  }

  std::unique_ptr<cptest::ParkSahnesi> park_;
  std::unique_ptr<cp::test::MemoryPrefs> prefs_;
  std::unique_ptr<cptest::TestEngine> te_;
};

TEST(UsttenKamera, ButtonAndKeySwitchItAndItFollowsTheCar) {
  for (bool park : {false, true}) {
    SCOPED_TRACE(park ? "level" : "free drive");
    Sahne s(park);
    int varyasyon = s.takip().varyasyon;
    ASSERT_TRUE(s.e().ui().PressButton("b_ustten"));
    s.Run(0.1);
    EXPECT_TRUE(s.ustten().Acik());
    EXPECT_FALSE(s.takip().enabled());
    s.Ustunde();
    // Driving and turning: still above it, nose up.
    s.e().input().SetDeviceAxis("Gaz", 0.5f);
    s.e().input().SetDeviceAxis("Direksiyon", 0.6f);
    s.Run(2.0);
    s.Ustunde();
    s.e().input().SetDeviceAxis("Gaz", 0.f);
    s.e().input().SetDeviceAxis("Direksiyon", 0.f);
    // The chase camera's cycle goes on as ever underneath.
    s.Tus(cp::Key::C);
    EXPECT_EQ(s.takip().varyasyon, varyasyon == 1 ? 2 : varyasyon);
    s.Ustunde();
    // V: back to the chase camera, which takes over again.
    s.Tus(cp::Key::V);
    EXPECT_FALSE(s.ustten().Acik());
    EXPECT_TRUE(s.takip().enabled());
    s.Run(3.0);
    EXPECT_LT(s.kamera().position().y - s.araba().position().y, 8.f);
    s.Tus(cp::Key::V);
    EXPECT_TRUE(s.ustten().Acik());
    s.Ustunde();
  }
}

TEST(UsttenKamera, SwitchedOffTheAidHasNoOverheadView) {
  for (bool park : {false, true}) {
    SCOPED_TRACE(park ? "level" : "free drive");
    Sahne s(park, 0);
    EXPECT_FALSE(s.e().ui().PressButton("b_ustten"));
    s.Tus(cp::Key::V);
    EXPECT_FALSE(s.ustten().Acik());
    EXPECT_TRUE(s.takip().enabled());
  }
}

}  // namespace
