// The driving screen in the level scene: the camera view control is there as in the
// free drive (button and C key), and the keys rest while a panel covers the screen.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kamera.h"

namespace {

void Tus(cptest::ParkSahnesi& s, cp::Key k) {
  s.engine().input().SetKey(k, true);
  s.Step();
  s.engine().input().SetKey(k, false);
  s.Step();
}

TEST(SurusEkrani, LevelSceneCyclesTheCameraByButtonAndKeyOnlyWhileDriving) {
  cptest::ParkSahnesi s(1);
  Arac_kamera& kamera = *s.engine().FindComponents<Arac_kamera>().front();
  Tus(s, cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 1) << "the level choice covers the screen";

  s.TapLevel(1, 1);
  Tus(s, cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 1) << "the start cover is up";
  s.Run(1.6);
  EXPECT_TRUE(s.engine().ui().PressButton("b_kamera"));
  EXPECT_EQ(kamera.varyasyon, 2);
  Tus(s, cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 3);

  ASSERT_TRUE(s.engine().ui().PressButton("B_duraklat"));
  s.Step();
  Tus(s, cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 3) << "the pause menu is up";
  // The back key does not leave a level.
  Tus(s, cp::Key::Escape);
  EXPECT_EQ(s.engine().sceneName(), "Oyun_Park");
  ASSERT_TRUE(s.engine().ui().PressButton("B_devam"));
  s.Step();
  Tus(s, cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 1);
}

}  // namespace
