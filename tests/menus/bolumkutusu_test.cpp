// The level box and the mission panel opener of the level scene.
#include <gtest/gtest.h>

#include "levels/BolumKatalogu.h"

#include "menus/Bolumkutusu.h"
#include "menus/Gorevkutusu.h"
#include "menus/Hazirlik.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/ui.h"
#include "support/park_sahnesi.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

// A level box with its six children on a bare engine.
struct Kutu {
  // Declared ahead of the engine so that the store is built first and destroyed last. The tests
  // write entries between the constructor and Start, while the engine and the box are already
  // standing.
  cp::test::MemoryPrefs prefs;
  cptest::TestEngine te;
  Bolumkutusu* kutu = nullptr;
  cp::Image* kilit = nullptr;
  cp::Image* yildiz[3] = {};
  cp::Text* no = nullptr;
  cp::Text* sure = nullptr;
  Kutu(int g, int b) {
    auto& o = te->CreateObject("B_G" + std::to_string(g) + "_B" + std::to_string(b));
    // The box is handed no pointers to its children; they are given to it just as named objects
    // under it. They are made before the component is added, so they are in place when it first
    // runs.
    auto img = [&](const char* n) { return &te->CreateObject(n, &o).AddComponent<cp::Image>(); };
    kilit = img("Kilit");
    for (int k = 0; k < 3; ++k) yildiz[k] = img(("Yildiz" + std::to_string(k + 1)).c_str());
    no = &te->CreateObject("T_bolumno", &o).AddComponent<cp::Text>();
    sure = &te->CreateObject("T_sure", &o).AddComponent<cp::Text>();
    kutu = &o.AddComponent<Bolumkutusu>();
    // Set after AddComponent but before the first step, so the first display already sees which
    // record keys belong to this box.
    kutu->gorevno = g;
    kutu->bolumno = b;
  }
  // One engine step brings the box to its first display. Entries and colours a case depends on
  // have to be set before this call.
  void Start() { te.Step(); }
};

const cp::Color32 kNormal{114, 187, 182, 255};
const cp::Color32 kSari{222, 210, 49, 255};

TEST(Bolumkutusu, FirstDisplayWritesTheRecordEntries) {
  // Level 1 of a mission starts open with status 0; levels 2 and 7 start locked with status 4.
  struct Case {
    int b;
    int status;
    bool lock;
  } cases[] = {{1, 0, false}, {2, 4, true}, {7, 4, true}};
  for (const Case& c : cases) {
    Kutu f(2, c.b);
    f.Start();
    // The key is checked apart from its value, because an expected 0 could also be the default
    // read for an entry that was not written.
    EXPECT_TRUE(Myprefs::HasKey(kayit::BolumDurumu(2, c.b)));
    EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(2, c.b)), c.status) << c.b;
    EXPECT_TRUE(Myprefs::HasKey(kayit::EnIyiSure(2, c.b)));
    EXPECT_EQ(Myprefs::GetFloat(kayit::EnIyiSure(2, c.b)), 0.f);
    EXPECT_EQ(f.kutu->bolumdurumu, c.status);
    EXPECT_EQ(f.kilit->shown(), c.lock) << c.b;
    for (auto* y : f.yildiz) {
      EXPECT_EQ(y->shown(), !c.lock) << c.b;
      if (!c.lock) {
        EXPECT_EQ(y->color, kNormal);
      }
    }
    EXPECT_EQ(f.no->text, std::to_string(c.b));
    // A best time of 0 means none yet and leaves the label empty instead of "00:00".
    EXPECT_EQ(f.sure->text, "");
  }
}

TEST(Bolumkutusu, StarsAndLockByStatus) {
  struct Case {
    int status;
    bool lock;
    int yellow;
    int reads;   // the status the box works with
  } cases[] = {{0, false, 0, 0},  {1, false, 1, 1}, {2, false, 2, 2}, {3, false, 3, 3},
               {4, true, 0, 4},   // numbers the game never writes lock a level other than the first
               {5, true, 0, 4},   {-2, true, 0, 4}};
  for (const Case& c : cases) {
    Kutu f(1, 3);
    Myprefs::SetInt(kayit::BolumDurumu(1, 3), c.status);
    // Neither of the two star colours, so the check below passes just when the box has painted the
    // stars itself.
    const cp::Color32 sahne{1, 2, 3, 255};
    for (auto* y : f.yildiz) y->color = sahne;
    f.Start();
    EXPECT_EQ(f.kutu->bolumdurumu, c.reads) << c.status;
    EXPECT_EQ(f.kilit->shown(), c.lock) << c.status;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(f.yildiz[k]->shown(), !c.lock) << c.status;
      if (!c.lock) {
        // With status 2, stars 0 and 1 are yellow and star 2 keeps the normal colour.
        EXPECT_EQ(f.yildiz[k]->color, k < c.yellow ? kSari : kNormal) << c.status << " star " << k + 1;
      }
    }
    EXPECT_FALSE(Myprefs::HasKey(kayit::EnIyiSure(1, 3)));  // the key existed: nothing written
  }
}

