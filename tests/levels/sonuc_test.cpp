// The level outcome: the record after a result (stars, totals, unlock, best time), the
// reward table, and the result routines on the clock.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/Sistem_Sesler.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/render.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

using kayit::BolumDurumu;
using kayit::EnIyiSure;
using kayit::GorevYildiz;

// Reads the live state of element 9, the button the result routine is expected to turn on when the
// next level can be played.
bool NextInteractable(cptest::ParkSahnesi& s) { return s.element(9)->GetComponent<cp::Button>()->interactable; }

// Each row stores a record, plays one result into it and compares what was written. The allowance
// left doubles as the star count, capped at 3. Only the gain over the old status is added to the
// totals: an old status of 2 with 3 left gives status 3, and both totals go from 2 to 3.
TEST(BolumSonuKaydi, StarsTotalsUnlockAndBestTime) {
  struct Case {
    const char* what;
    int g, b;
    int status;       // old status of B (-1: absent)
    int nextStatus;   // status of B + 1 (-1: absent)
    int g1, g2, all;  // totals before
    // 0 stands for no time yet, so the first result is stored whatever it is; after that only a
    // lower time replaces it, even one from a failed attempt.
    float best;       // stored best time
    float hak;        // allowance left
    float zaman;
    // expected
    int xStatus, xNext, xG, xAll;
    float xBest;
    bool xButton;
  } cases[] = {
      {"first win with 2 stars opens the next level", 1, 1, 0, 4, 0, 0, 0, 0, 2, 20, 2, 0, 2, 2, 20, true},
      {"worse replay changes no star value", 1, 1, 2, 0, 2, 0, 2, 20, 1, 25, 2, 0, 2, 2, 20, true},
      {"better replay raises status and totals by the gain", 1, 1, 2, 0, 2, 0, 2, 20, 3, 18, 3, 0, 3, 3, 18, true},
      {"0 stars: status stays, next stays locked", 1, 2, 0, 4, 3, 0, 3, 0, 0, 30, 0, 4, 3, 3, 30, false},
      {"failure stores a faster time", 1, 2, 1, 4, 4, 0, 4, 30, 0, 12, 1, 4, 4, 4, 12, false},
      {"failure slower than the best keeps it", 1, 2, 1, 4, 4, 0, 4, 10, 0, 12, 1, 4, 4, 4, 10, false},
      {"failure with next already open makes the button live", 1, 2, 1, 0, 4, 0, 4, 30, 0, 40, 1, 0, 4, 4, 30, true},
      {"1 star below an old 2-star status does not unlock", 1, 3, 2, 4, 5, 0, 5, 30, 1, 25, 2, 4, 5, 5, 25, false},
      {"last level: absent next reads 0, button live", 1, 4, 0, -1, 3, 0, 3, 0, 3, 22, 3, 0, 6, 6, 22, true},
      {"mission 2 adds to the overall total", 2, 1, 0, 4, 6, 1, 7, 0, 3, 40, 3, 0, 4, 10, 40, true},
      {"overall total never falls", 1, 1, 0, 4, 0, 0, 20, 0, 1, 20, 1, 0, 1, 20, 20, true},
      {"allowance above 3 counts 3 stars", 1, 1, 0, 4, 0, 0, 0, 0, 5, 20, 3, 0, 3, 3, 20, true},
  };
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    // The wipe comes after the scene is built, because showing the scene already writes level
    // statuses. Done earlier, the rows marked -1 would not find their keys absent.
    Myprefs::DeleteAll();
    if (c.status >= 0) Myprefs::SetInt(BolumDurumu(c.g, c.b), c.status);
    if (c.nextStatus >= 0) Myprefs::SetInt(BolumDurumu(c.g, c.b + 1), c.nextStatus);
    Myprefs::SetInt(GorevYildiz(1), c.g1);
    Myprefs::SetInt(GorevYildiz(2), c.g2);
    // The overall total is set apart from the mission totals so that rows can make them disagree.
    // With 20 stored and a mission sum of 1 the 20 stays; with 6 + 1 and three new stars in
    // mission 2 it becomes 6 + 4 = 10.
    Myprefs::SetInt(kayit::kTumYildiz, c.all);
    Myprefs::SetFloat(EnIyiSure(c.g, c.b), c.best);
    Sistem_ParkEt& k = s.k();
    k.GorevNo = c.g;
    k.BolumNo = c.b;
    k.CarpmaHakki = c.hak;
    k.zaman = c.zaman;
    // Off beforehand, so a live button afterwards can only be the work of the call below.
    s.element(9)->GetComponent<cp::Button>()->SetInteractable(false);
    k.BolumSonuKaydi();
    EXPECT_EQ(Myprefs::GetInt(BolumDurumu(c.g, c.b)), c.xStatus) << c.what;
    EXPECT_EQ(Myprefs::GetInt(BolumDurumu(c.g, c.b + 1)), c.xNext) << c.what;
    EXPECT_EQ(Myprefs::GetInt(GorevYildiz(c.g)), c.xG) << c.what;
    EXPECT_EQ(Myprefs::GetInt(kayit::kTumYildiz), c.xAll) << c.what;
    EXPECT_FLOAT_EQ(Myprefs::GetFloat(EnIyiSure(c.g, c.b)), c.xBest) << c.what;
    // In the rows the button is live exactly when the next level does not end up as 4, the locked
    // status; an absent next level reads 0 and so counts as open.
    EXPECT_EQ(NextInteractable(s), c.xButton) << c.what;
  }
}

