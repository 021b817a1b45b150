// Steering from the keyboard on the simulated clock: the keys turn the wheel at a rate
// that falls with speed and follows the steering speed setting; a pad or a script
// steers at once.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "scenes/deneme_pisti.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

struct Pist {
  cp::test::MemoryPrefs prefs;
  cptest::TestEngine te{0.02};
  sahneler::DenemePisti p;
  explicit Pist(std::optional<float> ayar = std::nullopt) {
    if (ayar) Myprefs::SetFloat(kayit::kYardimDireksiyon, *ayar);
    te->RegisterScene("pist", [this](cp::Engine& e) { p = sahneler::DenemePistiKur(e, 0.f); });
    te->LoadSceneNow("pist");
    te.Step();
  }
  float direksiyon() { return te->input().GetAxis(cp::kAxisSteer); }
  // Seconds from pressing `key` until the axis first reaches `hedef` in size.
  double Sure(cp::Key key, float hedef) {
    te->input().SetKey(key, true);
    double t = 0;
    while (std::fabs(direksiyon()) < hedef && t < 10) {
      te.Step();
      t += te.dt();
    }
    return t;
  }
  void HizaCik(float ms) {
    te->input().SetDeviceAxis("Gaz", 1.f);
    while (glm::length(p.araba.govde->velocity()) < ms) te.Step();
    te->input().SetDeviceAxis("Gaz", 0.f);
  }
};

TEST(DireksiyonKlavye, KeysTurnTheWheelRatherThanSnapIt) {
  Pist a;
  a.te->input().SetKey(cp::Key::D, true);
  a.te.Step();
  EXPECT_NEAR(a.direksiyon(), 4.f * 0.02f, 1e-4f);  // one step of the rate at rest
  a.te.Run(0.5);
  EXPECT_EQ(a.direksiyon(), 1.f);
  // Let go: back to the middle, three times as fast.
  a.te->input().SetKey(cp::Key::D, false);
  a.te.Run(0.04);
  EXPECT_NEAR(a.direksiyon(), 1.f - 2 * 12.f * 0.02f, 1e-4f);
  a.te.Run(0.1);
  EXPECT_EQ(a.direksiyon(), 0.f);
  // The other way: through the middle and on to the other lock.
  EXPECT_NEAR(a.Sure(cp::Key::Left, 1.f), 0.25, 0.03);
  EXPECT_EQ(a.direksiyon(), -1.f);
}

TEST(DireksiyonKlavye, TheFasterTheCarTheSlowerTheKeysSteer) {
  struct Durum {
    float hiz;  // m/s
    double enAz, enCok;  // seconds to full lock
  } durumlar[] = {{0.f, 0.23, 0.27}, {10.f, 0.45, 0.55}, {30.f, 0.9, 1.1}};
  for (const Durum& d : durumlar) {
    Pist a;
    if (d.hiz > 0) a.HizaCik(d.hiz);
    double t = a.Sure(cp::Key::Right, 1.f);
    EXPECT_GE(t, d.enAz) << d.hiz;
    EXPECT_LE(t, d.enCok) << d.hiz;
  }
}

TEST(DireksiyonKlavye, SteeringSpeedSettingScalesTheRate) {
  struct Durum {
    std::optional<float> ayar;
    double sure;  // to full lock at rest
  } durumlar[] = {{std::nullopt, 0.25}, {2.f, 0.125}, {0.5f, 0.5}, {9.f, 0.125}, {-3.f, 0.25}, {0.f, 0.25}};
  for (const Durum& d : durumlar) {
    Pist a(d.ayar);
    EXPECT_NEAR(a.Sure(cp::Key::A, 1.f), d.sure, 0.025) << (d.ayar ? *d.ayar : -99.f);
  }
}

TEST(DireksiyonKlavye, PadsSlidersAndScriptsSteerAtOnce) {
  Pist a;
  a.te->input().SetDeviceAxis(cp::kAxisSteer, -0.7f);
  EXPECT_FLOAT_EQ(a.direksiyon(), -0.7f);
  a.te.Step();
  EXPECT_FLOAT_EQ(a.direksiyon(), -0.7f);
  EXPECT_FLOAT_EQ(a.p.araba.tekerler[0]->steerAngle, -0.7f * 45.f);
}

}  // namespace
