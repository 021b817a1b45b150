// Showing the way to the bay: the arrow over the car points at it from anywhere and
// says how far it is, the start view shows the bay wherever the car faces, and the
// guide setting switches arrow and distance off together.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/BaslangicGorusu.h"
#include "levels/KameraSiniri.h"
#include "levels/Parkklavuzu.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kamera.h"

namespace {

// The level scene, visited afresh with the guide set as given.
void Ziyaret(cptest::ParkSahnesi& s, int nvg) {
  s.CardAlreadySeen();
  Myprefs::SetInt(kayit::kAyarNvg, nvg);
  s.k().MenuyeDon();
  s.Run(0.1);
}

TEST(Parkklavuzu, TheDistanceInWholeMetres) {
  struct Case {
    float m;
    const char* text;
  } cases[] = {{0.f, "0 m"}, {0.49f, "0 m"}, {12.4f, "12 m"}, {12.6f, "13 m"}, {-3.f, "0 m"}, {140.f, "140 m"}};
  for (const Case& c : cases) EXPECT_EQ(Parkklavuzu::MesafeMetni(c.m), c.text) << c.m;
}

TEST(Parkklavuzu, TheArrowPointsAtTheBayFromEverySideAndSaysHowFar) {
  cptest::ParkSahnesi s;
  Ziyaret(s, 1);
  s.TapLevel(1, 1);
  s.Run(2.0);
  const cp::Vec3 bay = s.obj("parknoktasi").transform().position();
  // The car put round the bay, facing any way: the arrow's tip is towards the bay.
  for (float aci : {0.f, 90.f, 180.f, 270.f, 45.f}) {
    SCOPED_TRACE(aci);
    const cp::Vec3 yer = bay + cp::AngleAxis(aci, cp::kUp) * cp::Vec3(0.f, 0.f, -14.f);
    s.car().transform().SetPosition(cp::Vec3(yer.x, s.car().transform().position().y, yer.z));
    s.car().transform().SetRotation(cp::AngleAxis(aci * 2.f + 30.f, cp::kUp));
    s.Run(0.05);
    const cp::Transform& ok = s.obj("park_yonu").transform();
    const cp::Vec3 uc = s.obj("park_yonu_ucu").transform().position() - ok.position();
    cp::Vec3 hedef = bay - ok.position();
    hedef.y = 0.f;
    EXPECT_GT(glm::dot(glm::normalize(cp::Vec3(uc.x, 0.f, uc.z)), glm::normalize(hedef)), 0.999f);
    EXPECT_EQ(s.label("park_mesafesi"), "14 m");
    // The distance faces the view: read from its -Z side, where the view is.
    const cp::Transform& yazi = s.obj("park_mesafesi").transform();
    EXPECT_GT(glm::dot(yazi.forward(), glm::normalize(yazi.position() - s.engine().MainCamera()->transform().position())), 0.9f);
  }
  EXPECT_TRUE(s.obj("park_yonu").GetComponent<cp::MeshRenderer>()->enabled());
  EXPECT_TRUE(s.obj("park_yonu_ucu").GetComponent<cp::MeshRenderer>()->enabled());
}

TEST(Parkklavuzu, OffInTheSettingsArrowAndDistanceAreGone) {
  cptest::ParkSahnesi s;
  Ziyaret(s, 0);
  s.TapLevel(1, 1);
  s.Run(2.0);
  EXPECT_FALSE(s.obj("park_yonu").GetComponent<cp::MeshRenderer>()->enabled());
  EXPECT_FALSE(s.obj("park_yonu_ucu").GetComponent<cp::MeshRenderer>()->enabled());
  EXPECT_FALSE(s.obj("park_mesafesi").activeSelf());
}

TEST(BaslangicGorusu, TheTurnShowsTheBayBeyondTheCarAndNoMoreThanItTakes) {
  struct Case {
    float araba, bay, yon;
  } cases[] = {{0.f, 5.f, 0.f}, {0.f, 8.f, 0.f}, {0.f, 90.f, 82.f}, {0.f, -90.f, -82.f}, {10.f, 190.f, 182.f},
               {350.f, 20.f, 12.f}};
  for (const Case& c : cases)
    EXPECT_NEAR(cp::DeltaAngle(c.yon, BaslangicGorusu::Yon(c.araba, c.bay, 8.f)), 0.f, 1e-3f) << c.araba << " " << c.bay;
}

// A bay behind the car at the start: the view looks over the car's bonnet at it, and
// holds until the player drives; then the chase camera takes over and swings round.
TEST(BaslangicGorusu, ABayBehindTheCarIsSeenAtTheStartUntilThePlayerDrives) {
  cptest::ParkSahnesi s;
  Ziyaret(s, 1);
  s.TapLevel(1, 1);
  s.Run(1.0);  // under the cover: the view is made already
  auto& g = *s.k().sceneObject().GetComponent<BaslangicGorusu>();
  auto& takip = *s.k().sceneObject().GetComponent<Arac_kamera>();
  EXPECT_TRUE(g.tutuyor());
  EXPECT_FALSE(takip.enabled());
  // The car turned round on its spawn point: the bay now lies behind it.
  s.car().transform().SetRotation(cp::AngleAxis(180.f, cp::kUp) * s.car().transform().rotation());
  s.Run(1.5);
  ASSERT_TRUE(s.k().parkkontrol);
  const cp::Vec3 bay = s.obj("parknoktasi").transform().position();
  const cp::Transform& kamera = s.engine().MainCamera()->transform();
  auto ekranda = s.k().sceneObject().GetComponent<KameraSiniri>()->EkranKonumu(bay);
  ASSERT_TRUE(ekranda.has_value());  // the bay is in the picture
  EXPECT_LT(std::fabs(ekranda->x), 0.8f);
  EXPECT_LT(std::fabs(ekranda->y), 0.8f);
  cp::Vec3 bakis = kamera.forward();
  bakis.y = 0.f;
  cp::Vec3 burun = s.car().transform().forward();
  burun.y = 0.f;
  EXPECT_LT(glm::dot(glm::normalize(bakis), glm::normalize(burun)), -0.5f);  // looking at the car's front
  s.Run(3.0);
  EXPECT_TRUE(g.tutuyor());  // the player has not driven
  s.engine().input().SetDeviceAxis(cp::kAxisBrake, 1.f);
  s.Step();
  EXPECT_FALSE(g.tutuyor());
  EXPECT_TRUE(takip.enabled());
  s.engine().input().SetDeviceAxis(cp::kAxisBrake, 0.f);
  s.Run(3.0);
  bakis = kamera.forward();
  bakis.y = 0.f;
  EXPECT_GT(glm::dot(glm::normalize(bakis), glm::normalize(burun)), 0.95f);  // behind the car again
}

}  // namespace
