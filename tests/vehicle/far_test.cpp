// The lamps: the brake lamps follow the brake axis in the very frame it changes; an
// indicator press flashes its side amber twice in 0.7 s steps, and two presses run side
// by side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/routine_scheduler.h"
#include "platform/input.h"
#include "vehicle/SliderJoyStick.h"
#include "vehicle/donanim.h"

namespace {

using donanim::Donanim;

TEST(AracSistemFar, BrakeLampsFollowTheBrakeAxisEveryFrame) {
  Donanim d;
  const PolisArabasi::Lambalar& l = d.araba.lamba;
  struct Durum {
    float fren;
    bool kirmizi;
  };
  // Exactly 0 (and below) is white; anything above, however small, red.
  const Durum durumlar[] = {{0.f, false}, {0.0001f, true}, {1.f, true}, {0.f, false}, {-0.5f, false}, {0.3f, true}};
  for (const Durum& c : durumlar) {
    SCOPED_TRACE(c.fren);
    d.te->input().SetDeviceAxis(cp::kAxisBrake, c.fren);
    d.te.Step();
    for (cp::MeshRenderer* lens : {l.stop_sol, l.stop_sag, l.stop_ust})
      EXPECT_EQ(lens->material, c.kirmizi ? l.kirmizi : l.beyaz) << lens->sceneObject().name();
  }
  // The on-screen brake slider lights them too.
  d.te->input().SetDeviceAxis(cp::kAxisBrake, 0.f);
  d.ekran.kaydiricilar.fren->sceneObject().GetComponent<cp::Slider>()->SetValue(0.6f);
  d.te.Frames(2);
  EXPECT_EQ(l.stop_ust->material, l.kirmizi);
}

// Each write of the indicator routine shows when the test puts a marker material on
// the lenses just before the moment: at the moment the routine's material replaces it.
TEST(AracSistemFar, IndicatorFlashesTwiceAndTwoPressesRunSideBySide) {
  struct Adim {
    double t;
    bool sari;
  };
  struct Durum {
    const char* ad;
    std::vector<double> basmalar;  // seconds after the start
    std::vector<Adim> adimlar;
    double son;  // no write after this
  };
  const Durum durumlar[] = {
      {"one press", {0.0}, {{0.0, true}, {0.7, false}, {1.4, true}, {2.1, false}}, 2.1},
      {"a second press 0.3 s later",
       {0.0, 0.3},
       {{0.0, true}, {0.3, true}, {0.7, false}, {1.0, false}, {1.4, true}, {1.7, true}, {2.1, false}, {2.4, false}},
       2.4},
  };
  for (const Durum& c : durumlar) {
    SCOPED_TRACE(c.ad);
    Donanim d;
    const PolisArabasi::Lambalar& l = d.araba.lamba;
    auto isaret = cp::Material::Make("isaret", cp::Vec4(0.f, 1.f, 0.f, 1.f));
    std::size_t basilan = 0;
    for (const Adim& a : c.adimlar) {
      SCOPED_TRACE(a.t);
      d.Kadar(a.t - 0.05);
      l.sinyal_arka_sol->SetMaterial(isaret);
      l.sinyal_on_sol->SetMaterial(isaret);
      d.Kadar(a.t);
      while (basilan < c.basmalar.size() && c.basmalar[basilan] <= a.t + 1e-9) {
        ASSERT_TRUE(d.Bas("b_sinyal_sol"));
        ++basilan;
      }
      for (cp::MeshRenderer* lens : {l.sinyal_arka_sol, l.sinyal_on_sol})
        EXPECT_EQ(lens->material, a.sari ? l.sari : l.beyaz) << lens->sceneObject().name();
      // The other side never moves.
      EXPECT_EQ(l.sinyal_arka_sag->material, l.beyaz);
    }
    d.Kadar(c.son + 0.05);
    l.sinyal_arka_sol->SetMaterial(isaret);
    d.Kadar(c.son + 2.0);
    EXPECT_EQ(l.sinyal_arka_sol->material, isaret) << "the routines have ended";
  }
}

TEST(AracSistemFar, IndicatorKeysAndOtherSides) {
  Donanim d;
  const PolisArabasi::Lambalar& l = d.araba.lamba;
  d.te->input().SetKey(cp::Key::E, true);
  d.te.Step();
  d.te->input().SetKey(cp::Key::E, false);
  EXPECT_EQ(l.sinyal_arka_sag->material, l.sari);
  EXPECT_EQ(l.sinyal_on_sag->material, l.sari);
  EXPECT_EQ(l.sinyal_on_sol->material, l.beyaz);
  // A side that is neither left nor right starts nothing.
  Donanim bos;
  const std::size_t once = bos.te->routines().liveCountOf(*bos.far);
  bos.far->sinyal_ac(0);
  bos.far->sinyal_ac(3);
  EXPECT_EQ(bos.te->routines().liveCountOf(*bos.far), once);
  for (cp::MeshRenderer* lens : {bos.araba.lamba.sinyal_arka_sol, bos.araba.lamba.sinyal_arka_sag,
                                 bos.araba.lamba.sinyal_on_sol, bos.araba.lamba.sinyal_on_sag})
    EXPECT_EQ(lens->material, bos.araba.lamba.beyaz);
}

}  // namespace
