// Level data: the shipped files load and hold playable levels; a bad file is refused
// with the file, the level and the field.
#include <gtest/gtest.h>

#include "levels/BolumVerisi.h"
#include "support/park_sahnesi.h"

namespace {

const char* kIyi = R"({"gorev": 1, "bolumler": [
  {"bolum": 1, "oyuncu": {"konum": [0, 0, -1]}, "park": {"merkez": [0, 0, 15], "boyut": [3, 6]},
   "engeller": [{"tur": "koni", "konum": [3, 0, 3]}],
   "sinirlar": [{"konum": [-10, 0, 0], "boyut": [0.5, 1, 40]}]}]})";

TEST(BolumVerisi, ShippedMissionsHoldAtLeastFourDistinctLevels) {
  for (int g = 1; g <= 2; ++g) {
    std::string dosya = cptest::AssetDir() + "/levels/gorev" + std::to_string(g) + ".json";
    GorevVerisi v = bolumverisi::Yukle(dosya);
    EXPECT_EQ(v.gorev, g);
    ASSERT_GE(v.bolumler.size(), 4u);
    for (std::size_t i = 0; i < v.bolumler.size(); ++i) {
      const BolumTanimi& b = v.bolumler[i];
      EXPECT_EQ(b.bolum, static_cast<int>(i) + 1);
      EXPECT_FALSE(b.ad.empty());
      EXPECT_GE(b.sinirlar.size(), 4u);
      EXPECT_FALSE(b.engeller.empty());
      // Bays fit the car (1.9 x 4.8 m) with room on every side.
      EXPECT_GT(b.parkBoyut.x, 2.5f);
      EXPECT_GT(b.parkBoyut.y, 5.5f);
      for (std::size_t j = 0; j < i; ++j) {
        const BolumTanimi& o = v.bolumler[j];
        bool same = o.parkMerkez == b.parkMerkez && o.parkYon == b.parkYon && o.engeller.size() == b.engeller.size();
        EXPECT_FALSE(same) << "levels " << j + 1 << " and " << i + 1 << " of mission " << g;
      }
    }
  }
}

TEST(BolumVerisi, ReadsDefaultsForLeftOutFields) {
  GorevVerisi v = bolumverisi::Coz(kIyi, "iyi.json");
  ASSERT_EQ(v.bolumler.size(), 1u);
  EXPECT_EQ(v.bolumler[0].oyuncuYon, 0.f);
  EXPECT_EQ(v.bolumler[0].engeller[0].boyut, bolumverisi::VarsayilanBoyut("koni"));
  EXPECT_EQ(v.bolumler[0].sinirlar[0].tur, "sinir");
}

TEST(BolumVerisi, BadFilesNameTheFileTheLevelAndTheField) {
  struct Case {
    std::string from, to;  // replaced in the good file
    const char* message;
  } cases[] = {
      {R"("gorev": 1)", R"("gorev": 0)", "bad.json: field \"gorev\": expected a mission number"},
      {R"("bolum": 1)", R"("bolum": 2)", "bad.json: level 1: field \"bolum\": expected 1"},
      {R"("oyuncu": {"konum": [0, 0, -1]})", R"("oyuncu": {"konum": [0, 0]})",
       "bad.json: level 1: field \"oyuncu.konum\": expected an array of 3 numbers"},
      {R"("boyut": [3, 6]})", R"("boyut": [3, -6]})",
       "bad.json: level 1: field \"park.boyut[1]\": expected a number from 0 to 50 (metres), not -6"},
      {R"("boyut": [3, 6]})", R"("boyut": [0, 6]})", "field \"park.boyut[0]\": expected a size above 0"},
      // Beyond a float: the bay would hold the car wherever it stands.
      {R"("boyut": [3, 6]})", R"("boyut": [1e39, 6]})", "field \"park.boyut[0]\": expected a number from 0 to 50"},
      {R"("boyut": [3, 6]})", R"("boyut": [1e309, 6]})",
       "bad.json: not valid JSON: line 2, column 94: number overflow parsing '1e309'"},
      {R"("merkez": [0, 0, 15])", R"("merkez": [0, 0, 1e6])", "field \"park.merkez[2]\": expected a number from -1000"},
      {R"("oyuncu": {"konum": [0, 0, -1]})", R"("oyuncu": {"konum": [0, 0, -1], "yon": 1e30})",
       "field \"oyuncu.yon\": expected a number from -360 to 360 (degrees), not 1e+30"},
      {R"("boyut": [0.5, 1, 40])", R"("boyut": [0.5, 1, 4e3])", "field \"sinirlar[0].boyut[2]\": expected a number"},
      // Integers beyond int are refused, not cut to their low bits (4294967297 is 1 in 32 bits).
      {R"("gorev": 1)", R"("gorev": 4294967297)", "field \"gorev\": expected a mission number"},
      {R"("bolum": 1)", R"("bolum": 4294967297)", "level 1: field \"bolum\": expected 1"},
      {R"("bolum": 1)", R"("bolum": 1.0)", "level 1: field \"bolum\": expected 1"},
      {R"("park": {"merkez": [0, 0, 15], "boyut": [3, 6]},)", "", "bad.json: level 1: field \"park\": missing"},
      {R"("tur": "koni")", R"("tur": "ufo")", "level 1: field \"engeller[0].tur\": expected one of"},
      {R"("konum": [3, 0, 3])", R"("konum": [0, 0, 15])", "level 1: field \"engeller[0]\": stands in the bay"},
      {R"("konum": [3, 0, 3])", R"("konum": [0.5, 0, 0])", "level 1: field \"engeller[0]\": stands where the car"},
      {R"("boyut": [0.5, 1, 40])", R"("boyut": [0.5, 1])", "field \"sinirlar[0].boyut\": expected an array of 3"},
      {R"({"gorev")", R"([{"gorev")", "bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string text = kIyi;
    auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      bolumverisi::Coz(text, "bad.json");
      ADD_FAILURE() << "accepted: " << c.to;
    } catch (const BolumVerisiHatasi& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(bolumverisi::Yukle("/no/such/gorev9.json"), BolumVerisiHatasi);
}

}  // namespace
