// How hard the levels are (tools/zorluk): within a mission the score rises from level to
// level, stepping back by no more than a tenth of the mission's spread; the table in
// docs/zorluk.md is the one the catalogue gives today; and every level's ground arrows
// lie on its way into the bay and point the way the car drives there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "levels/BolumKatalogu.h"
#include "tools/park_planlayici.h"
#include "tools/zorluk.h"

namespace {

std::string DosyaMetni(const std::string& yol) {
  std::ifstream in(yol, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

float AciFarki(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers, which make the planner some ten times slower, the first levels of
// each mission: the memory checks see every path of the measure all the same.
constexpr int kEnFazlaBolum = 4;
#else
constexpr int kEnFazlaBolum = 1000;
#endif

class ZorlukGorev : public ::testing::TestWithParam<int> {};

TEST_P(ZorlukGorev, RisesWithinTheMissionIsPublishedAndItsArrowsPointTheWay) {
  const int g = GetParam();
  const BolumKatalogu k = BolumKatalogu::Oku(std::string(CP_SOURCE_ASSETS) + "/levels");
  ASSERT_TRUE(k.hatalar().empty()) << k.hatalar().front();
  ASSERT_GT(k.BolumSayisi(g), 1);
  std::vector<std::vector<zorluk::Olcu>> olculer(k.Gorevler().size());
  std::vector<zorluk::Olcu>& o = olculer[static_cast<std::size_t>(g - 1)];
  const int bolumSayisi = std::min(k.BolumSayisi(g), kEnFazlaBolum);
  for (int b = 1; b <= bolumSayisi; ++b) o.push_back(zorluk::Olc(*k.Bolum(g, b)));

  float enAz = 1e9f, enCok = -1e9f;
  for (const zorluk::Olcu& x : o) {
    enAz = std::min(enAz, x.puan);
    enCok = std::max(enCok, x.puan);
  }
  const float geriPayi = 0.1f * (enCok - enAz);
  for (std::size_t i = 0; i < o.size(); ++i) {
    const BolumTanimi& t = *k.Bolum(g, static_cast<int>(i) + 1);
    SCOPED_TRACE("mission " + std::to_string(g) + " level " + std::to_string(i + 1) + " (" + t.ad + ")");
    ASSERT_TRUE(o[i].bulundu);
    // (Only with the whole mission measured: its spread is the yardstick.)
    if (i > 0 && bolumSayisi == k.BolumSayisi(g)) {
      EXPECT_GE(o[i].puan, o[i - 1].puan - geriPayi) << "a step back from " << o[i - 1].puan << " to " << o[i].puan;
    }
    // The ground arrows: each within 1.5 m of the car's middle somewhere on the way,
    // turned within 30 degrees of the way the car drives there.
    int oklar = 0;
    for (const BolumSusu& s : t.susler) {
      if (s.tur != "ok") continue;
      ++oklar;
      float enYakin = 1e9f, fark = 180.f;
      for (const planlayici::Parca& p : o[i].yolu)
        for (const planlayici::Poz& n : p.noktalar) {
          const planlayici::Poz m = planlayici::OrtaOf(n);
          const float d = std::hypot(m.x - s.konum.x, m.z - s.konum.z);
          if (d < enYakin) {
            enYakin = d;
            fark = AciFarki(s.yon, p.geri ? n.yon + 180.f : n.yon);
          }
        }
      EXPECT_LT(enYakin, 1.5f) << "arrow at " << s.konum.x << ", " << s.konum.z;
      EXPECT_LT(fark, 30.f) << "arrow at " << s.konum.x << ", " << s.konum.z;
    }
    EXPECT_GE(oklar, 1) << "no arrow on the ground";
  }

  // The published table holds this mission's rows as they are measured today.
  const std::string belge = DosyaMetni(std::string(CP_DOCS_DIR) + "/zorluk.md");
  std::istringstream satirlar(zorluk::Tablo(k, olculer));
  std::string satir;
  std::getline(satirlar, satir);  // the heading
  EXPECT_NE(belge.find(satir), std::string::npos) << "docs/zorluk.md has no table";
  std::getline(satirlar, satir);
  int n = 0;
  while (std::getline(satirlar, satir)) {
    ++n;
    EXPECT_NE(belge.find(satir + "\n"), std::string::npos)
        << "docs/zorluk.md is out of date (run park_surucu --zorluk): missing\n" << satir;
  }
  EXPECT_EQ(n, bolumSayisi);
}

INSTANTIATE_TEST_SUITE_P(Katalog, ZorlukGorev, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "Gorev" + std::to_string(i.param); });

}  // namespace
