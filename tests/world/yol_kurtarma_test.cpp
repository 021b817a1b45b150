// The free drive off the road: the plain is solid wherever it is seen, and the car is
// put back on the road on request or by itself when it is stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/surus_sahneleri.h"
#include "vehicle/Arac_kontrol_global.h"
#include "world/YolKurtarma.h"

namespace {

struct Serbest : cptest::SerbestSurusSahnesi {
  cp::Transform& tr() { return araba().transform(); }
  cp::Rigidbody& govde() { return *araba().GetComponent<cp::Rigidbody>(); }
  YolKurtarma& kurtarma() { return Bilesen<YolKurtarma>(); }
  Arac_kontrol_global& kontrol() { return *araba().GetComponent<Arac_kontrol_global>(); }
  // Drives off the road to the right, far out onto the plain.
  void TarlayaSur() {
    Eksen(0.f, 1.f);
    te.Run(4.0);
    Eksen(0.6f, 1.f);
    te.Run(1.5);
    Eksen(0.f, 1.f);
    te.Run(6.0);
  }
  bool YolUstunde() {
    cp::Vec3 p = tr().position();
    return std::fabs(p.x - 3.f) < 0.01f && std::fabs(p.y) < 0.05f;
  }
};

TEST(SerbestSurusZemin, ThePlainBesideTheRoadCarriesTheCar) {
  Serbest s;
  s.TarlayaSur();
  cp::Vec3 p = s.tr().position();
  EXPECT_GT(p.x, 60.f);  // well past the road's own verges (40 m out)
  EXPECT_NEAR(p.y, -0.05f, 0.1f);
  EXPECT_NEAR(s.govde().velocity().y, 0.f, 0.1f);
  Arac_kontrol_global& k = s.kontrol();
  for (cp::WheelCollider* w : {k.Tekercol_onsol, k.Tekercol_onsag, k.Tekercol_arkasol, k.Tekercol_arkasag})
    EXPECT_TRUE(w->isGrounded());
  // The speed on the label is the car's speed (the estimate's 6 for 2π aside).
  float kmh = glm::length(s.govde().velocity()) * 3.6f;
  EXPECT_NEAR(s.kontrol().Hiz(), kmh * 6.f / 6.2832f, 0.05f * kmh);
  EXPECT_EQ(s.kurtarma().Sayac(), 0);  // driving on the plain is not being stuck
  // Throttle let go after the turn: the car slows (it once drove on by itself with the
  // estimate run away past top speed), and the estimate keeps to its speed.
  s.Eksen(0.f, 0.f);
  for (int i = 0; i < 8; ++i) {
    float once = glm::length(s.govde().velocity());
    s.te.Run(0.5);
    float v = glm::length(s.govde().velocity());
    EXPECT_LT(v, once) << i;
    EXPECT_NEAR(s.kontrol().Hiz(), v * 3.6f * 6.f / 6.2832f, 0.05f * v * 3.6f + 0.5f) << i;
  }
}

TEST(SerbestSurusZemin, ButtonAndKeyPutTheCarBackOnTheRoadAtRest) {
  for (bool tus : {false, true}) {
    SCOPED_TRACE(tus ? "R key" : "button");
    Serbest s;
    s.TarlayaSur();
    float z = s.tr().position().z;
    if (tus) {
      s.te->input().SetKey(cp::Key::R, true);
      s.te.Step();
      s.te->input().SetKey(cp::Key::R, false);
    } else {
      ASSERT_TRUE(s.te->ui().PressButton("b_yoladon"));
    }
    s.Eksen(0.f, 0.f);
    s.te.Step();
    EXPECT_TRUE(s.YolUstunde()) << s.tr().position().x << " " << s.tr().position().y;
    EXPECT_NEAR(s.tr().position().z, z, 3.f);  // level with where it left, ahead of it at most
    EXPECT_NEAR(cp::DeltaAngle(0.f, s.tr().eulerAngles().y), 0.f, 0.5f);
    EXPECT_LT(glm::length(s.govde().velocity()), 0.1f);
    EXPECT_NEAR(s.kontrol().Tekercol_arkasol->rpm(), 0.f, 1.f);
    EXPECT_EQ(s.kurtarma().Sayac(), 1);
    EXPECT_TRUE(s.te->log().Contains("the car is put back on the road"));
    // And it drives on from there along the road.
    s.Eksen(0.f, 1.f);
    s.te.Run(3.0);
    EXPECT_GT(s.tr().position().z, z + 5.f);
    EXPECT_NEAR(s.tr().position().x, 3.f, 0.2f);
  }
}

TEST(SerbestSurusZemin, AStuckCarIsPutBackByItself) {
  struct Durum {
    const char* ne;
    cp::Quat donus;
    float yukseklik, gaz;
    double once, sonra;  // not yet put back after `once` s, put back by `sonra` s
  } durumlar[] = {
      {"on its roof", cp::AngleAxis(180.f, cp::kForward), 1.5f, 0.f, 2.5, 4.0},
      {"on its side, throttle open", cp::AngleAxis(90.f, cp::kForward), 1.f, 1.f, 2.5, 4.0},
      {"fallen below the world", cp::Quat(1.f, 0.f, 0.f, 0.f), -20.f, 0.f, 0.0, 0.1},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ne);
    Serbest s;
    s.te.Run(1.0);
    s.tr().SetPosition(cp::Vec3(30.f, d.yukseklik, 40.f));
    s.tr().SetRotation(d.donus);
    s.govde().SetUseGravity(d.yukseklik > 0.f);
    s.Eksen(0.f, d.gaz);
    if (d.once > 0) {
      s.te.Run(d.once);
      EXPECT_EQ(s.kurtarma().Sayac(), 0);
    }
    s.govde().SetUseGravity(true);
    s.te.Run(d.sonra - d.once);
    EXPECT_EQ(s.kurtarma().Sayac(), 1);
    s.Eksen(0.f, 0.f);
    s.te.Run(1.0);
    EXPECT_TRUE(s.YolUstunde()) << s.tr().position().x << " " << s.tr().position().y;
    EXPECT_GT(s.tr().up().y, 0.99f);
  }
}

}  // namespace