// A first win pays 3 per level number, 50, another 50 without a collision, and 1500 divided by the
// rounded time in whole numbers. For level 4 in 23.5 s that is 12 + 50 + 50 + 1500 / 24 = 62,
// together 174. A replay pays only when it beats the stored time: 60, plus 40 without a collision.
TEST(OdulVer, RewardTableAndMarkers) {
  struct Case {
    const char* what;
    int b;
    // Decides which half of the table applies: 4, a next level still locked, makes the result a
    // first win, and 0 makes it a replay.
    int nextStatus;
    float best;
    int hasar;
    // Halves round to the even number, so 22.5 gives 22 while 23.5 gives 24. 0.4 rounds to 0,
    // where the time bonus has to be left out rather than divided by.
    float zaman;
    int reward;
    bool rekor, hasarsiz;  // markers [4]/[7] and [5]/[6]
    const char* hasarsizText;
  } cases[] = {
      {"worked example: level 4, first win, no collision, 23.5 s", 4, 4, 0, 0, 23.5f, 174, false, true, "+ 50"},
      {"first win with collisions, 22.5 s rounds to 22", 2, 4, 0, 1, 22.5f, 3 * 2 + 50 + 1500 / 22, false, false, ""},
      {"first win after an earlier 0-star park", 3, 4, 15, 2, 40, 9 + 50 + 37, false, false, ""},
      {"replay not faster", 1, 0, 20, 0, 25, 0, false, false, ""},
      {"replay faster with collisions", 1, 0, 20, 2, 19, 60, true, false, ""},
      {"replay faster, no collision", 1, 0, 20, 0, 19, 100, true, true, "+ 40"},
      {"stored best of 0 never counts as beaten", 1, 0, 0, 0, 5, 0, false, false, ""},
      {"rounded clock of 0 adds no time bonus", 1, 4, 0, 0, 0.4f, 3 + 100, false, true, "+ 50"},
  };
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    Myprefs::SetInt(BolumDurumu(1, c.b + 1), c.nextStatus);
    Myprefs::SetFloat(EnIyiSure(1, c.b), c.best);
    // A balance other than 0 shows that the reward is added to it and does not replace it.
    Myprefs::SetInt(kayit::kKupa, 1000);
    Sistem_ParkEt& k = s.k();
    k.GorevNo = 1;
    k.BolumNo = c.b;
    k.hasarsayaci = c.hasar;
    k.zaman = c.zaman;
    k.OdulVer();
    // hamodul keeps the reward of this one result, while the stored balance below holds the sum.
    EXPECT_EQ(k.hamodul, c.reward) << c.what;
    EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 1000 + c.reward) << c.what;
    EXPECT_EQ(s.element(3)->GetComponent<cp::LabelBase>()->text, "Kazanç: " + std::to_string(c.reward)) << c.what;
    EXPECT_EQ(s.element(4)->activeSelf(), c.rekor) << c.what;
    EXPECT_EQ(s.element(7)->activeSelf(), c.rekor) << c.what;
    EXPECT_EQ(s.element(5)->activeSelf(), c.hasarsiz) << c.what;
    EXPECT_EQ(s.element(6)->activeSelf(), c.hasarsiz) << c.what;
    // The badge text is compared only where the badge is expected to show; it reads + 50 on a
    // first win and + 40 on a replay, matching the share each adds to the reward.
    if (c.hasarsiz) {
      EXPECT_EQ(s.element(6)->FindChild("text")->GetComponent<cp::LabelBase>()->text, c.hasarsizText) << c.what;
    }
    if (c.rekor) {
      EXPECT_EQ(s.element(7)->FindChild("text")->GetComponent<cp::LabelBase>()->text, "+ 60") << c.what;
    }
    // The leaderboard gets the new total.
    ASSERT_FALSE(s.services().reportedScores.empty()) << c.what;
    // The last report is the one that counts here, and it must carry the whole balance, not the
    // reward alone. The assertion before it stops the test when the list is empty, since back()
    // needs an element.
    EXPECT_EQ(s.services().reportedScores.back().score, 1000 + c.reward) << c.what;
    EXPECT_EQ(s.services().reportedScores.back().leaderboardId, cptest::TestSettings().gpgs.leaderboard_usta_ofrler);
  }
}

