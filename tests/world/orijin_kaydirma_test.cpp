// The free drive kept near the origin: the world moves back under a car that has gone
// far, every part of it alike, and a car a thousand kilometres down the road drives as
// straight as at the start.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/input.h"
#include "platform/physics.h"
#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"
#include "support/surus_sahneleri.h"
#include "support/test_engine.h"
#include "world/OrijinKaydirma.h"
#include "world/Sistem_sonsuzyol.h"

namespace {

struct Serbest : cptest::SerbestSurusSahnesi {
  cp::Vec3 konum() { return araba().transform().position(); }
  OrijinKaydirma& orijin() { return Bilesen<OrijinKaydirma>(); }
  Sistem_sonsuzyol& yol() { return Bilesen<Sistem_sonsuzyol>(); }
  // Offsets of the named objects from the car.
  std::map<std::string, cp::Vec3> Farklar() {
    std::map<std::string, cp::Vec3> f;
    for (const char* n : {"Yol_1", "Yol_2", "Yol_3", "yol_geri_1", "manzara", "Main Camera"})
      f[n] = te->Find(n)->transform().position() - konum();
    f["tetik"] = cp::Vec3(0.f, 0.f, yol().EylemNoktasi()) - konum();
    return f;
  }
};

TEST(OrijinKaydirma, TheWorldMovesBackAsOneUnderAFarCar) {
  Serbest s;
  s.te->input().SetDeviceAxis("Gaz", 1.f);
  s.te.Run(8.0);
  ASSERT_EQ(s.orijin().Sayac(), 0);
  // Step by step up to the first shift, then compare what moved.
  std::map<std::string, cp::Vec3> once;
  float z = 0;
  while (s.orijin().Sayac() == 0) {
    once = s.Farklar();
    z = s.konum().z;
    s.te.Step();
  }
  cp::Vec3 kayma = s.orijin().Toplam();
  EXPECT_EQ(kayma.x, 0.f);
  EXPECT_LT(kayma.z, -s.orijin().esik + 30.f);
  EXPECT_EQ(std::fmod(kayma.z, 60.f), 0.f);  // whole segments: the road's pattern stays put
  EXPECT_NEAR(s.konum().z, z + kayma.z, 1.5f);  // one frame of driving besides
  // Everything moved with the car: the offsets changed only by that frame's driving.
  std::map<std::string, cp::Vec3> sonra = s.Farklar();
  for (auto& [ad, f] : once) EXPECT_NEAR(glm::length(sonra[ad] - f), 0.f, 1.5f) << ad;
}

TEST(OrijinKaydirma, TheRoadKeepsComingOverManyShifts) {
  Serbest s;
  s.te->input().SetDeviceAxis("Gaz", 1.f);
  for (int i = 0; i < 40; ++i) {
    s.te.Run(1.0);
    cp::Vec3 p = s.konum();
    EXPECT_LE(std::fabs(p.z), s.orijin().esik + 60.f) << i;
    EXPECT_NEAR(p.y, 0.f, 0.05f) << i;  // on the asphalt, not the plain beside it
    int under = 0;
    for (const char* n : {"Yol_1", "Yol_2", "Yol_3"})
      if (std::fabs(s.te->Find(n)->transform().position().z - p.z) <= 30.f) ++under;
    EXPECT_EQ(under, 1) << i;
  }
  EXPECT_GT(s.orijin().Sayac(), 5);
  EXPECT_GT(s.konum().z - s.orijin().Toplam().z, 1000.f);  // the true distance driven
}

// Thirty seconds flat out, wheel straight, once from the start and once with the whole
// world put a thousand kilometres down the road: the same distance, the same line.
TEST(OrijinKaydirma, TheThousandthKilometreDrivesLikeTheFirst) {
  auto sur = [](float uzak) {
    Serbest s;
    s.te.Run(0.5);
    OrijinKaydirma::DunyayiKaydir(s.te.engine(), cp::Vec3(0.f, 0.f, uzak));
    s.yol().Kaydir(uzak);
    cp::Vec3 bas = s.konum();
    s.te->input().SetDeviceAxis("Gaz", 1.f);
    s.te.Run(30.0);
    // In double precision: the true position is a thousand kilometres out.
    glm::dvec3 son = glm::dvec3(s.konum()) - glm::dvec3(s.orijin().Toplam());
    return son - glm::dvec3(bas);
  };
  glm::dvec3 yakin = sur(0.f), uzak = sur(1.0e6f);
  EXPECT_GT(yakin.z, 700.0);
  EXPECT_NEAR(uzak.x, 0.0, 0.01);
  EXPECT_NEAR(uzak.x, yakin.x, 0.01);
  EXPECT_NEAR(uzak.z, yakin.z, 0.01);
}

// The long run of the fault it fixes: 30 km flat out with the wheel straight, a step a
// frame. Left far from the origin the car wanders most of a metre off its line over
// that distance; kept near it, it holds its lane. (The handling table drives 94 km.)
TEST(OrijinKaydirma, ThirtyKilometresStraightStayInTheLane) {
  cptest::TestEngine te{cp::Engine::kPhysicsStep};
  te->RegisterScene(sahneler::kSerbestSurus, sahneler::SerbestSurusKur);
  te->LoadSceneNow(sahneler::kSerbestSurus);
  cp::SceneObject& araba = *te->FindWithTag("oyuncu");
  const OrijinKaydirma& orijin = *te->FindComponents<OrijinKaydirma>().front();
  const float x0 = araba.transform().position().x;
  te->input().SetDeviceAxis("Gaz", 1.f);
  double yol = 0;
  while (yol < 30000.0) {
    te.Step();
    yol = double(araba.transform().position().z) - double(orijin.Toplam().z);
  }
  EXPECT_NEAR(araba.transform().position().x, x0, 0.1f);
  EXPECT_NEAR(araba.transform().position().y, 0.f, 0.05f);
  EXPECT_LT(std::fabs(araba.transform().position().z), orijin.esik + 60.f);
}

}  // namespace
