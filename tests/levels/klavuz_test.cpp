// The parking guide: the marker that points at the bay and the sprite that faces the camera.
#include <gtest/gtest.h>

#include "levels/Deneme.h"
#include "levels/Klavuz.h"
#include "levels/Parkklavuzu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

// Checks the heading of two guides by stepping a small engine and reading Euler angles. The
// fixture stands a marker at yaw 30, so an untouched heading is told apart from one aimed at a
// bay; its Bay() makes a bay object and starts a level on it through the Deneme the marker points
// to. The setting has to be written before the first step, because the marker reads it when it
// starts. One test runs the same marker in the real level scene, and the last turns a Klavuz
// sprite towards a moving camera.
struct Isaret {
  cp::test::MemoryPrefs prefs;
  cptest::TestEngine te;
  Deneme deneme;
  cp::SceneObject* isaret = nullptr;
  Parkklavuzu* pk = nullptr;
  cp::MeshRenderer* mr = nullptr;
  // With setIt false the key stays unwritten and nvg is ignored, which covers the missing setting.
  explicit Isaret(int nvg, bool setIt = true) {
    if (setIt) Myprefs::SetInt(kayit::kAyarNvg, nvg);
    isaret = &te->CreateObject("isaret");
    isaret->transform().SetPosition({0, 2, 0});
    isaret->transform().SetRotation(cp::AngleAxis(30.f, cp::kUp));
    mr = &isaret->AddComponent<cp::MeshRenderer>();
    pk = &isaret->AddComponent<Parkklavuzu>();
    pk->deneme = &deneme;
  }
  // A bay, and a level started on it.
  cp::SceneObject& Bay(cp::Vec3 p) {
    auto& b = te->CreateObject("parknoktasi");
    b.transform().SetPosition(p);
    BolumYerleri yer;
    yer.park = &b;
    deneme.Baslat(1, 1, yer);
    return b;
  }
  float yaw() const { return isaret->transform().eulerAngles().y; }
  float pitch() const { return isaret->transform().eulerAngles().x; }
};

TEST(Parkklavuzu, OnlyASettingOfOneShowsAndTurnsTheMarker) {
  struct Case {
    bool set;
    int value;
    bool on;
  } cases[] = {{false, 0, false}, {true, 0, false}, {true, 2, false}, {true, 1, true}};
  for (const Case& c : cases) {
    Isaret f(c.value, c.set);
    f.Bay({10, 0, 0});
    f.te.Frames(2);
    EXPECT_EQ(f.pk->aktif, c.on) << c.value;
    EXPECT_EQ(f.mr->enabled(), c.on) << c.value;
    // Yaw is measured from +z towards +x, so a bay at +x gives 90.
    EXPECT_NEAR(f.yaw(), c.on ? 90.f : 30.f, 0.01f) << c.value;
  }
}

TEST(Parkklavuzu, DecidedOnceAtTheStart) {
  Isaret f(0);
  // This step runs the marker's start while the setting is still 0; the 1 written afterwards must
  // change nothing.
  f.te.Step();
  Myprefs::SetInt(kayit::kAyarNvg, 1);
  f.Bay({10, 0, 0});
  f.te.Frames(3);
  EXPECT_FALSE(f.pk->aktif);
  EXPECT_NEAR(f.yaw(), 30.f, 0.01f);
}

TEST(Parkklavuzu, NoBayKeepsTheHeadingAndABayAboveDoesNotTilt) {
  Isaret f(1);
  f.te.Frames(3);
  EXPECT_NEAR(f.yaw(), 30.f, 0.01f);  // no active "parknoktasi"
  // With no horizontal offset there is no direction to turn to, so the last heading stays.
  auto& bay = f.Bay({0, 30, 0});      // straight above
  f.te.Step();
  EXPECT_NEAR(f.yaw(), 30.f, 0.01f);
  EXPECT_NEAR(f.pitch(), 0.f, 0.01f);
  bay.transform().SetPosition({-5, 40, -5});  // high up and behind-left: turns, no tilt
  f.te.Step();
  // The offset (-5, -5) on x and z lies between 180 and 270, hence 225.
  EXPECT_NEAR(f.yaw(), 225.f, 0.01f);
  EXPECT_NEAR(f.pitch(), 0.f, 0.01f);
  bay.SetActive(false);
  f.te.Step();
  EXPECT_NEAR(f.yaw(), 225.f, 0.01f);
}

TEST(Parkklavuzu, PointsAtTheBayTheLevelStartHandedOverNotAtANamesake) {
  Isaret f(1);
  f.te.Frames(2);
  // An object that only bears the bay's name is no level's bay.
  f.te->CreateObject("parknoktasi").transform().SetPosition({10, 0, 0});
  f.te.Step();
  // A lookup by name would have turned the marker to 90 here.
  EXPECT_NEAR(f.yaw(), 30.f, 0.01f);
  f.Bay({0, 0, -10});
  f.te.Step();
  EXPECT_NEAR(f.yaw(), 180.f, 0.01f);
  // The next level's start hands over its own bay, and the old one no longer counts.
  f.Bay({-10, 0, 0});
  f.te.Step();
  EXPECT_NEAR(f.yaw(), 270.f, 0.01f);
}

TEST(Parkklavuzu, ALevelStartedBeforeTheMarkerStartsIsFollowedAllTheSame) {
  Isaret f(1);
  f.Bay({10, 0, 0});  // before the marker's start hook
  f.te.Frames(2);
  EXPECT_NEAR(f.yaw(), 90.f, 0.01f);
}

TEST(Parkklavuzu, FollowsTheRunningLevelsBayInTheScene) {
  cptest::ParkSahnesi s;
  Myprefs::SetInt(kayit::kAyarNvg, 1);
  s.engine().LoadScene("Oyun_Park");
  s.Run(0.1);
  s.k().GorevKutusuDinleyici(1, 3, true);
  s.Run(0.2);
  cp::SceneObject& isaret = s.obj("park_yonu");
  cp::Vec3 to = s.obj("parknoktasi").transform().position() - isaret.transform().position();
  // The marker turns about the vertical only, so the height difference is dropped before
  // comparing; a dot product of 1 means both directions agree.
  to.y = 0;
  cp::Vec3 f = isaret.transform().forward();
  EXPECT_NEAR(glm::dot(glm::normalize(to), f), 1.f, 1e-3f);
}

TEST(Klavuz, FacesTheMainCameraAboutTheVerticalOnly) {
  cptest::TestEngine te;
  auto& cam = te->CreateObject("kamera");
  cam.AddComponent<cp::Camera>();
  cam.transform().SetPosition({0, 20, -10});
  auto& k = te->CreateObject("klavuz");
  k.transform().SetPosition({0, 3, 0});
  k.AddComponent<Klavuz>();
  te.Frames(2);
  EXPECT_NEAR(k.transform().eulerAngles().y, 180.f, 0.01f);
  // The camera stands 17 above the sprite, yet the pitch stays 0.
  EXPECT_NEAR(k.transform().eulerAngles().x, 0.f, 0.01f);
  cam.transform().SetPosition({10, 1, 0});
  te.Step();
  EXPECT_NEAR(k.transform().eulerAngles().y, 90.f, 0.01f);
}

}  // namespace