// A result pays, compares and stores the time as the record keeps it (7 significant
// digits): a clock a hair under a half that the record shows as the half is paid as the
// half, and a replay at the very time on record beats nothing.
TEST(OdulVer, TheTimeIsPaidAndComparedAsTheRecordKeepsIt) {
  const float tie = static_cast<float>(796.0 / 60);  // 13.2666664, kept as 13.26667
  struct Case {
    const char* what;
    int nextStatus;
    float best;  // stored through the store, as a result would
    float zaman;
    int reward;
    float xBest;  // best time read back afterwards
  } cases[] = {
      {"a hair under 23.5 is paid as the 23.5 the record shows", 4, 0, std::nextafter(23.5f, 0.f), 12 + 100 + 1500 / 24,
       23.5f},
      {"a hair over 22.5 is paid as 22.5 (halves to even)", 4, 0, std::nextafter(22.5f, 30.f), 12 + 100 + 1500 / 22,
       22.5f},
      {"a replay at the time on record is no record", 0, tie, tie, 0, 13.26667f},
      {"one frame faster is a record", 0, tie, static_cast<float>(795.0 / 60), 100, 13.25f},
      {"a hair under the record, the same once kept, is no record", 0, 13.26667f, std::nextafter(13.26667f, 0.f), 0,
       13.26667f},
  };
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    Myprefs::DeleteAll();
    Myprefs::SetInt(BolumDurumu(1, 4), 3);
    Myprefs::SetInt(BolumDurumu(1, 5), c.nextStatus);
    Myprefs::SetFloat(EnIyiSure(1, 4), c.best);
    Sistem_ParkEt& k = s.k();
    k.GorevNo = 1;
    k.BolumNo = 4;
    k.CarpmaHakki = 3;
    k.hasarsayaci = 0;
    k.zaman = c.zaman;
    {
      Myprefs::Toplu sonuc;
      k.OdulVer();
      k.BolumSonuKaydi();
    }
    EXPECT_EQ(k.hamodul, c.reward) << c.what;
    EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), c.reward) << c.what;
    const float best = Myprefs::GetFloat(EnIyiSure(1, 4));
    EXPECT_EQ(best, c.xBest) << c.what;
    // The first win's bonus is the one the stored time gives.
    if (c.nextStatus == 4) {
      EXPECT_EQ(c.reward, 12 + 100 + 1500 / cp::RoundHalfEven(best)) << c.what;
    }
  }
}

// The last level of a mission has no successor whose lock could tell a first win: its
// own status before the result does.
TEST(OdulVer, TheLastLevelIsJudgedByItsOwnStatus) {
  struct Case {
    const char* what;
    int status;  // of level B before the result (-1: absent)
    float best;
    int hasar;
    float zaman;
    int reward;
  } cases[] = {
      {"first win, no collision", 0, 0, 0, 24, 3 * 20 + 100 + 1500 / 24},
      {"first win with a collision, never shown before", -1, 0, 1, 30, 3 * 20 + 50 + 1500 / 30},
      {"after a 0-star park: still a first win", 0, 40, 2, 30, 3 * 20 + 50 + 1500 / 30},
      {"won before, not faster", 3, 20, 0, 25, 0},
      {"won before, faster, no collision", 2, 20, 0, 19, 100},
  };
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    Myprefs::DeleteAll();
    if (c.status >= 0) Myprefs::SetInt(BolumDurumu(1, 20), c.status);
    Myprefs::SetFloat(EnIyiSure(1, 20), c.best);
    Sistem_ParkEt& k = s.k();
    k.GorevNo = 1;
    k.BolumNo = 20;
    k.SonrakiBolumMevcut = false;
    k.hasarsayaci = c.hasar;
    k.zaman = c.zaman;
    k.OdulVer();
    EXPECT_EQ(k.hamodul, c.reward) << c.what;
    EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), c.reward) << c.what;
  }
  // A level that has a successor is still judged by the successor's lock alone.
  cptest::ParkSahnesi s;
  Myprefs::DeleteAll();
  Myprefs::SetInt(BolumDurumu(1, 5), 0);
  Myprefs::SetInt(BolumDurumu(1, 6), 0);  // opened by an earlier 1-star win
  Myprefs::SetFloat(EnIyiSure(1, 5), 20);
  s.k().GorevNo = 1;
  s.k().BolumNo = 5;
  s.k().SonrakiBolumMevcut = true;
  s.k().zaman = 25;
  s.k().OdulVer();
  EXPECT_EQ(s.k().hamodul, 0);
}

