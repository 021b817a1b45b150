// The free-drive scene headless: the road keeps up with the car, the labels follow,
// the keys and buttons work, and two runs of the same input end in the same state.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"
#include "support/test_engine.h"
#include "vehicle/Arac_kamera.h"
#include "world/Sistem_sonsuzyol.h"

namespace {

struct Surus {
  cptest::TestEngine te{1.0 / 60};
  // `tumSahneler` false registers the free-drive scene alone (a build without a menu).
  explicit Surus(bool tumSahneler = true) {
    if (tumSahneler)
      sahneler::HepsiniKaydet(te.engine());
    else
      te->RegisterScene(sahneler::kSerbestSurus, sahneler::SerbestSurusKur);
    te->LoadSceneNow(sahneler::kSerbestSurus);
  }
  cp::SceneObject& araba() { return *te->FindWithTag("oyuncu"); }
  Sistem_sonsuzyol& yol() { return *te->FindComponents<Sistem_sonsuzyol>().front(); }
  Arac_kamera& kamera() { return *te->FindComponents<Arac_kamera>().front(); }
};

TEST(SerbestSurus, RoadKeepsUpWithTheCarAndTheLabelsFollow) {
  Surus s;
  s.te->input().SetDeviceAxis("Gaz", 1.f);
  s.te.Run(20.0);
  cp::Vec3 p = s.araba().transform().position();
  EXPECT_GT(p.z, 150.f);
  EXPECT_NEAR(p.y, 0.f, 0.05f);  // still on the asphalt: a segment is always under it
  EXPECT_NE(s.yol().degisim, 0);
  float under = 0;
  for (const char* n : {"Yol_1", "Yol_2", "Yol_3"}) {
    float z = s.te->Find(n)->transform().position().z;
    if (std::fabs(z - p.z) <= 30.f) ++under;
  }
  EXPECT_EQ(under, 1);
  int shown = std::stoi(s.te->Find("text_hiz")->GetComponent<cp::Text>()->text);
  EXPECT_GT(shown, 80);
  EXPECT_EQ(s.te->Find("text_maxhiz")->GetComponent<cp::Text>()->text, std::to_string(shown));
  EXPECT_GT(s.te->MainCamera()->fieldOfView, 60.f);
  // The camera follows behind, about its distance away.
  cp::Vec3 c = s.te->MainCamera()->transform().position();
  EXPECT_LT(c.z, p.z);
  EXPECT_NEAR(glm::length(cp::Vec2(c.x - p.x, c.z - p.z)), 10.f, 1.5f);
}

TEST(SerbestSurus, SlidersDriveTheCar) {
  Surus s;
  s.te.Step();
  s.te->Find("slider_Gaz")->GetComponent<cp::Slider>()->SetValue(1.f);
  s.te.Run(0.2);  // released at once: springs back, but drives a little on the way
  EXPECT_GT(s.araba().transform().position().z, -15.f + 0.001f);
  EXPECT_LT(std::fabs(s.te->input().GetAxis("Gaz")), 0.5f);
}

TEST(SerbestSurus, CameraButtonAndKeyCycleTheView) {
  Surus s;
  s.te.Step();
  EXPECT_TRUE(s.te->ui().PressButton("b_kamera"));
  EXPECT_EQ(s.kamera().varyasyon, 2);
  s.te->input().SetKey(cp::Key::C, true);
  s.te.Step();
  s.te->input().SetKey(cp::Key::C, false);
  s.te.Step();
  EXPECT_EQ(s.kamera().varyasyon, 3);
}

TEST(SerbestSurus, BackQuitsWithoutAMenuAndGoesToTheMenuWithOne) {
  {
    Surus s(false);
    s.te.Step();
    s.te->input().SetKey(cp::Key::Escape, true);
    s.te.Step();
    EXPECT_TRUE(s.te->app().quitRequested());
  }
  {
    Surus s(false);
    bool built = false;
    s.te->RegisterScene("Menu", [&built](cp::Engine&) { built = true; });
    s.te.Step();
    EXPECT_TRUE(s.te->ui().PressButton("b_geri"));
    s.te.Step();
    EXPECT_TRUE(built);
    EXPECT_FALSE(s.te->app().quitRequested());
  }
}

TEST(SerbestSurus, SameDriveEndsInTheSameState) {
  auto run = [] {
    Surus s;
    for (int i = 0; i < 900; ++i) {
      s.te->input().SetDeviceAxis("Gaz", 1.f);
      s.te->input().SetDeviceAxis("Direksiyon", 0.2f * std::sin(i * 0.01f));
      s.te.Step();
    }
    cp::Vec3 p = s.araba().transform().position();
    cp::Quat q = s.araba().transform().rotation();
    return std::vector<float>{p.x, p.y, p.z, q.w, q.x, q.y, q.z, float(s.yol().degisim)};
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
