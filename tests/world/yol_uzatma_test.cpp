// The free drive's road reaches into the haze: at top speed there is road from well
// behind the car to beyond where the haze hides everything, with no gap, as the
// endless road leapfrogs and the world moves back under the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"
#include "support/test_engine.h"

namespace {

TEST(YolUzatma, RoadRunsFromBehindTheCarIntoTheHaze) {
  cptest::TestEngine te{1.0 / 60};
  te->RegisterScene(sahneler::kSerbestSurus, sahneler::SerbestSurusKur);
  te->LoadSceneNow(sahneler::kSerbestSurus);
  te.Step();
  const cp::Environment* ortam = te->FindComponents<cp::Environment>().front();
  const float sis = ortam->look.fogEnd;
  ASSERT_GT(sis, ortam->look.fogStart);
  cp::SceneObject& araba = *te->FindWithTag("oyuncu");
  cp::Camera& kamera = *te->MainCamera();
  te->input().SetDeviceAxis("Gaz", 1.f);
  float enHizli = 0;
  for (int i = 0; i < 240; ++i) {
    te.Run(0.25);
    // The road's stretches along z, joined where they touch.
    std::vector<std::pair<float, float>> parcalar;
    for (cp::SceneObject* o : te->Objects()) {
      const std::string& n = o->name();
      if (n.rfind("Yol_", 0) != 0 && n.rfind("yol_", 0) != 0) continue;
      cp::Bounds b = o->GetComponent<cp::Collider>()->WorldBounds();
      parcalar.push_back({b.min.z, b.max.z});
    }
    std::sort(parcalar.begin(), parcalar.end());
    float z = araba.transform().position().z, uc = parcalar.front().first;
    float bas = uc;
    bool delik = false;
    for (auto [a, b] : parcalar) {
      if (a > uc + 0.01f) delik = delik || (a > z - 60.f && uc < kamera.transform().position().z + sis);
      uc = std::max(uc, b);
    }
    EXPECT_FALSE(delik) << "a gap in the road at " << i * 0.25 << " s";
    EXPECT_LT(bas, z - 60.f) << i * 0.25 << " s";  // road behind, for a view that looks back
    // Ahead: beyond the haze's end as seen from the camera.
    EXPECT_GT(uc, kamera.transform().position().z + sis) << i * 0.25 << " s";
    enHizli = std::max(enHizli, glm::length(araba.GetComponent<cp::Rigidbody>()->velocity()));
  }
  EXPECT_GT(enHizli * 3.6f, 180.f);  // it got to top speed
}

}  // namespace