// No first win in the table above shows the record badge, element 7, so the no-collision badge,
// element 6, is expected to sit at its position.
TEST(OdulVer, FirstWinBadgeTakesTheRecordBadgesPlace) {
  cptest::ParkSahnesi s;
  Sistem_ParkEt& k = s.k();
  k.GorevNo = 1;
  k.BolumNo = 1;
  k.zaman = 10;
  k.OdulVer();  // level 2 is locked from the first display: a first win
  EXPECT_EQ(s.element(6)->GetComponent<cp::UIRect>()->anchoredPosition,
            s.element(7)->GetComponent<cp::UIRect>()->anchoredPosition);
}

TEST(Basarili, OrderOnTheClockLabelsAndEvents) {
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  s.engine().app().SetPlatform("Android");
  Myprefs::SetInt(kayit::kAyarSes, 1);
  s.TapLevel(1, 1);
  s.Run(10);
  s.k().CarpmaHakki = 2;  // one collision
  s.k().hasarsayaci = 1;
  s.PutCarInBay();
  s.Step();
  const double parkedAt = s.k().zaman;
  auto* sesler = s.k().sceneObject().GetComponent<Sistem_Sesler>();
  EXPECT_TRUE(sesler->kazandin->isPlaying());
  EXPECT_FALSE(s.obj("klavuz").GetComponent<cp::SpriteRenderer>()->enabled());
  EXPECT_FALSE(s.drive().kontroller);
  EXPECT_FALSE(s.obj("arayuz_oyunsonu").activeSelf());
  s.Run(1.9);
  EXPECT_FALSE(s.obj("arayuz_oyunsonu").activeSelf());
  s.Run(0.2);
  EXPECT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_TRUE(s.drive().kontroller);
  // The time shown and stored is the clock after the 2 s wait.
  float t = Myprefs::GetFloat(EnIyiSure(1, 1));
  EXPECT_NEAR(t, parkedAt + 2.0, 0.05);
  EXPECT_EQ(s.element(1)->GetComponent<cp::LabelBase>()->text, "Süre:00:12");
  EXPECT_EQ(s.element(2)->GetComponent<cp::LabelBase>()->text, "Derece:2");
  EXPECT_EQ(Myprefs::GetInt(BolumDurumu(1, 1)), 2);
  // Star animations 1 and 2, not 3; [0], [4], [5] once each.
  auto& an = s.k().animasyonlar;
  EXPECT_EQ(an[0]->playCount(), 1);
  EXPECT_EQ(an[1]->playCount(), 1);
  EXPECT_EQ(an[2]->playCount(), 1);
  EXPECT_EQ(an[3]->playCount(), 0);
  EXPECT_EQ(an[4]->playCount(), 1);
  EXPECT_EQ(an[5]->playCount(), 1);
  const OyunAyarlari st = cptest::TestSettings();
  EXPECT_EQ(s.services().EventCount(st.gpgs.event_baarl_park), 1);
  EXPECT_EQ(s.services().EventCount(st.gpgs.event_oynanan_blm), 1);
  EXPECT_EQ(s.services().EventCount(st.gpgs.event_baarsz_park), 0);
  // The level's board gets the park: the stored time, to the bit, and its one hit.
  ASSERT_EQ(s.services().levelResults.size(), 1u);
  const auto& r = s.services().levelResults[0];
  EXPECT_EQ(r.mission, 1);
  EXPECT_EQ(r.level, 1);
  EXPECT_EQ(r.time, static_cast<double>(t));
  EXPECT_EQ(r.hits, 1);
}

