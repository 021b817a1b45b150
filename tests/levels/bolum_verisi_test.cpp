// Level data: the shipped files load and hold playable levels; a bad file is refused
// with the file, the level and the field.
#include <gtest/gtest.h>

#include "levels/BolumVerisi.h"
#include "support/park_sahnesi.h"

namespace {

const char* kIyi = R"({"gorev": 1, "bolumler": [
  {"bolum": 1, "oyuncu": {"konum": [0, 0, -1]}, "park": {"merkez": [0, 0, 15], "boyut": [3, 6]},
   "engeller": [{"tur": "koni", "konum": [3, 0, 3]}],
   "sinirlar": [{"konum": [-10, 0, 0], "boyut": [0.5, 1, 40]}, {"konum": [10, 0, 0], "boyut": [0.5, 1, 40]},
                {"konum": [0, 0, -8], "boyut": [20, 1, 0.5]}, {"konum": [0, 0, 20], "boyut": [20, 1, 0.5]}]}]})";

TEST(BolumVerisi, ShippedMissionsHoldAtLeastFourDistinctLevels) {
  for (int g = 1; g <= 2; ++g) {
    std::string dosya = cptest::AssetDir() + "/levels/gorev" + std::to_string(g) + ".json";
    // A refused file throws here, which fails the test before any level is looked at.
    GorevVerisi v = bolumverisi::Yukle(dosya);
    EXPECT_EQ(v.gorev, g);
    ASSERT_GE(v.bolumler.size(), 4u);
    for (std::size_t i = 0; i < v.bolumler.size(); ++i) {
      const BolumTanimi& b = v.bolumler[i];
      // Levels are numbered from 1 without gaps, in file order, so the level at index i carries
      // number i + 1.
      EXPECT_EQ(b.bolum, static_cast<int>(i) + 1);
      EXPECT_FALSE(b.ad.empty());
      // Four is the fewest straight walls that can close a rectangular lot; only the count is
      // checked here, not where they stand.
      EXPECT_GE(b.sinirlar.size(), 4u);
      EXPECT_FALSE(b.engeller.empty());
      // Bays fit the car (1.9 x 4.8 m) with room on every side.
      EXPECT_GT(b.parkBoyut.x, 2.5f);
      // The bay's size is two-dimensional: y is its length on the ground, not a height. At 5.5 m
      // the car has (5.5 - 4.8) / 2 = 0.35 m at each end.
      EXPECT_GT(b.parkBoyut.y, 5.5f);
      // Looking only at earlier levels compares each pair once and never a level with itself.
      for (std::size_t j = 0; j < i; ++j) {
        const BolumTanimi& o = v.bolumler[j];
        // Two levels count as the same when the bay's centre, its angle and the number of
        // obstacles all match. Moving obstacles about is not enough: a new level must differ in
        // one of these three.
        bool same = o.parkMerkez == b.parkMerkez && o.parkYon == b.parkYon && o.engeller.size() == b.engeller.size();
        EXPECT_FALSE(same) << "levels " << j + 1 << " and " << i + 1 << " of mission " << g;
      }
    }
  }
}

// The room measured in a bay: straight, turned across and at an angle; the park rule
// compares world boxes, so an angled bay needs more than its width suggests.
TEST(BolumVerisi, ParkPayiIsTheRoomLeftOnTheTighterSide) {
  struct Case {
    // Bay width and length in metres, the bay's angle in degrees, and the room expected. At 45
    // degrees the bay's world box is (3 + 6) / 1.414 = 6.36 m square and the car's (1.9 + 4.8) /
    // 1.414 = 4.74 m, which leaves (6.364 - 4.738) / 2 = 0.813 m.
    float en, boy, yon, pay;
  } cases[] = {
      {3.f, 6.f, 0.f, 0.55f},    // (3 - 1.9) / 2 across, (6 - 4.8) / 2 = 0.6 along
      {3.f, 6.f, 90.f, 0.55f},   // turned across: the same room
      {2.5f, 7.f, 0.f, 0.3f},
      {3.f, 6.f, 45.f, 0.813f},  // both boxes 6.36 and 4.74 m square
  };
  for (const Case& c : cases) {
    // Only the bay's size and angle are set; everything else in the level keeps its default.
    BolumTanimi b;
    b.parkBoyut = {c.en, c.boy};
    b.parkYon = c.yon;
    EXPECT_NEAR(bolumverisi::ParkPayi(b), c.pay, 0.01f) << c.en << " x " << c.boy << " at " << c.yon;
  }
}

TEST(BolumVerisi, ReadsDressingAndNight) {
  std::string text = kIyi;
  // The 10 is the length of "engeller" with its quotes. The inserted text ends with the same key,
  // so the obstacle list that follows still has its name.
  text.replace(text.find(R"("engeller")"), 10,
               R"("ortam": {"gece": true}, "susler": [{"tur": "lamba", "konum": [-12, 0, 4]},
                  {"tur": "bina", "konum": [0, 0, 40], "boyut": [20, 12, 8], "renk": [0.5, 0.2, 0.1]},
                  {"tur": "ok", "konum": [0, 0, 8], "yon": 180}], "engeller")");
  GorevVerisi v = bolumverisi::Coz(text, "iyi.json");
  const BolumTanimi& b = v.bolumler[0];
  EXPECT_TRUE(b.gece);
  ASSERT_EQ(b.susler.size(), 3u);
  // The lamp gives no size, so it gets the default of its kind.
  EXPECT_EQ(b.susler[0].boyut, bolumverisi::VarsayilanBoyut("lamba"));
  EXPECT_EQ(b.susler[0].renk, cp::Vec3(-1.f));  // the kind's own colour
  EXPECT_EQ(b.susler[1].renk, cp::Vec3(0.5f, 0.2f, 0.1f));
  EXPECT_EQ(b.susler[2].yon, 180.f);
  // The unedited text has no "ortam" at all, and a level without it is a day level.
  EXPECT_FALSE(bolumverisi::Coz(kIyi, "iyi.json").bolumler[0].gece);
}

