// The record's values as the game reads and adds them, whatever the store holds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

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

// A level clock is kept at the store's precision: what a result stores is what reads
// back, and keeping a kept time again changes nothing (a tie stays a tie).
TEST(KayitDegerleri, AClockIsKeptAsItReadsBack) {
  struct Case {
    float saat;
    float kept;
  } cases[] = {
      {std::nextafter(23.5f, 0.f), 23.5f},  // just under a half: the record says 23.5
      {std::nextafter(22.5f, 30.f), 22.5f},
      {static_cast<float>(796.0 / 60), 13.26667f},  // 13.2666664 is kept as 13.26667
      {12.5f, 12.5f},
      {0.f, 0.f},
  };
  for (const Case& c : cases) {
    cp::test::MemoryPrefs prefs;
    EXPECT_EQ(kayit::KayitliSure(c.saat), c.kept) << c.saat;
    Myprefs::SetFloat(kayit::EnIyiSure(1, 1), c.saat);
    EXPECT_EQ(kayit::EnIyi(1, 1), kayit::KayitliSure(c.saat)) << c.saat;
  }
  // Every clock a steady 60, 144 or 50 Hz frame gives in the first hour, and one of a
  // frame of uneven length.
  int uneven = 0;
  for (double dt : {1.0 / 60, 1.0 / 144, 1.0 / 50, 0.0171}) {
    double t = 0;
    for (int n = 0; t < 3600; ++n) {
      t += dt;
      const float saat = static_cast<float>(t);
      const float kept = kayit::KayitliSure(saat);
      if (kept != saat) ++uneven;
      ASSERT_EQ(kayit::KayitliSure(kept), kept) << saat;
      ASSERT_LE(std::fabs(kept - saat), 6e-7f * saat) << saat;
    }
  }
  EXPECT_GT(uneven, 0);  // the check above saw clocks that the store does change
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

namespace {

// A record torn between the writes of one result (as builds that wrote a result value
// by value could leave it) is mended at boot, upwards only.
TEST(KayitDegerleri, ATornRecordIsMendedUpwardsOnly) {
  using kayit::BolumNo;
  const std::vector<BolumNo> bolumler = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> record;
    int g1, g2, all;        // totals afterwards
    int g1b2, g1b3, g2b2;   // statuses afterwards (an absent one reads 0, open)
    std::size_t mended;
  } cases[] = {
      // Killed after the status: the mission's total and the overall one stayed behind,
      // the next level stayed locked.
      {"status only",
       {{kayit::BolumDurumu(1, 1), 3}, {kayit::BolumDurumu(1, 2), 4}, {kayit::BolumDurumu(1, 3), 4}},
       3, 0, 3, 0, 4, 0, 3},
      {"whole", {{kayit::BolumDurumu(1, 1), 2}, {kayit::BolumDurumu(1, 2), 0}, {kayit::GorevYildiz(1), 2},
                 {kayit::kTumYildiz, 2}}, 2, 0, 2, 0, 0, 0, 0},
      // Totals above the sum (a backup, an older build) are never lowered.
      {"totals above the sum", {{kayit::BolumDurumu(1, 1), 1}, {kayit::BolumDurumu(1, 2), 0},
                                {kayit::GorevYildiz(1), 9}, {kayit::kTumYildiz, 12}}, 9, 0, 12, 0, 0, 0, 0},
      // The last level of a mission opens nothing past it; mission 2 adds to the overall total.
      {"last level", {{kayit::BolumDurumu(2, 1), 1}, {kayit::BolumDurumu(2, 2), 2}, {kayit::GorevYildiz(2), 1},
                      {kayit::kTumYildiz, 1}}, 0, 3, 3, 0, 0, 2, 2},
      // A level after a won one that was never shown has no status yet: it reads as open.
      {"next never shown", {{kayit::BolumDurumu(1, 1), 3}, {kayit::GorevYildiz(1), 3}, {kayit::kTumYildiz, 3}},
       3, 0, 3, 0, 0, 0, 0},
      {"fresh", {}, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cp::test::MemoryPrefs prefs;
    for (const auto& [k, v] : c.record) Myprefs::SetInt(k, v);
    const std::vector<std::string> mended = kayit::YirtikKaydiOnar(bolumler);
    EXPECT_EQ(mended.size(), c.mended);
    EXPECT_EQ(kayit::Toplam(kayit::GorevYildiz(1)), c.g1);
    EXPECT_EQ(kayit::Toplam(kayit::GorevYildiz(2)), c.g2);
    EXPECT_EQ(kayit::Toplam(kayit::kTumYildiz), c.all);
    EXPECT_EQ(kayit::Durum(1, 2), c.g1b2);
    EXPECT_EQ(kayit::Durum(1, 3), c.g1b3);
    EXPECT_EQ(kayit::Durum(2, 2), c.g2b2);
    EXPECT_FALSE(Myprefs::HasKey(kayit::BolumDurumu(2, 3)));
    EXPECT_TRUE(kayit::YirtikKaydiOnar(bolumler).empty()) << "a second pass finds nothing more";
  }
}

}  // namespace
