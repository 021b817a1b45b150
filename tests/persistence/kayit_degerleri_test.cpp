// The record's values as the game reads and adds them, whatever the store holds.
#include <gtest/gtest.h>

#include <climits>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/KayitDegerleri.h"
#include "persistence/Myprefs.h"
#include "support/prefs_support.h"

namespace {

// Checks how one stored text turns into a level status, a total and a best time, and how totals
// grow. The first test writes the same text under all three kinds of key through Myprefs and reads
// it back through the kayit functions, so each row of its table shows how the readers differ. The
// second test tries the saturating addition on bare numbers, then on the stored total.
TEST(KayitDegerleri, StoredTextsReadAsValuesTheGameCouldHaveWritten) {
  struct Case {
    const char* text;  // nullptr: absent
    // An integer outside 0 to 4 falls back per level, so "5" gives 0 for level 1 and 4 for level
    // 2. A text that is no int gives 0 for both.
    int level1, level2;  // status read for level 1 and level 2
    // Negative totals read as 0 and integers too large for an int as INT_MAX, but "12.5" is no
    // integer and reads as 0.
    int total;
    float best;
  } cases[] = {
      {nullptr, 0, 0, 0, 0.f},  // absent keys read 0, as always
      {"3", 3, 3, 3, 3.f},
      {"4", 4, 4, 4, 4.f},
      {"5", 0, 4, 5, 5.f},
      {"-1", 0, 4, 0, 0.f},
      {"2147483647", 0, 4, INT_MAX, 2147483647.f},
      {"99999999999999999999", 0, 0, INT_MAX, 1e20f},  // not an int: status reads as 0
      {"-99999999999", 0, 0, 0, 0.f},
      {"12.5", 0, 0, 0, 12.5f},
      {"NaN", 0, 0, 0, 0.f},
      {"Infinity", 0, 0, 0, 0.f},
      {"1E+30", 0, 0, 0, 1e30f},
      {"yedi", 0, 0, 0, 0.f},
  };
  for (const Case& c : cases) {
    // A fresh store per row keeps the absent case free of earlier writes.
    cp::test::MemoryPrefs prefs;
    const std::string shown = c.text ? c.text : "(absent)";
    if (c.text) {
      for (int b : {1, 2}) {
        Myprefs::SetString(kayit::BolumDurumu(1, b), c.text);
        Myprefs::SetString(kayit::EnIyiSure(1, b), c.text);
      }
      Myprefs::SetString(kayit::kKupa, c.text);
    }
    EXPECT_EQ(kayit::Durum(1, 1), c.level1) << shown;
    EXPECT_EQ(kayit::Durum(1, 2), c.level2) << shown;
    EXPECT_EQ(kayit::Toplam(kayit::kKupa), c.total) << shown;
    EXPECT_FLOAT_EQ(kayit::EnIyi(1, 2), c.best) << shown;
  }
}

TEST(KayitDegerleri, TotalsSaturateAndNeverFall) {
  EXPECT_EQ(kayit::DoygunTopla(INT_MAX - 5, 10), INT_MAX);
  EXPECT_EQ(kayit::DoygunTopla(INT_MAX, INT_MAX), INT_MAX);
  // A negative operand counts as 0, so -7 and 3 give 3, not -4.
  EXPECT_EQ(kayit::DoygunTopla(-7, 3), 3);
  EXPECT_EQ(kayit::DoygunTopla(7, -3), 7);

  cp::test::MemoryPrefs prefs;
  EXPECT_EQ(kayit::ToplamaEkle(kayit::kKupa, 174), 174);
  EXPECT_EQ(kayit::ToplamaEkle(kayit::kKupa, -50), 174);
  EXPECT_EQ(kayit::ToplamaEkle(kayit::kKupa, 0), 174);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 174);
  // Adding 174 here would pass INT_MAX by 74, so the sum stops at the limit and stays there.
  Myprefs::SetInt(kayit::kKupa, INT_MAX - 100);
  EXPECT_EQ(kayit::ToplamaEkle(kayit::kKupa, 174), INT_MAX);
  EXPECT_EQ(kayit::ToplamaEkle(kayit::kKupa, 1), INT_MAX);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), INT_MAX);
  Myprefs::SetString(kayit::kKupa, "-2147483000");  // a total an older build wrapped
  EXPECT_EQ(kayit::ToplamaEkle(kayit::kKupa, 60), 60);
}

}  // namespace