TEST(BolumVerisi, ReadsDefaultsForLeftOutFields) {
  GorevVerisi v = bolumverisi::Coz(kIyi, "iyi.json");
  ASSERT_EQ(v.bolumler.size(), 1u);
  EXPECT_EQ(v.bolumler[0].oyuncuYon, 0.f);
  EXPECT_EQ(v.bolumler[0].engeller[0].boyut, bolumverisi::VarsayilanBoyut("koni"));
  // The walls in the text carry no "tur"; the reader fills it in.
  EXPECT_EQ(v.bolumler[0].sinirlar[0].tur, "sinir");
}

TEST(BolumVerisi, BadFilesNameTheFileTheLevelAndTheField) {
  struct Case {
    // Only the first match is replaced: the wall size [0.5, 1, 40] occurs twice, and the edit
    // lands on sinirlar[0].
    std::string from, to;  // replaced in the good file
    // A part of the error text, not the whole of it; rows that leave out the file or the level do
    // not check them. In the 2.1 m bay row, (2.1 - 1.9) / 2 = 0.10 m is less than the 0.15 m
    // needed on each side.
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
      // Plausible metres.
      {R"("konum": [3, 0, 3])", R"("konum": [3, 0, 500])", "field \"engeller[0].konum\": expected x and z within"},
      {R"("boyut": [0.5, 1, 40])", R"("boyut": [0.5, 1, 400])", "field \"sinirlar[0].boyut\": expected sizes"},
      {R"("tur": "koni")", R"("tur": "kaldirim", "boyut": [2, 0.5, 2])", "expected a kerb at most 0.3 m high"},
      {R"("tur": "koni")", R"("tur": "rampa", "boyut": [2, 1, 2])", "expected a ramp that rises at most 1 m in 4"},
      // The bay holds the car with room on each side: 1.9 + 2 x 0.15 = 2.2 m wide.
      {R"("boyut": [3, 6]})", R"("boyut": [2.1, 6]})", "field \"park.boyut\": leaves the car (1.9 x 4.8 m) 0.10 m"},
      {R"("boyut": [3, 6]})", R"("boyut": [3, 5]})", "field \"park.boyut\": leaves the car"},
      // Inside the walls.
      {R"("merkez": [0, 0, 15])", R"("merkez": [0, 0, 25])", "field \"park.merkez\": expected the bay inside the boundary"},
      {R"("konum": [0, 0, -1]})", R"("konum": [0, 0, -12]})", "field \"oyuncu.konum\": expected the car's starting"},
      // Dressing.
      {R"("engeller")", R"("susler": [{"tur": "agac", "konum": [0, 0, 8]}], "engeller")",
       "field \"susler[0]\": expected it outside the boundary walls"},
      {R"("engeller")", R"("susler": [{"tur": "tavan", "konum": [0, 2, 8]}], "engeller")",
       "field \"susler[0].konum\": expected a ceiling at least 2.6 m up"},
      {R"("engeller")", R"("susler": [{"tur": "ok", "konum": [0, 0, 8], "renk": [2, 0, 0]}], "engeller")",
       "field \"susler[0].renk\": expected 3 numbers from 0 to 1"},
      {R"("engeller")", R"("ortam": {"gece": 1}, "engeller")", "field \"ortam.gece\": expected true or false"},
      // A misspelt field would be passed over: the level would run without its obstacles.
      {R"("engeller")", R"("engeler")", "bad.json: level 1: field \"engeler\": unknown field (expected bolum, ad,"},
      {R"("tur": "koni")", R"("tur": "koni", "renk": [1, 0, 0])", "field \"engeller[0].renk\": unknown field"},
      {R"("merkez": [0, 0, 15])", R"("merkez": [0, 0, 15], "yön": 90)", "field \"park.yön\": unknown field"},
      {R"("bolumler")", R"("surum": 2, "bolumler")", "bad.json: field \"surum\": unknown field"},
      // Given twice: the reader would keep the last and drop the first unseen.
      {R"("park": {"merkez")", R"("park": {"merkez": [0, 0, 3], "merkez")",
       "bad.json: field \"bolumler[0].park.merkez\": given twice"},
      {R"("sinirlar")", R"("engeller": [], "sinirlar")", "field \"bolumler[0].engeller\": given twice"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row, so a text holds one edit and the error can come from nothing
    // else.
    std::string text = kIyi;
    auto at = text.find(c.from);
    // Stops the test when an edit to the good text has removed a piece that a row looks for;
    // without a match there is no place to replace at.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    try {
      bolumverisi::Coz(text, "bad.json");
      // Reached only when the reader took the bad text. It records a failure and goes on, so one
      // run lists every row that was accepted.
      ADD_FAILURE() << "accepted: " << c.to;
    } catch (const BolumVerisiHatasi& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that cannot be opened raises the same exception type as bad content, so a caller needs
  // one handler for both.
  EXPECT_THROW(bolumverisi::Yukle("/no/such/gorev9.json"), BolumVerisiHatasi);
}

}  // namespace
