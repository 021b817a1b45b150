// Reversing guide lines on the test lot: shown only while backing up, straight behind
// the rear wheels with the wheel straight, bent round the turning point with it turned,
// and where the rear wheels really go.
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "support/surus_sahneleri.h"
#include "vehicle/GeriCizgileri.h"

namespace {

using cp::Vec3;

struct Pist : cptest::YardimliPist {
  GeriCizgileri* g = nullptr;
  explicit Pist(int ayar = -1)
      : YardimliPist([=] {
          if (ayar >= 0) Myprefs::SetInt(kayit::kYardimGeriCizgi, ayar);
        }),
        g(yardim.cizgiler) {}
  void Eksen(float d, float gaz) { YardimliPist::Eksen(d, gaz); }
  // A rear wheel's contact with the ground, in the world.
  Vec3 Iz(int i) {
    Vec3 pos;
    cp::Quat q;
    p.araba.tekerler[i]->GetWorldPose(pos, q);
    pos.y = 0.f;
    return pos;
  }
};

TEST(GeriCizgileri, ShownOnlyWhileBackingUp) {
  Pist a;
  EXPECT_FALSE(a.g->Gorunur());
  a.Eksen(0.f, 0.5f);
  a.te.Run(1.0);
  EXPECT_FALSE(a.g->Gorunur());  // forwards
  a.Eksen(0.f, -0.5f);
  a.te.Step();
  EXPECT_TRUE(a.g->Gorunur());  // reverse selected, still rolling forwards
  a.te.Run(2.0);
  a.Eksen(0.f, 0.f);
  a.te.Step();
  EXPECT_TRUE(a.g->Gorunur());  // rolling back with the throttle let go
  a.te->input().SetDeviceAxis("Fren", 1.f);
  a.te.Run(2.0);
  EXPECT_FALSE(a.g->Gorunur());  // standing
  Pist kapali(0);
  kapali.Eksen(0.f, -0.5f);
  kapali.te.Run(1.0);
  EXPECT_FALSE(kapali.g->Gorunur());
}

TEST(GeriCizgileri, LinesFollowTheRearWheelsRoundTheTurningPoint) {
  struct Durum {
    float direksiyon;
  } durumlar[] = {{0.f}, {0.5f}, {-1.f}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.direksiyon);
    Pist a;
    a.Eksen(d.direksiyon, -0.4f);
    a.te.Step();
    ASSERT_TRUE(a.g->Gorunur());
    const float b = 2.85f, iz = 0.8f, aks = -1.425f;
    float aci = glm::radians(45.f * d.direksiyon);
    for (bool sag : {false, true}) {
      float x = sag ? iz : -iz;
      for (float s : {1.f, 2.5f, 4.f}) {
        Vec3 p = a.g->Yol(sag, s);
        if (d.direksiyon == 0.f) {
          EXPECT_NEAR(p.x, x, 1e-4f);
          EXPECT_NEAR(p.z, aks - s, 1e-4f);
        } else {
          // On its circle about the turning point, and as far along it as backed.
          float R = b / std::tan(aci);
          cp::Vec2 m(R, aks);
          EXPECT_NEAR(glm::length(cp::Vec2(p.x, p.z) - m), std::fabs(R - x), 1e-3f);
          float yay = std::fabs(R - x) * std::acos(glm::dot(glm::normalize(cp::Vec2(x, aks) - m),
                                                              glm::normalize(cp::Vec2(p.x, p.z) - m)));
          EXPECT_NEAR(yay, s * std::fabs(R - x) / std::fabs(R), 1e-2f);
          // Backing with the wheel turned right swings the tail to the right.
          EXPECT_GT(p.x * d.direksiyon, x * d.direksiyon);
        }
      }
    }
    // The strips lie on the path, from the bumper outwards.
    const auto& parca = a.g->Parcalar(true);
    Vec3 ilk = parca.front()->transform().localPosition(), son = parca.back()->transform().localPosition();
    EXPECT_LT(ilk.z, -2.4f + 0.2f);
    EXPECT_GT(ilk.z, -2.4f - 0.4f);
    EXPECT_LT(son.z, ilk.z - 2.f);
  }
}

TEST(GeriCizgileri, TheCarBacksAlongItsLines) {
  // Backing slowly with the wheel held: the rear wheels' marks fall on the lines drawn
  // before the car moved, to a hand's width over three metres (the tyres slip a little).
  Pist a;
  a.Eksen(0.7f, 0.f);
  a.te.Run(0.5);
  a.Eksen(0.7f, -0.25f);
  a.te.Step();
  ASSERT_TRUE(a.g->Gorunur());
  const cp::Transform& t = a.p.araba.kok->transform();
  cp::Vec3 hedefSol[3], hedefSag[3];
  const float adim[3] = {1.f, 2.f, 3.f};
  for (int i = 0; i < 3; ++i) {
    hedefSol[i] = t.TransformPoint(a.g->Yol(false, adim[i]));
    hedefSag[i] = t.TransformPoint(a.g->Yol(true, adim[i]));
  }
  float enYakinSol[3] = {1e9f, 1e9f, 1e9f}, enYakinSag[3] = {1e9f, 1e9f, 1e9f};
  for (int k = 0; k < 60 * 12; ++k) {
    a.te.Step();
    for (int i = 0; i < 3; ++i) {
      enYakinSol[i] = std::min(enYakinSol[i], glm::length(cp::Vec2(a.Iz(2).x - hedefSol[i].x, a.Iz(2).z - hedefSol[i].z)));
      enYakinSag[i] = std::min(enYakinSag[i], glm::length(cp::Vec2(a.Iz(3).x - hedefSag[i].x, a.Iz(3).z - hedefSag[i].z)));
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(enYakinSol[i], 0.05f * adim[i]) << adim[i] << " m, left";
    EXPECT_LT(enYakinSag[i], 0.05f * adim[i]) << adim[i] << " m, right";
  }
}

}  // namespace
