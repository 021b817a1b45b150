// The level scene as built: the objects the level controller and the level boxes rely
// on, one level object per level, and a label text for every language key it uses.
#include <gtest/gtest.h>

#include "levels/BolumKatalogu.h"

#include <pugixml.hpp>
#include <set>
#include <vector>

#include "boot/DilToText.h"
#include "levels/BolumIcerigi.h"
#include "levels/BolumOrtami.h"
#include "levels/Hasaralgilayici.h"
#include "levels/Klavuz.h"
#include "levels/Kutular.h"
#include "levels/Parkklavuzu.h"
#include "levels/Sistem_Sesler.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/Arac_kontrol_parket.h"
#include "vehicle/SliderJoyStick.h"

namespace {

TEST(OyunParkSahnesi, HoldsEveryPieceTheControllerNeeds) {
  cptest::ParkSahnesi s;
  Sistem_ParkEt& k = s.k();
  EXPECT_TRUE(k.sceneObject().GetComponent<Sistem_Sesler>());
  EXPECT_TRUE(k.sceneObject().GetComponent<Arac_kamera>());
  EXPECT_EQ(k.oyuncu, &s.car());
  EXPECT_TRUE(s.car().GetComponent<Hasaralgilayici>());
  EXPECT_EQ(k.oyuncucol, s.car().GetComponent<cp::BoxCollider>());
  for (auto* p : {k.arayuz_oyun, k.arayuz_hazirlik, k.arayuz_yukleyici, k.arayuz_oyunsonu, k.arayuz_pausemenu,
                  k.arayuz_yukleniyor})
    ASSERT_TRUE(p);
  EXPECT_TRUE(k.arayuz_oyun->FindChild("icerik"));
  ASSERT_EQ(k.oyunsonu.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_TRUE(k.oyunsonu[i]) << i;
  EXPECT_TRUE(k.oyunsonu[6]->FindChild("text"));
  EXPECT_TRUE(k.oyunsonu[7]->FindChild("text"));
  EXPECT_TRUE(k.oyunsonu[8]->FindChild("Button"));
  EXPECT_TRUE(k.oyunsonu[8]->FindChild("Text")->GetComponent<cp::Text>());
  EXPECT_TRUE(k.oyunsonu[9]->GetComponent<cp::Button>());
  ASSERT_EQ(k.animasyonlar.size(), 6u);
  for (auto* a : k.animasyonlar) EXPECT_TRUE(a && a->clip);
  ASSERT_EQ(k.yildizlar.size(), 3u);
  EXPECT_EQ(s.engine().FindComponents<SliderJoyStick>().size(), 3u);
  EXPECT_TRUE(s.obj("park_yonu").GetComponent<Parkklavuzu>());
  // Levels: one object per level, element B for level B, all hidden until one starts,
  // their pieces not built until they are needed; then each holds its bay with the
  // guide sprite, its spawn point, its walls and its obstacles.
  for (auto* gorev : {&k.gorev1, &k.gorev2}) {
    ASSERT_GE(gorev->size(), 5u);
    EXPECT_FALSE((*gorev)[0]);
    for (std::size_t b = 1; b < gorev->size(); ++b) {
      cp::SceneObject* o = (*gorev)[b];
      ASSERT_TRUE(o);
      EXPECT_FALSE(o->activeSelf());
      EXPECT_TRUE(o->children().empty()) << b;
      ASSERT_TRUE(o->GetComponent<BolumIcerigi>());
      o->GetComponent<BolumIcerigi>()->Hazirla();
      EXPECT_FALSE(o->activeSelf());
      cp::SceneObject* park = o->FindChild("parknoktasi");
      ASSERT_TRUE(park);
      EXPECT_TRUE(park->GetComponent<cp::BoxCollider>()->isTrigger);
      cp::SceneObject* klavuz = park->FindChild("klavuz");
      ASSERT_TRUE(klavuz);
      EXPECT_TRUE(klavuz->GetComponent<cp::SpriteRenderer>());
      EXPECT_TRUE(klavuz->GetComponent<Klavuz>());
      EXPECT_TRUE(o->FindChild("oyuncunoktasi"));
      int sinir = 0, engel = 0;
      for (cp::SceneObject* c : o->children()) {
        if (c->CompareTag("bolumsiniri")) ++sinir;
        if (c->name().rfind("engel_", 0) == 0) {
          ++engel;
          EXPECT_FALSE(c->GetComponent<cp::BoxCollider>()->isTrigger);
        }
      }
      EXPECT_GE(sinir, 4);
      EXPECT_GE(engel, 1);
    }
  }
  // Level boxes of mission 1 named by mission and level, the last without a next level.
  const int n = BolumKatalogu::Ortak(s.engine()).BolumSayisi(1);
  ASSERT_GE(n, 4);
  for (int b = 1; b <= n; ++b) {
    auto* kutu = s.obj("B_G1_B" + std::to_string(b)).GetComponent<Bolumkutusu>();
    ASSERT_TRUE(kutu);
    EXPECT_EQ(kutu->sonrakibolummevcut, b < n);
    for (const char* c : {"Kilit", "Yildiz1", "Yildiz2", "Yildiz3", "T_bolumno", "T_sure"})
      EXPECT_TRUE(kutu->sceneObject().FindChild(c)) << c;
  }
}

TEST(OyunParkSahnesi, OnlyTheRunningLevelsObjectIsActive) {
  cptest::ParkSahnesi s;
  auto active = [&] {
    int n = 0;
    for (auto* g : {&s.k().gorev1, &s.k().gorev2})
      for (auto* o : *g)
        if (o && o->activeSelf()) ++n;
    return n;
  };
  EXPECT_EQ(active(), 0);
  s.TapLevel(1, 1);
  EXPECT_EQ(active(), 1);
  s.Run(2);
  s.PutCarInBay();
  s.Run(2.2);
  s.engine().ui().PressButton("B_sonraki");
  EXPECT_EQ(active(), 1);
  EXPECT_TRUE(s.k().gorev1[2]->activeSelf());
}

// The level shown sets the scene's sun and sky to its own time of day, and the next
// level, started from the result, puts its own back.
TEST(OyunParkSahnesi, TheLevelShownGivesTheSunItsTimeOfDay) {
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  const std::vector<BolumTanimi>& bolumler = k.Gorev(1)->bolumler;
  int geceSonraGunduz = 0;  // a night lot followed by a day one
  for (std::size_t i = 0; i + 1 < bolumler.size() && !geceSonraGunduz; ++i)
    if (bolumler[i].gece && !bolumler[i + 1].gece && bolumler[i + 1].bolum == bolumler[i].bolum + 1)
      geceSonraGunduz = bolumler[i].bolum;
  ASSERT_GT(geceSonraGunduz, 0) << "mission 1 has a night lot before a day one";
  auto gece = [](cptest::ParkSahnesi& s) {
    const bool bak = s.obj("gunes").GetComponent<cp::Environment>()->look == cp::EnvironmentLook::Night();
    EXPECT_EQ(bak, s.engine().MainCamera()->clearColor == BolumOrtami::kGeceGogu);
    return bak;
  };
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  Myprefs::SetInt(kayit::BolumDurumu(1, geceSonraGunduz), kayit::kDurumAcik);  // the night lot is open
  s.Run(0.1);
  EXPECT_FALSE(gece(s));
  s.k().GorevKutusuDinleyici(1, geceSonraGunduz, true);
  s.Run(2.0);
  EXPECT_TRUE(gece(s));
  s.PutCarInBay();
  s.Run(2.2);
  ASSERT_TRUE(s.engine().ui().PressButton("B_sonraki"));
  s.Run(0.1);
  EXPECT_EQ(s.k().BolumNo, geceSonraGunduz + 1);
  EXPECT_FALSE(gece(s));
}

TEST(OyunParkSahnesi, EveryLanguageKeyOfTheSceneIsInBothFiles) {
  cptest::ParkSahnesi s;
  std::set<std::string> keys;
  for (cp::SceneObject* o : s.engine().Objects())
    if (auto* d = o->GetComponent<DilToText>()) keys.insert(d->Anahtar);
  keys.insert({"sure", "derece", "kazanc", "odulikiyekatlandi"});
  EXPECT_GT(keys.size(), 20u);
  for (const char* file : {"Dil_turkce.xml", "Dil_english.xml"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(cptest::AssetText(file).c_str())) << file;
    for (const std::string& key : keys) {
      auto node = doc.select_node(("//" + key).c_str());
      EXPECT_TRUE(node) << key << " missing in " << file;
      if (node) {
        EXPECT_FALSE(std::string(node.node().text().get()).empty()) << key << " in " << file;
      }
    }
  }
  // Labels are localised when their panel first shows.
  EXPECT_EQ(s.k().arayuz_hazirlik->FindChild("baslik")->GetComponent<cp::Text>()->text, "Bölüm Seç");
}

TEST(OyunParkSahnesi, HeadlessRunOfTenSecondsEndsCleanly) {
  std::string cmd = std::string(CP_BINARY) + " --scene Oyun_Park --headless --seconds 10 --data-dir " +
                    ::testing::TempDir() + "/cp-oyunpark-" + std::to_string(::getpid()) + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// A level's pieces are built when it starts, the others' not at all; a start again
// (a replay reloads the scene, a next level shows another object) builds nothing twice.
TEST(OyunParkSahnesi, AStartBuildsItsOwnLevelOnly) {
  cptest::ParkSahnesi s;
  const std::size_t bos = s.engine().Objects().size();
  s.TapLevel(1, 1);
  s.Run(0.5);
  const std::size_t bir = s.engine().Objects().size();
  EXPECT_GT(bir, bos + 10);
  for (auto* gorev : {&s.k().gorev1, &s.k().gorev2})
    for (std::size_t b = 1; b < gorev->size(); ++b)
      EXPECT_EQ((*gorev)[b]->children().empty(), gorev != &s.k().gorev1 || b != 1) << b;
  s.k().gorev1[1]->SetActive(false);
  s.k().gorev1[1]->SetActive(true);
  EXPECT_EQ(s.engine().Objects().size(), bir);
}

void Meshler(cp::SceneObject& o, std::vector<cp::MeshRenderer*>& out) {
  if (auto* r = o.GetComponent<cp::MeshRenderer>()) out.push_back(r);
  for (cp::SceneObject* c : o.children()) Meshler(*c, out);
}

// Every piece a level stands in its lot (its dressing, obstacles and walls) rests on the
// ground where the file puts it: each mesh of it touches that ground or, through the
// other meshes it touches, something that does; none floats in the air or lies wholly
// under the ground. A garage ceiling hangs on its pillars and a ramp is a tilted slab,
// so they are left out.
TEST(OyunParkSahnesi, EveryPieceOfEveryLevelStandsOnTheGround) {
  cptest::ParkSahnesi s;
  const float eps = 0.02f;
  int parcalar = 0;
  for (auto* gorev : {&s.k().gorev1, &s.k().gorev2})
    for (std::size_t b = 1; b < gorev->size(); ++b) {
      cp::SceneObject* bolum = (*gorev)[b];
      bolum->GetComponent<BolumIcerigi>()->Hazirla();
      for (cp::SceneObject* p : bolum->children()) {
        const std::string& ad = p->name();
        const bool yerde = ad.rfind("sus_", 0) == 0 || ad.rfind("engel_", 0) == 0 || ad.rfind("sinir", 0) == 0;
        if (!yerde || ad.rfind("sus_tavan", 0) == 0 || ad.rfind("engel_rampa", 0) == 0) continue;
        SCOPED_TRACE(bolum->name() + "/" + ad);
        std::vector<cp::MeshRenderer*> m;
        Meshler(*p, m);
        ASSERT_FALSE(m.empty());
        ++parcalar;
        const float zemin = p->transform().position().y;
        std::vector<cp::Bounds> k;
        for (auto* r : m) k.push_back(kutular::MeshKutusu(*r));
        std::vector<char> dayanir(m.size(), 0);
        for (std::size_t i = 0; i < m.size(); ++i) {
          EXPECT_GT(k[i].max.y, zemin + 0.001f) << m[i]->sceneObject().name() << " lies under the ground";
          dayanir[i] = k[i].min.y <= zemin + eps && k[i].max.y > zemin;
        }
        auto deger = [&](const cp::Bounds& a, const cp::Bounds& c) {
          for (int ax = 0; ax < 3; ++ax)
            if (a.min[ax] > c.max[ax] + eps || c.min[ax] > a.max[ax] + eps) return false;
          return true;
        };
        for (bool yeni = true; yeni;) {
          yeni = false;
          for (std::size_t i = 0; i < m.size(); ++i)
            for (std::size_t j = 0; j < m.size() && !dayanir[i]; ++j)
              if (dayanir[j] && deger(k[i], k[j])) dayanir[i] = yeni = true;
        }
        for (std::size_t i = 0; i < m.size(); ++i)
          EXPECT_TRUE(dayanir[i]) << m[i]->sceneObject().name() << " floats at " << k[i].min.y - zemin
                                  << " m over the ground";
      }
    }
  EXPECT_GT(parcalar, 40 * 10);
}

}  // namespace
