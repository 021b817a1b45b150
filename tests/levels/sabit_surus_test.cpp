// A level is a parking task: no drive that holds the wheel, the throttle and the brake
// at one value from the tap on the level's box to the end wins it, and every such drive
// stays clear of fitting in the bay by a margin, so that settings between the ones
// tried do not park either. CI drives each level with the straight settings a careless
// level gives itself away to and a sample of the full grid that differs from level to
// level; `sabit_tarama -j 8` (tools/) drives the whole grid over every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "levels/BolumKatalogu.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"
#include "katalog_dilimleri.h"
#include "tools/sabit_surus.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers, which make a drive some eight times dearer, the two straight
// settings at full throttle: the memory checks see every path of the drive all the same.
constexpr std::size_t kAyarSayisi = 2;
#else
constexpr std::size_t kAyarSayisi = 16;
#endif

// The least a held drive may keep from fitting in the bay, metres.
constexpr float kEnAzUzaklik = 0.2f;

using cptest::Dilim;

// The settings level (g, b) is driven with in CI.
std::vector<sabitsurus::Ayar> Ayarlar(int g, int b) {
  std::vector<sabitsurus::Ayar> out = {{0.f, 1.f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.3f, 0.f},
                                       {0.f, -0.3f, 0.f}, {0.1f, 1.f, 0.f}, {-0.1f, 1.f, 0.f}};
  // The tool's full grid, sampled afresh for each level.
  const std::vector<sabitsurus::Ayar> izgara = sabitsurus::Izgara(8, 8, {0.f, 0.3f});
  unsigned long long x = 0x9E3779B97F4A7C15ull * static_cast<unsigned long long>(g * 1000 + b);
  for (int i = 0; i < 10; ++i) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    out.push_back(izgara[static_cast<std::size_t>((x * 2685821657736338717ull) >> 33) % izgara.size()]);
  }
  out.resize(std::min(out.size(), kAyarSayisi));
  return out;
}

class SabitSurusDilim : public ::testing::TestWithParam<Dilim> {};

TEST_P(SabitSurusDilim, NoLevelIsWonWithTheControlsHeldAtOneSetting) {
  const Dilim& d = GetParam();
  ASSERT_TRUE(d.hata.empty()) << d.hata;
  for (int b = d.ilk; b <= d.son; ++b)
    for (const sabitsurus::Ayar& a : Ayarlar(d.gorev, b)) {
      const sabitsurus::Sonuc s = sabitsurus::Dene(cptest::AssetDir(), d.gorev, b, a);
      SCOPED_TRACE("mission " + std::to_string(d.gorev) + " level " + std::to_string(b) + ", wheel " +
                   std::to_string(a.direksiyon) + " throttle " + std::to_string(a.gaz) + " brake " +
                   std::to_string(a.fren) + ": ended by " + s.bitis);
      EXPECT_FALSE(s.parkEtti);
      EXPECT_GE(s.enYakin, kEnAzUzaklik);
    }
}

INSTANTIATE_TEST_SUITE_P(Katalog, SabitSurusDilim, ::testing::ValuesIn(cptest::Dilimler()), cptest::DilimAdi);

// The drive itself: on a level whose bay lies straight ahead of the car, full throttle
// with the wheel straight parks, and the sweep sees it; half lock drives round in a
// circle, the brake held keeps the car where it stands, a wall ahead stops it.
TEST(SabitSurus, AStraightAheadBayIsWonByFullThrottleAndTheOtherEndsAreTold) {
  const fs::path dir = fs::temp_directory_path() / ("cakarpark-sabit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(cptest::AssetDir(), dir, fs::copy_options::recursive);
  std::ofstream(dir / "levels" / "gorev1.json") << R"({"gorev": 1, "bolumler": [
    {"bolum": 1, "oyuncu": {"konum": [0, 0, -1], "yon": 0},
     "park": {"merkez": [0, 0, 14], "boyut": [3.4, 6.6], "yon": 0},
     "sinirlar": [{"konum": [-12, 0, 10], "boyut": [0.5, 1.2, 40.5]}, {"konum": [12, 0, 10], "boyut": [0.5, 1.2, 40.5]},
                  {"konum": [0, 0, -10], "boyut": [24.5, 1.2, 0.5]}, {"konum": [0, 0, 30], "boyut": [24.5, 1.2, 0.5]}]},
    {"bolum": 2, "oyuncu": {"konum": [0, 0, -1], "yon": 0},
     "park": {"merkez": [9, 0, -6], "boyut": [3.4, 6.6], "yon": 0},
     "sinirlar": [{"konum": [-12, 0, 0], "boyut": [0.5, 1.2, 24.5]}, {"konum": [12, 0, 0], "boyut": [0.5, 1.2, 24.5]},
                  {"konum": [0, 0, -12], "boyut": [24.5, 1.2, 0.5]}, {"konum": [0, 0, 14], "boyut": [24.5, 1.2, 0.5]}]}]})";
  BolumKatalogu::Unut();
  const std::string assets = dir.string();

  const sabitsurus::Sonuc duz = sabitsurus::Dene(assets, 1, 1, {0.f, 1.f, 0.f});
  EXPECT_TRUE(duz.parkEtti);
  EXPECT_EQ(duz.bitis, "park");
  EXPECT_LT(duz.enYakin, 0.f);
  EXPECT_LT(duz.sure, 15.0);

  const sabitsurus::Sonuc daire = sabitsurus::Dene(assets, 1, 1, {0.5f, 1.f, 0.f});
  EXPECT_FALSE(daire.parkEtti);
  EXPECT_TRUE(daire.bitis == "circle" || daire.bitis == "still") << daire.bitis;
  EXPECT_GT(daire.enYakin, 1.f);

  const sabitsurus::Sonuc fren = sabitsurus::Dene(assets, 1, 1, {0.f, 1.f, 1.f});
  EXPECT_FALSE(fren.parkEtti);
  EXPECT_EQ(fren.bitis, "still");
  EXPECT_LT(fren.sure, 10.0);

  // A short lot: full throttle into the far wall and on against it, told long before
  // the time runs out.
  const sabitsurus::Sonuc duvar = sabitsurus::Dene(assets, 1, 2, {0.f, 1.f, 0.f});
  EXPECT_FALSE(duvar.parkEtti);
  EXPECT_NE(duvar.bitis, "time");
  EXPECT_LT(duvar.sure, 30.0);

  BolumKatalogu::Unut();
  fs::remove_all(dir);
}

}  // namespace
