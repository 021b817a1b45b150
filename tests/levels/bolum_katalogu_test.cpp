// The level catalogue: one reading of the mission files answers how many levels there
// are, the stars they give, what opens mission 2 and which record keys exist; the menu,
// the level panels and the level controller agree with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "levels/BolumKatalogu.h"
#include "menus/Bolumkutusu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"

namespace {

GorevVerisi Gorev(int g, int n) {
  GorevVerisi v;
  v.gorev = g;
  for (int b = 1; b <= n; ++b) {
    BolumTanimi t;
    t.bolum = b;
    v.bolumler.push_back(t);
  }
  return v;
}

TEST(BolumKatalogu, CountsStarsAndTheUnlockRuleFollowTheLevels) {
  struct Case {
    int n1, n2;
    int gereken2;  // two thirds of mission 1's stars, rounded up
  } cases[] = {{4, 4, 8}, {20, 20, 40}, {21, 3, 42}, {1, 1, 2}, {5, 7, 10}, {0, 2, 0}};
  for (const Case& c : cases) {
    BolumKatalogu k = BolumKatalogu::Kur({Gorev(1, c.n1), Gorev(2, c.n2)});
    SCOPED_TRACE(std::to_string(c.n1) + " + " + std::to_string(c.n2));
    EXPECT_EQ(k.BolumSayisi(1), c.n1);
    EXPECT_EQ(k.BolumSayisi(2), c.n2);
    EXPECT_EQ(k.MaxYildiz(1), 3 * c.n1);
    EXPECT_EQ(k.MaxYildiz(2), 3 * c.n2);
    EXPECT_EQ(k.GerekenYildiz(1), 0);
    EXPECT_EQ(k.GerekenYildiz(2), c.gereken2);
    EXPECT_EQ(k.BolumAnahtarlari().size(), 2u * static_cast<std::size_t>(c.n1 + c.n2));
    EXPECT_FALSE(k.SonrakiVar(1, c.n1));
    if (c.n1 > 1) {
      EXPECT_TRUE(k.SonrakiVar(1, c.n1 - 1));
    }
  }
}

TEST(BolumKatalogu, KeysNameEveryLevelOfBothMissions) {
  BolumKatalogu k = BolumKatalogu::Kur({Gorev(1, 2), Gorev(2, 1)});
  EXPECT_EQ(k.BolumAnahtarlari(), (std::vector<std::string>{"d:g1b1", "s:g1b1", "d:g1b2", "s:g1b2", "d:g2b1", "s:g2b1"}));
  EXPECT_EQ(k.Bolum(2, 1)->bolum, 1);
  EXPECT_EQ(k.Bolum(2, 2), nullptr);
  EXPECT_EQ(k.Bolum(3, 1), nullptr);
  EXPECT_EQ(k.Gorev(0), nullptr);
}

// A missing file and a bad level each refuse their mission as a whole, with the reason;
// the other mission still loads.
TEST(BolumKatalogu, ARefusedFileLeavesItsMissionEmptyAndSaysWhy) {
  auto dir = std::filesystem::temp_directory_path() / ("cakarpark-katalog-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(cptest::AssetDir() + "/levels/gorev1.json", dir / "gorev1.json");
  BolumKatalogu eksik = BolumKatalogu::Oku(dir.string());
  EXPECT_GT(eksik.BolumSayisi(1), 0);
  EXPECT_EQ(eksik.BolumSayisi(2), 0);
  EXPECT_EQ(eksik.GerekenYildiz(2), (2 * eksik.MaxYildiz(1) + 2) / 3);
  ASSERT_EQ(eksik.hatalar().size(), 1u);
  EXPECT_NE(eksik.hatalar()[0].find("gorev2.json: cannot be read"), std::string::npos) << eksik.hatalar()[0];

  // Mission 2's file holding mission 1's levels, then a bay too narrow in level 1.
  std::filesystem::copy_file(dir / "gorev1.json", dir / "gorev2.json");
  BolumKatalogu yanlis = BolumKatalogu::Oku(dir.string());
  ASSERT_EQ(yanlis.hatalar().size(), 1u);
  EXPECT_NE(yanlis.hatalar()[0].find("gorev2.json: field \"gorev\": expected 2"), std::string::npos);
  std::string text = cptest::AssetText("levels/gorev1.json");
  auto at = text.find("\"boyut\"", text.find("\"park\""));
  text.replace(at, text.find(']', at) - at + 1, "\"boyut\": [2.0, 6.6]");
  std::ofstream(dir / "gorev1.json") << text;
  BolumKatalogu dar = BolumKatalogu::Oku(dir.string());
  EXPECT_EQ(dar.BolumSayisi(1), 0);
  ASSERT_GE(dar.hatalar().size(), 1u);
  EXPECT_NE(dar.hatalar()[0].find("gorev1.json: level 1: field \"park.boyut\": leaves the car"), std::string::npos)
      << dar.hatalar()[0];
  std::filesystem::remove_all(dir);
}

// A catalogue read already (the start reads it while the window opens) is the one the
// scenes get for that asset folder: not read again, its refusals logged once, when it is
// first handed out; forgotten, the folder is read afresh.
TEST(BolumKatalogu, AKeptCatalogueIsHandedOutAsItWasWithItsRefusalsLoggedOnce) {
  auto dir = std::filesystem::temp_directory_path() / ("cakarpark-saklanan-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(cptest::AssetDir() + "/levels/gorev1.json", dir / "gorev1.json");
  BolumKatalogu eksik = BolumKatalogu::Oku(dir.string());
  std::filesystem::remove_all(dir);
  ASSERT_EQ(eksik.hatalar().size(), 1u);
  const int birinci = eksik.BolumSayisi(1);

  cptest::TestEngine t;
  t->log().SetEcho(false);
  BolumKatalogu::Sakla(t->files(), std::move(eksik));
  for (int kez = 0; kez < 2; ++kez) {
    const BolumKatalogu& k = BolumKatalogu::Ortak(t.engine());
    EXPECT_EQ(k.BolumSayisi(1), birinci);
    EXPECT_EQ(k.BolumSayisi(2), 0) << "the kept catalogue, not the asset folder's own";
    EXPECT_EQ(t->log().Count("gorev2.json: cannot be read"), 1u) << kez;
  }
  BolumKatalogu::Unut();
  EXPECT_GT(BolumKatalogu::Ortak(t.engine()).BolumSayisi(2), 0);
  BolumKatalogu::Unut();
}

// The level scene holds a level object and a level box for every level of the
// catalogue, and each box knows whether a level follows it.
TEST(BolumKatalogu, TheLevelSceneHasAnObjectAndABoxForEveryLevel) {
  cptest::ParkSahnesi s(1);
  const BolumKatalogu& k = BolumKatalogu::Ortak(s.engine());
  for (int g : k.Gorevler()) {
    const std::vector<cp::SceneObject*>& nesneler = g == 1 ? s.k().gorev1 : s.k().gorev2;
    ASSERT_EQ(nesneler.size(), static_cast<std::size_t>(k.BolumSayisi(g) + 1));
    for (int b = 1; b <= k.BolumSayisi(g); ++b) {
      ASSERT_NE(nesneler[static_cast<std::size_t>(b)], nullptr) << g << "/" << b;
      const std::string ad = "B_G" + std::to_string(g) + "_B" + std::to_string(b);
      EXPECT_EQ(s.obj(ad).GetComponent<Bolumkutusu>()->sonrakibolummevcut, k.SonrakiVar(g, b)) << ad;
    }
  }
}

}  // namespace