TEST(Bolumkutusu, BestTimeLabel) {
  struct Case {
    float t;
    // Seconds are cut, not rounded: 59.9 gives 00:59. Minutes do not roll over into hours, so 6000
    // seconds give 100:00.
    const char* text;
  } cases[] = {{0.f, ""}, {59.9f, "00:59"}, {61.f, "01:01"}, {75.4f, "01:15"}, {6000.f, "100:00"}};
  for (const Case& c : cases) {
    Kutu f(1, 2);
    Myprefs::SetInt(kayit::BolumDurumu(1, 2), 4);  // locked levels still show their time
    Myprefs::SetFloat(kayit::EnIyiSure(1, 2), c.t);
    f.Start();
    EXPECT_EQ(f.sure->text, c.text) << c.t;
  }
}

TEST(Bolumkutusu, ADamagedStatusShowsOpenAndIsNotRecreated) {
  Kutu f(1, 2);
  Myprefs::SetString(kayit::BolumDurumu(1, 2), "bozuk");
  f.Start();
  // A missing entry for level 2 would have been created as 4, so the 0 shows that the unreadable
  // text was taken as an existing entry.
  EXPECT_EQ(f.kutu->bolumdurumu, 0);
  EXPECT_EQ(Myprefs::GetString(kayit::BolumDurumu(1, 2)), "bozuk");
  EXPECT_FALSE(f.kilit->shown());
}

TEST(Bolumkutusu, TapStartsOpenLevelsOnly) {
  struct Case {
    int status;
    bool starts;
  } cases[] = {{0, true}, {3, true}, {4, false}, {5, false}};
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    Myprefs::SetInt(kayit::BolumDurumu(1, 2), c.status);
    auto* kutu = s.obj("B_G1_B2").GetComponent<Bolumkutusu>();
    // The scene displayed the box before the status was changed here, so it has to read the record
    // again before the tap.
    kutu->bolumdurumunuguncelle();
    s.TapLevel(1, 2);
    EXPECT_EQ(s.k().zamanisleyici, c.starts) << c.status;
    if (c.starts) {
      EXPECT_EQ(s.k().GorevNo, 1);
      EXPECT_EQ(s.k().BolumNo, 2);
      EXPECT_EQ(s.k().SonrakiBolumMevcut, kutu->sonrakibolummevcut);
      // Level 2 is not the last of its mission. Without this line the comparison above would also
      // hold if both flags were false.
      EXPECT_TRUE(s.k().SonrakiBolumMevcut);
    }
  }
}

TEST(Bolumkutusu, FreshInstallPanelOfMission1) {
  cptest::ParkSahnesi s;
  // Every level of the mission, on every page of the panel.
  const int n = BolumKatalogu::Ortak(s.engine()).BolumSayisi(1);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 1)), 0);
  for (int b = 2; b <= n; ++b) EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, b)), 4) << b;
  for (int b = 1; b <= n; ++b) EXPECT_EQ(Myprefs::GetFloat(kayit::EnIyiSure(1, b)), 0.f) << b;
  EXPECT_FALSE(Myprefs::HasKey(kayit::BolumDurumu(1, n + 1)));
  EXPECT_FALSE(Myprefs::HasKey(kayit::BolumDurumu(2, 1)));  // mission 2's panel was not shown
  // The last box of the mission must say that no level follows it.
  EXPECT_FALSE(s.obj("B_G1_B" + std::to_string(n)).GetComponent<Bolumkutusu>()->sonrakibolummevcut);
}

TEST(Hazirlik, ShowsTheChosenMissionsPanelMission1WhenNoneWasChosen) {
  struct Case {
    int chosen;
    const char* shown;
    const char* hidden;
  } cases[] = {{0, "gorev1_paneli", "gorev2_paneli"}, {1, "gorev1_paneli", "gorev2_paneli"},
               {2, "gorev2_paneli", "gorev1_paneli"}};
  for (const Case& c : cases) {
    cptest::ParkSahnesi s(c.chosen);
    EXPECT_TRUE(s.obj(c.shown).activeSelf()) << c.chosen;
    EXPECT_FALSE(s.obj(c.hidden).activeSelf()) << c.chosen;
    // The list holds the three panels whichever of them is shown.
    EXPECT_EQ(Hazirlik::Gorevler_Statik.size(), 3u);
  }
  // The static copy does not outlive the scene's panels.
  EXPECT_TRUE(Hazirlik::Gorevler_Statik.empty());
  Hazirlik::GorevPaneliAc(1);  // no scene: nothing to open, no crash
}

TEST(Hazirlik, UnknownMissionIsLoggedAndNothingIsShown) {
  cptest::ParkSahnesi s(5);
  EXPECT_TRUE(s.engine().log().Contains("Hazirlik: no level panel for mission 5"));
  EXPECT_FALSE(s.obj("gorev1_paneli").activeSelf());
  Hazirlik::GorevPaneliAc(2);
  // A failed choice leaves the list usable: another mission's panel can still be opened
  // afterwards.
  EXPECT_TRUE(s.obj("gorev2_paneli").activeSelf());
}

}  // namespace