// A win tells the services what this drive earned, for a server that verifies it: this
// drive's stars and clock (not the level's best), the trophies credited and the game
// time the level started at; a failure tells nothing.
TEST(Basarili, ReportsTheDrivesOwnResultAndWhereItStarted) {
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  Myprefs::SetInt(BolumDurumu(1, 1), 3);     // won before with three stars ...
  Myprefs::SetFloat(EnIyiSure(1, 1), 5.f);   // ... faster than this drive
  Myprefs::SetInt(BolumDurumu(1, 2), 0);
  s.Run(0.5);
  const double tapAt = s.engine().time();
  s.TapLevel(1, 1);
  s.Run(4);
  s.k().CarpmaHakki = 0;
  s.k().HasarAlindi();  // a failure first: nothing to report
  s.Run(2.05);
  EXPECT_TRUE(s.services().levelWins.empty());
  s.k().GorevKutusuDinleyici(1, 1, true);  // again, as the replay of a level starts it
  const double secondStart = s.engine().time();
  s.Run(8);
  s.k().CarpmaHakki = 2;
  s.k().hasarsayaci = 1;
  s.PutCarInBay();
  s.Step();
  const float parkedAt = s.k().zaman;
  s.Run(2.1);
  ASSERT_EQ(s.services().levelWins.size(), 1u);
  const cp::LevelWin& w = s.services().levelWins[0];
  EXPECT_EQ(w.mission, 1);
  EXPECT_EQ(w.level, 1);
  EXPECT_EQ(w.stars, 2);
  EXPECT_NEAR(w.time, parkedAt + 2.0, 0.02) << "this drive's clock after the 2 s wait, not the stored best";
  EXPECT_EQ(Myprefs::GetFloat(EnIyiSure(1, 1)), 5.f);
  EXPECT_EQ(w.trophies, s.k().hamodul);
  EXPECT_EQ(w.hits, 1);
  EXPECT_NEAR(w.startedAt, secondStart, 1e-9);
  EXPECT_GT(w.startedAt, tapAt);
}

TEST(Basarisiz, FailureRoutineWritesOnlyTheRecordAndCountsOffAndroidNothing) {
  for (bool android : {false, true}) {
    cptest::ParkSahnesi s;
    s.CardAlreadySeen();
    if (android) s.engine().app().SetPlatform("Android");
    s.TapLevel(1, 1);
    s.Run(4);
    s.k().CarpmaHakki = 0;
    s.k().HasarAlindi();  // nothing left: fails
    EXPECT_FALSE(s.drive().kontroller);
    s.Run(2.05);
    EXPECT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
    EXPECT_TRUE(s.drive().kontroller);
    EXPECT_EQ(s.element(1)->GetComponent<cp::LabelBase>()->text, "");
    EXPECT_EQ(s.k().animasyonlar[0]->playCount(), 0);
    EXPECT_EQ(s.k().animasyonlar[4]->playCount(), 1);
    EXPECT_TRUE(s.k().parkkontrol);  // still armed
    EXPECT_GT(Myprefs::GetFloat(EnIyiSure(1, 1)), 5.f);
    EXPECT_EQ(Myprefs::GetInt(BolumDurumu(1, 1)), 0);
    const OyunAyarlari st = cptest::TestSettings();
    EXPECT_EQ(s.services().EventCount(st.gpgs.event_baarsz_park), android ? 1 : 0);
    EXPECT_EQ(s.services().EventCount(st.gpgs.event_oynanan_blm), android ? 1 : 0);
    EXPECT_TRUE(s.services().eventCalls.empty() != android);
    EXPECT_TRUE(s.services().levelResults.empty()) << "a failed drive is on no board";
  }
}

TEST(YildizKonumlariniSifirla, PutsTheThreeStarsBackBelowThePanel) {
  cptest::ParkSahnesi s;
  // Moved away first, so the check cannot pass merely because the stars were still at their
  // starting place.
  for (auto* y : s.k().yildizlar) y->GetComponent<cp::UIRect>()->anchoredPosition = cp::Vec2(5.f, 5.f);
  s.k().YildizKonumlariniSifirla();
  for (auto* y : s.k().yildizlar) EXPECT_EQ(y->GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(0.f, -1320.f));
}

}  // namespace

