// The collision explainer and the pad's rumble in the level scene: a counted hit marks
// the spot and names the corner and what was hit for two seconds; hits the detector
// does not count show nothing; each half follows its own setting.
#include <gtest/gtest.h>

#include <string>

#include "boot/Dil.h"
#include "levels/CarpmaGostergesi.h"
#include "levels/Hasaralgilayici.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "support/park_sahnesi.h"

namespace {

using cp::Vec3;

struct Seviye {
  cptest::ParkSahnesi s{1};
  // `carpma`, `titresim`: the settings, stored before the scene starts again (-1: none).
  explicit Seviye(int carpma = -1, int titresim = -1) {
    if (carpma >= 0 || titresim >= 0) {
      if (carpma >= 0) Myprefs::SetInt(kayit::kYardimCarpma, carpma);
      if (titresim >= 0) Myprefs::SetInt(kayit::kYardimTitresim, titresim);
      s.engine().LoadSceneNow("Oyun_Park");
      s.Run(0.1);
    }
    s.TapLevel(1, 1);
    s.Run(4.0);  // past the start protection
  }
  CarpmaGostergesi& g() { return *s.car().GetComponent<CarpmaGostergesi>(); }
  // A contact as the engine tells it: the point, then the contact.
  void Dokun(cp::SceneObject& other, Vec3 point) {
    for (auto& c : s.car().components()) c->OnContactAt(other, point);
    for (auto& c : s.car().components()) c->OnContact(other);
    s.Step();
  }
  std::string Satir() { return g().yazi->text; }
  unsigned long long Titresim() { return s.engine().input().rumble().count; }
};

TEST(CarpmaGostergesi, NamesTheCornerOfTheCarAndWhatWasHit) {
  Seviye l;
  struct Durum {
    Vec3 yerel;  // in the car's frame
    const char* anahtar;
  } durumlar[] = {{{0.8f, 0.5f, 2.3f}, "carpma_on_sag"},   {{-0.9f, 0.5f, 2.4f}, "carpma_on_sol"},
                  {{0.1f, 0.5f, 2.4f}, "carpma_on"},       {{0.f, 0.5f, -2.4f}, "carpma_arka"},
                  {{-0.9f, 0.5f, -2.2f}, "carpma_arka_sol"}, {{0.95f, 0.5f, -2.f}, "carpma_arka_sag"},
                  {{-0.95f, 0.5f, 0.3f}, "carpma_sol"},    {{0.95f, 0.5f, -1.f}, "carpma_sag"}};
  for (const Durum& d : durumlar) EXPECT_EQ(l.g().KoseAnahtari(d.yerel), d.anahtar);
  // A cone of the running level, whatever its place in the level's list.
  cp::SceneObject* koni = nullptr;
  for (cp::SceneObject* o : l.s.engine().Objects())
    if (!koni && o->activeInHierarchy() && o->name().rfind("engel_koni", 0) == 0) koni = o;
  ASSERT_TRUE(koni);
  EXPECT_EQ(CarpmaGostergesi::EngelAnahtari(*koni), "engel_koni");
  EXPECT_EQ(CarpmaGostergesi::EngelAnahtari(l.s.engine().CreateObject("engel_duvar12")), "engel_duvar");
  cp::SceneObject& parca = l.s.engine().CreateObject("govde", &l.s.engine().CreateObject("engel_araba3"));
  EXPECT_EQ(CarpmaGostergesi::EngelAnahtari(parca), "engel_araba");
  EXPECT_EQ(CarpmaGostergesi::EngelAnahtari(l.s.Boundary()), "engel_diger");
}

TEST(CarpmaGostergesi, ACountedHitShowsForTwoSecondsAndRumbles) {
  Seviye l;
  cp::SceneObject& engel = l.s.Obstacle();
  Vec3 nokta = l.s.car().transform().TransformPoint(Vec3(0.9f, 0.5f, 2.3f));
  unsigned long long once = l.Titresim();
  l.Dokun(engel, nokta);
  EXPECT_TRUE(l.g().Gosteriyor());
  EXPECT_TRUE(l.g().isaret->activeSelf());
  EXPECT_NEAR(l.g().isaret->transform().position().x, nokta.x, 1e-4f);
  EXPECT_NEAR(l.g().isaret->transform().position().z, nokta.z, 1e-4f);
  EXPECT_EQ(l.Satir(), Dil::Al("carpma_on_sag") + ": " + Dil::Al(CarpmaGostergesi::EngelAnahtari(engel)));
  EXPECT_EQ(l.Titresim(), once + 1);
  EXPECT_GT(l.s.engine().input().rumble().strength, 0.f);
  // A touch during the immunity that follows is not counted: nothing new.
  l.s.Run(1.0);
  l.Dokun(engel, l.s.car().transform().TransformPoint(Vec3(0.f, 0.5f, -2.4f)));
  EXPECT_EQ(l.Satir(), Dil::Al("carpma_on_sag") + ": " + Dil::Al(CarpmaGostergesi::EngelAnahtari(engel)));
  EXPECT_EQ(l.Titresim(), once + 1);
  l.s.Run(0.9);
  EXPECT_TRUE(l.g().Gosteriyor());
  l.s.Run(0.2);  // two seconds after the hit
  EXPECT_FALSE(l.g().Gosteriyor());
  EXPECT_FALSE(l.g().isaret->activeSelf());
  EXPECT_FALSE(l.g().pano->activeSelf());
  // A boundary never counts.
  l.Dokun(l.s.Boundary(), nokta);
  EXPECT_FALSE(l.g().Gosteriyor());
  EXPECT_EQ(l.Titresim(), once + 1);
}

TEST(CarpmaGostergesi, TheHitThatFailsTheLevelShowsToo) {
  Seviye l;
  cp::SceneObject& engel = l.s.Obstacle();
  for (int i = 0; i < 4; ++i) {
    l.Dokun(engel, l.s.car().transform().TransformPoint(Vec3(0.f, 0.5f, -2.4f)));
    EXPECT_TRUE(l.g().Gosteriyor()) << i;
    l.s.Run(1.6);
  }
  EXPECT_EQ(l.s.k().hasarsayaci, 3);
  EXPECT_EQ(l.Titresim(), 4u);
}

TEST(CarpmaGostergesi, EachHalfFollowsItsSetting) {
  {
    Seviye l(0, 1);
    l.Dokun(l.s.Obstacle(), l.s.car().transform().position());
    EXPECT_FALSE(l.g().Gosteriyor());
    EXPECT_EQ(l.Titresim(), 1u);
  }
  {
    Seviye l(1, 0);
    l.Dokun(l.s.Obstacle(), l.s.car().transform().position());
    EXPECT_TRUE(l.g().Gosteriyor());
    EXPECT_EQ(l.Titresim(), 0u);
  }
}

TEST(CarpmaGostergesi, ARealBumpIntoAConeIsMarkedAtTheFrontBumper) {
  Seviye l;
  // Level 1 has a cone at (3, 0, 3): the car straight behind it, creeping into it.
  l.s.car().transform().SetPosition(Vec3(3.f, 0.f, -0.2f));
  l.s.car().transform().SetRotation(cp::AngleAxis(0.f, cp::kUp));
  l.s.engine().input().SetDeviceAxis("Gaz", 0.3f);
  for (int i = 0; i < 600 && !l.g().Gosteriyor(); ++i) l.s.Step();
  l.s.engine().input().SetDeviceAxis("Gaz", 0.f);
  ASSERT_TRUE(l.g().Gosteriyor());
  EXPECT_EQ(l.Satir(), Dil::Al("carpma_on") + ": " + Dil::Al("engel_koni"));
  EXPECT_NEAR(l.g().isaret->transform().position().x, 3.f, 0.3f);
  EXPECT_NEAR(l.g().isaret->transform().position().z, 2.8f, 0.2f);
}

}  // namespace