// Values the game never wrote (an older build's wrapped total, a hand-edited store)
// read as the nearest value it could have written; totals saturate, never wrap or fall.
TEST(BolumSonuKaydi, StoredValuesTheGameNeverWroteAndTotalsAtTheLimit) {
  struct Case {
    const char* what;
    // The stored values are given as text, since SetInt and SetFloat could not write entries such
    // as a word or a number beyond the int range.
    const char* kupa;     // stored text of "kupa"
    const char* g1;       // of "g1_topy"
    const char* status;   // of "d:g1b2"
    const char* best;     // of "s:g1b2"
    int xKupa;            // after a first win of level 2 with 3 stars in 20 s (reward 3*2+100+75 = 181)
    int xG1, xAll, xStatus;
    float xBest;
    // Level 3 is opened by the win in nearly every row. Only the rows whose own level reads as
    // locked give 4, because there the next level stays locked as well.
    int xNext = 0;  // level 3
  } cases[] = {
      {"near the limit", "2147483600", "5", "0", "0", 2147483647, 8, 8, 3, 20},
      {"at the limit", "2147483647", "2147483647", "0", "0", 2147483647, 2147483647, 2147483647, 3, 20},
      {"digits past the limit", "99999999999", "77777777777", "0", "0", 2147483647, 2147483647, 2147483647, 3, 20},
      {"a wrapped, negative total", "-2147483000", "-4", "0", "0", 181, 3, 3, 3, 20},
      {"not a number", "çok", "x", "0", "0", 181, 3, 3, 3, 20},
      // A level that reads as locked is never raised by a result (it cannot be started).
      {"a status beyond 4 reads as locked", "0", "0", "9", "0", 181, 3, 3, 9, 20, 4},
      {"a negative status reads as locked", "0", "0", "-2", "0", 181, 3, 3, -2, 20, 4},
      {"a best time of NaN is none", "0", "0", "0", "NaN", 181, 3, 3, 3, 20},
      {"a negative best time is none", "0", "0", "0", "-3", 181, 3, 3, 3, 20},
      {"an infinite best time is none", "0", "0", "0", "Infinity", 181, 3, 3, 3, 20},
      {"a huge but real best time is beaten", "0", "0", "0", "1E+30", 181, 3, 3, 3, 20},
  };
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    Myprefs::DeleteAll();
    Myprefs::SetString(kayit::kKupa, c.kupa);
    Myprefs::SetString(GorevYildiz(1), c.g1);
    Myprefs::SetString(BolumDurumu(1, 2), c.status);
    Myprefs::SetString(EnIyiSure(1, 2), c.best);
    // Locked, so that the result counts as a first win and pays 181.
    Myprefs::SetInt(BolumDurumu(1, 3), 4);
    Sistem_ParkEt& k = s.k();
    k.GorevNo = 1;
    k.BolumNo = 2;
    k.CarpmaHakki = 3;
    k.hasarsayaci = 0;
    k.zaman = 20;
    // The reward has to come before the record. OdulVer recognises a first win by the locked next
    // level, and BolumSonuKaydi opens that level; the other way round this would pay as a replay.
    k.OdulVer();
    k.BolumSonuKaydi();
    // Compared as text to see exactly what was written. 2147483600 + 181 would pass the int limit
    // by 134, so 2147483647 is expected.
    EXPECT_EQ(Myprefs::GetString(kayit::kKupa), std::to_string(c.xKupa)) << c.what;
    EXPECT_EQ(Myprefs::GetInt(GorevYildiz(1)), c.xG1) << c.what;
    // The overall total was absent at the start, yet the first row expects 8: it follows the
    // mission total of 5 + 3, not just the three stars gained now.
    EXPECT_EQ(Myprefs::GetInt(kayit::kTumYildiz), c.xAll) << c.what;
    // A status outside the known range is left as it was, so 9 and -2 come back unchanged although
    // they are treated as locked.
    EXPECT_EQ(Myprefs::GetInt(BolumDurumu(1, 2)), c.xStatus) << c.what;
    EXPECT_FLOAT_EQ(Myprefs::GetFloat(EnIyiSure(1, 2)), c.xBest) << c.what;
    EXPECT_EQ(Myprefs::GetInt(BolumDurumu(1, 3)), c.xNext) << c.what;
    ASSERT_FALSE(s.services().reportedScores.empty()) << c.what;
    EXPECT_EQ(s.services().reportedScores.back().score, c.xKupa) << c.what;
  }
}
