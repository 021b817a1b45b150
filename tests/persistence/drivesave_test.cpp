// The cloud backup panel: the backup text, sign-in panels, saving, reading and the
// restore into the record.
#include <gtest/gtest.h>

#include "persistence/DriveSave.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "support/fake_services.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

// Runs the backup component against fake game services and an in-memory record. The record becomes
// one text, a total followed by colon-separated mission_level_status_time segments, which is
// committed to a saved game, read back and merged into the record. Service answers arrive in later
// frames, so tests run frames after a call before checking its result. A restore keeps the better
// of the stored and the backed-up value, and a text with one bad part changes nothing. The helper
// scene holds plain pointers into the engine's objects, good only while that scene is loaded.
struct YedekSahnesi {
  DriveSave* d = nullptr;
  cp::SceneObject *offline = nullptr, *online = nullptr;
  cp::Text* okunan = nullptr;
  // The scene builder captures this object's address, so it must not be moved or go away while the
  // engine can still build the scene.
  explicit YedekSahnesi(cptest::TestEngine& t) {
    t->RegisterScene("Yedek", [this](cp::Engine& e) {
      cp::SceneObject& o = e.CreateObject("Yedek");
      d = &o.AddComponent<DriveSave>();
      offline = &e.CreateObject("offline", &o);
      online = &e.CreateObject("online", &o);
      okunan = &e.CreateObject("T_okunan", online).AddComponent<cp::Text>();
      offline->SetActive(false);
      online->SetActive(false);
      d->arayuz_offline = offline;
      d->arayuz_online = online;
      d->T_okunan = okunan;
    });
    t->RegisterScene("Bos", [](cp::Engine&) {});
    t->LoadSceneNow("Yedek");
    // After this frame yedekMetni() already holds a text, so a test that checks it must fill the
    // record before building this scene.
    t.Step();
  }
};

std::vector<std::uint8_t> Baytlar(const std::string& s) { return {s.begin(), s.end()}; }

class DriveSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cp::ServicesConfig c;
    c.savedGamesEnabled = true;
    servis().Initialize(c);  // as the boot loader does
  }
  cptest::FakeGameServices& servis() { return platform_.services(); }
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

TEST_F(DriveSaveTest, BackupTextAndItsLogLines) {
  struct Case {
    const char* ad;
    int kupa, d1;
    float s1;
    int d2;
    float s2;
    bool bos;  // nothing stored at all
    const char* metin;
    const char* satir2;
    const char* satir3;
  };
  // In 750:1_1_3_25.5 the total is 750, and mission 1 level 1 has status 3 and a time of 25.5. The
  // segment 1_3_0_500 ends the text in every row, whatever the record holds.
  const Case cases[] = {
      {"fresh install", 0, 0, 0, 0, 0, true, "0:1_1_0_0:1_2_0_0:1_3_0_500", "g1b1 yıldız -> 0 süre -> 0",
       "g1b2 yıldız -> 0 süre -> 0"},
      {"worked example", 750, 3, 25.5f, 0, 0, false, "750:1_1_3_25.5:1_2_0_0:1_3_0_500",
       "g1b1 yıldız -> 3 süre -> 25.5", "g1b2 yıldız -> 0 süre -> 0"},
      {"filled record", 1234, 2, 41.25f, 4, 63.7f, false, "1234:1_1_2_41.25:1_2_4_63.7:1_3_0_500",
       "g1b1 yıldız -> 2 süre -> 41.25", "g1b2 yıldız -> 4 süre -> 63.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    Myprefs::DeleteAll();
    if (!c.bos) {
      Myprefs::SetInt(kayit::kKupa, c.kupa);
      Myprefs::SetInt(kayit::BolumDurumu(1, 1), c.d1);
      Myprefs::SetFloat(kayit::EnIyiSure(1, 1), c.s1);
      Myprefs::SetInt(kayit::BolumDurumu(1, 2), c.d2);
      Myprefs::SetFloat(kayit::EnIyiSure(1, 2), c.s2);
      Myprefs::SetInt(kayit::BolumDurumu(2, 1), 3);  // other keys are not part of it
    }
    cptest::TestEngine t;
    YedekSahnesi s(t);
    EXPECT_EQ(s.d->yedekMetni(), c.metin);
    const auto& satirlar = t->log().lines();
    ASSERT_GE(satirlar.size(), 3u);
    // The lines are checked by position, so nothing may be logged ahead of the total and the two
    // level lines.
    EXPECT_EQ(satirlar[0].said, "kupa -> " + std::to_string(c.kupa));
    EXPECT_EQ(satirlar[1].said, c.satir2);
    EXPECT_EQ(satirlar[2].said, c.satir3);
    EXPECT_EQ(s.d->Kaydedilen(), "merhaba bulut");  // until a backup is made
  }
}

TEST_F(DriveSaveTest, FieldLookupDropsEmptyParts) {
  // Splitting on the colon leaves "7" and "1__1_2_"; the second then splits on the underscore into
  // 1, 1 and 2. An index past the end, of a segment or of a field, gives an empty string.
  std::vector<std::string> v = DriveSave::Bol("::7:1__1_2_:", ':');
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(DriveSave::BolumBilgisiAl(v, 0, 0), "7");
  EXPECT_EQ(DriveSave::BolumBilgisiAl(v, 1, 1), "1");
  EXPECT_EQ(DriveSave::BolumBilgisiAl(v, 1, 2), "2");
  EXPECT_EQ(DriveSave::BolumBilgisiAl(v, 1, 3), "");
  EXPECT_EQ(DriveSave::BolumBilgisiAl(v, 5, 0), "");
}

TEST_F(DriveSaveTest, AsciiBytes) {
  // Going to bytes, one question mark replaces a whole character, so the two-byte ş and the
  // three-byte € give one each. Going back to text it replaces a byte, so C5 9F gives two.
  EXPECT_EQ(DriveSave::AsciiBaytlar("aşb€"), Baytlar("a?b?"));
  EXPECT_EQ(DriveSave::AsciiMetin({0x61, 0xC5, 0x9F, 0x62}), "a??b");
}

TEST_F(DriveSaveTest, PanelsFollowTheSignInState) {
  cptest::TestEngine t;
  YedekSahnesi s(t);
  s.d->ArayuzuAc();  // signed out
  EXPECT_TRUE(s.offline->activeSelf());
  EXPECT_FALSE(s.online->activeSelf());
  s.d->ArayuzuAc();  // pressed twice: no panel
  EXPECT_FALSE(s.offline->activeSelf());
  EXPECT_FALSE(s.online->activeSelf());

  s.d->ArayuzuAc();
  servis().authenticateSucceeds = false;
  s.d->GirisYap();
  t.Step();
  EXPECT_TRUE(s.offline->activeSelf());
  EXPECT_FALSE(s.online->activeSelf());

  servis().authenticateSucceeds = true;
  s.d->GirisYap();
  EXPECT_TRUE(s.offline->activeSelf());  // nothing changes until the answer comes
  t.Step();
  EXPECT_TRUE(s.online->activeSelf());
  EXPECT_FALSE(s.offline->activeSelf());  // one panel at a time

  // The button toggles whichever panel fits the sign-in state, now the online one.
  s.d->ArayuzuAc();
  EXPECT_FALSE(s.online->activeSelf());
  s.d->ArayuzuAc();
  EXPECT_TRUE(s.online->activeSelf());
  EXPECT_FALSE(s.offline->activeSelf());
}

TEST_F(DriveSaveTest, SignedOutSavesAndReadsNothing) {
  cptest::TestEngine t;
  YedekSahnesi s(t);
  s.d->Yedekle();
  s.d->YedektenYukle();
  t.Frames(3);
  EXPECT_TRUE(servis().savedGameOpens.empty());
  EXPECT_TRUE(servis().savedGameCommits.empty());
  EXPECT_TRUE(servis().savedGames.empty());
  EXPECT_EQ(s.okunan->text, "");
}

TEST_F(DriveSaveTest, BackupCommitsTheRecordText) {
  Myprefs::SetInt(kayit::kKupa, 750);
  Myprefs::SetInt(kayit::BolumDurumu(1, 1), 3);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 1), 25.5f);
  servis().signedIn = true;
  cptest::TestEngine t;
  YedekSahnesi s(t);
  Myprefs::SetInt(kayit::kKupa, 800);  // the backup is built when it is made
  s.d->Yedekle();
  t.Frames(3);
  ASSERT_EQ(servis().savedGameOpens.size(), 1u);
  EXPECT_EQ(servis().savedGameOpens[0].name, "tarnveliksave");
  EXPECT_EQ(servis().savedGameOpens[0].source, cp::DataSource::ReadCacheOrNetwork);
  EXPECT_EQ(servis().savedGameOpens[0].strategy, cp::ConflictStrategy::UseLongestPlaytime);
  ASSERT_EQ(servis().savedGameCommits.size(), 1u);
  EXPECT_EQ(servis().savedGameCommits[0].update.description, "kaydediliyor");
  EXPECT_EQ(servis().savedGameCommits[0].data, Baytlar("800:1_1_3_25.5:1_2_0_0:1_3_0_500"));
  EXPECT_EQ(servis().savedGames["tarnveliksave"].data, Baytlar("800:1_1_3_25.5:1_2_0_0:1_3_0_500"));
  EXPECT_EQ(t->log().Count("Veri başarıyla kaydedildi."), 1u);

  servis().commitStatus = cp::ServiceStatus::InternalError;  // a failed step ends quietly
  s.d->Yedekle();
  t.Frames(3);
  EXPECT_EQ(t->log().Count("Veri başarıyla kaydedildi."), 1u);
  servis().commitStatus.reset();
  servis().openStatus = cp::ServiceStatus::Timeout;
  s.d->Yedekle();
  t.Frames(3);
  // One good commit and one that failed make two; the backup whose open timed out never got as far
  // as a commit.
  EXPECT_EQ(servis().savedGameCommits.size(), 2u);
}

TEST_F(DriveSaveTest, ReadShowsTheTextAndTheLabelOnTheNextPressToo) {
  servis().signedIn = true;
  servis().savedGames["tarnveliksave"].data = Baytlar("merhaba bulut");
  cptest::TestEngine t;
  YedekSahnesi s(t);
  s.d->YedektenYukle();
  EXPECT_EQ(s.okunan->text, "");  // nothing read yet when the label is set
  t.Frames(3);
  EXPECT_EQ(s.d->okunan(), "merhaba bulut");
  EXPECT_EQ(s.okunan->text, "merhaba bulut");  // refreshed when the read completes
  EXPECT_EQ(t->log().Count("Veri okuması başarılı."), 1u);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 0);  // not a backup: the record is untouched
  EXPECT_FALSE(Myprefs::HasKey(kayit::BolumDurumu(1, 1)));
  s.d->YedektenYukle();
  EXPECT_EQ(s.okunan->text, "merhaba bulut");

  servis().readStatus = cp::ServiceStatus::NotFound;
  s.d->YedektenYukle();
  t.Frames(3);
  EXPECT_EQ(t->log().Count("Veri okuması başarılı."), 1u);
}

// Stored record and restored record, by key; -1 / -1.f for absent.
struct Kayit {
  // Fields left at -1 carry meaning: Yaz skips them and Karsilastir requires their key to be
  // absent. d1 to d3 are mission 1 statuses, g1 and g2 the missions' star totals, and all the
  // overall one.
  int kupa = -1, d1 = -1, d2 = -1, d3 = -1, g1 = -1, g2 = -1, all = -1;
  float s1 = -1.f, s2 = -1.f;
};

void Yaz(const Kayit& k) {
  auto i = [](const std::string& key, int v) {
    if (v >= 0) Myprefs::SetInt(key, v);
  };
  auto f = [](const std::string& key, float v) {
    if (v >= 0) Myprefs::SetFloat(key, v);
  };
  i(kayit::kKupa, k.kupa);
  i(kayit::BolumDurumu(1, 1), k.d1);
  i(kayit::BolumDurumu(1, 2), k.d2);
  i(kayit::BolumDurumu(1, 3), k.d3);
  i(kayit::GorevYildiz(1), k.g1);
  i(kayit::GorevYildiz(2), k.g2);
  i(kayit::kTumYildiz, k.all);
  f(kayit::EnIyiSure(1, 1), k.s1);
  f(kayit::EnIyiSure(1, 2), k.s2);
}

// A field left out of the expected record is still checked: with no g2 given, a restore that
// creates the mission 2 total fails. The key list has to match the one in Yaz.
void Karsilastir(const Kayit& k) {
  auto i = [](const std::string& key, int v) {
    if (v < 0)
      EXPECT_FALSE(Myprefs::HasKey(key)) << key;
    else
      EXPECT_EQ(Myprefs::GetInt(key), v) << key;
  };
  auto f = [](const std::string& key, float v) {
    if (v < 0)
      EXPECT_FALSE(Myprefs::HasKey(key)) << key;
    else
      EXPECT_EQ(Myprefs::GetFloat(key), v) << key;
  };
  i(kayit::kKupa, k.kupa);
  i(kayit::BolumDurumu(1, 1), k.d1);
  i(kayit::BolumDurumu(1, 2), k.d2);
  i(kayit::BolumDurumu(1, 3), k.d3);
  i(kayit::GorevYildiz(1), k.g1);
  i(kayit::GorevYildiz(2), k.g2);
  i(kayit::kTumYildiz, k.all);
  f(kayit::EnIyiSure(1, 1), k.s1);
  f(kayit::EnIyiSure(1, 2), k.s2);
}

// The total and the stars keep the higher value, a time keeps the lower one above 0, and a locked
// level (4) ends open (0) only where the level before it ends with stars. Mission totals follow
// the merged statuses, and the overall total adds mission 2's stars.
TEST_F(DriveSaveTest, RestoreNeverLowersProgress) {
  struct Case {
    const char* ad;
    Kayit once;
    const char* bulut;
    Kayit sonra;
  };
  // Row two traced: statuses 3 and 1 against 2 and 3 give 3 and 3, so the mission total rises from
  // 4 to 6; times 20 and 50 against 25.5 and 45 give 20 and 45. In the last row the repeated
  // segments still add up to 3 + 0 + 1 = 4 stars, and the later 25 does not replace 20.
  const Case cases[] = {
      {"a new device gets everything back",
       {},
       "750:1_1_3_25.5:1_2_2_40:1_3_0_500",
       {.kupa = 750, .d1 = 3, .d2 = 2, .d3 = 0, .g1 = 5, .all = 5, .s1 = 25.5f, .s2 = 40.f}},
      {"better local values stay",
       {.kupa = 900, .d1 = 3, .d2 = 1, .d3 = 0, .g1 = 4, .all = 4, .s1 = 20.f, .s2 = 50.f},
       "750:1_1_2_25.5:1_2_3_45:1_3_0_500",
       {.kupa = 900, .d1 = 3, .d2 = 3, .d3 = 0, .g1 = 6, .all = 6, .s1 = 20.f, .s2 = 45.f}},
      {"a locked level opens; an open one never locks",
       {.kupa = 10, .d1 = 1, .d2 = 4, .g1 = 1, .all = 1, .s1 = 30.f, .s2 = 0.f},
       "5:1_1_4_0:1_2_0_0:1_3_0_500",
       {.kupa = 10, .d1 = 1, .d2 = 0, .g1 = 1, .all = 1, .s1 = 30.f, .s2 = 0.f}},
      {"a time of 0 is no time",
       {.kupa = 0, .d1 = 2, .d2 = 0, .g1 = 2, .all = 2, .s1 = 0.f, .s2 = 35.f},
       "0:1_1_1_28:1_2_0_0:1_3_0_500",
       {.kupa = 0, .d1 = 2, .d2 = 0, .g1 = 2, .all = 2, .s1 = 28.f, .s2 = 35.f}},
      {"a fresh install's backup opens no level, the fixed segment neither",
       {.kupa = 0, .d1 = 0, .d2 = 4, .d3 = 4, .s1 = 0.f, .s2 = 0.f},
       "0:1_1_0_0:1_2_0_0:1_3_0_500",
       {.kupa = 0, .d1 = 0, .d2 = 4, .d3 = 4, .s1 = 0.f, .s2 = 0.f}},
      {"an open level counts where the backup shows the one before it won",
       {.kupa = 0, .d1 = 0, .d2 = 4, .d3 = 4, .s1 = 0.f, .s2 = 0.f},
       "0:1_1_2_30:1_2_0_0:1_3_0_500:1_3_0_0",
       {.kupa = 0, .d1 = 2, .d2 = 0, .d3 = 4, .g1 = 2, .all = 2, .s1 = 30.f, .s2 = 0.f}},
      {"mission 2 stars still count in the overall total",
       {.kupa = 100, .d1 = 0, .d2 = 4, .g1 = 0, .g2 = 3, .all = 3, .s1 = 0.f, .s2 = 0.f},
       "200:1_1_3_20:1_2_4_0:1_3_0_500",
       {.kupa = 200, .d1 = 3, .d2 = 0, .g1 = 3, .g2 = 3, .all = 6, .s1 = 20.f, .s2 = 0.f}},
      {"a level the text names again and again counts its stars once",
       {.kupa = 0, .d1 = 0, .d2 = 4, .d3 = 4, .s1 = 0.f, .s2 = 0.f},
       "0:1_1_3_20:1_2_0_0:1_3_0_500:1_1_3_20:1_1_3_25:1_3_1_40:1_3_1_40:1_1_3_20",
       {.kupa = 0, .d1 = 3, .d2 = 0, .d3 = 1, .g1 = 4, .all = 4, .s1 = 20.f, .s2 = 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    Myprefs::DeleteAll();
    Yaz(c.once);
    // True means the text was a valid backup, not that something changed: the fresh install row
    // changes nothing and still returns true.
    EXPECT_TRUE(DriveSave::GeriYukle(c.bulut));
    Karsilastir(c.sonra);
  }
}

TEST_F(DriveSaveTest, TextsThatAreNotABackupRestoreNothing) {
  // One bad part rejects the whole text: too few segments, a negative total or time, status 9, a
  // word or NaN for a number, a missing field, or a start other than levels 1 and 2 of mission 1
  // in that order.
  const char* metinler[] = {
      "merhaba bulut",
      "",
      "750",
      "750:1_1_3_25.5",
      "-5:1_1_3_25.5:1_2_0_0:1_3_0_500",
      "750:1_1_9_25.5:1_2_0_0:1_3_0_500",
      "750:1_1_3_-1:1_2_0_0:1_3_0_500",
      "750:1_1_3_x:1_2_0_0:1_3_0_500",
      "750:2_1_3_25:1_2_0_0:1_3_0_500",
      "750:1_2_3_25:1_1_0_0:1_3_0_500",
      "750:1_1_3:1_2_0_0:1_3_0_500",
      "750:1_1_3_NaN:1_2_0_0:1_3_0_500",
  };
  for (const char* m : metinler) {
    SCOPED_TRACE(m);
    Myprefs::DeleteAll();
    // The stored 100 is below the 750 in the texts, so a total written before the rest was checked
    // would show.
    Myprefs::SetInt(kayit::kKupa, 100);
    EXPECT_FALSE(DriveSave::GeriYukle(m));
    Karsilastir({.kupa = 100});
  }
}

TEST_F(DriveSaveTest, BackupRoundTripRestoresTheRecordAndRebuildsTheText) {
  servis().signedIn = true;
  Myprefs::SetInt(kayit::kKupa, 1500);
  Myprefs::SetInt(kayit::BolumDurumu(1, 1), 3);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 1), 22.5f);
  Myprefs::SetInt(kayit::BolumDurumu(1, 2), 2);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 2), 31.f);
  Myprefs::SetInt(kayit::GorevYildiz(1), 5);
  Myprefs::SetInt(kayit::kTumYildiz, 5);
  {
    // This engine ends with the block, while the saved game stays in the fixture's fake services
    // for the second one to read.
    cptest::TestEngine t;
    YedekSahnesi s(t);
    s.d->Yedekle();
    t.Frames(3);
  }
  Myprefs::DeleteAll();  // the phone is lost; a new one starts empty
  cptest::TestEngine t;
  YedekSahnesi s(t);
  EXPECT_EQ(s.d->yedekMetni(), "0:1_1_0_0:1_2_0_0:1_3_0_500");
  s.d->YedektenYukle();
  t.Frames(3);
  EXPECT_EQ(s.okunan->text, "1500:1_1_3_22.5:1_2_2_31:1_3_0_500");
  // The text was built from an empty record at the start, so a match here means the restore
  // rebuilt it without a new backup.
  EXPECT_EQ(s.d->yedekMetni(), "1500:1_1_3_22.5:1_2_2_31:1_3_0_500");
  Karsilastir({.kupa = 1500, .d1 = 3, .d2 = 2, .d3 = 0, .g1 = 5, .all = 5, .s1 = 22.5f, .s2 = 31.f});
}

// The leading fields stay where older readers look; every level of both missions
// follows them, and a restore on an empty device brings all of it back.
TEST_F(DriveSaveTest, BackupCarriesEveryLevelOfBothMissions) {
  // Rows are missions and columns levels. Mission 1 has 3 + 2 + 1 = 6 stars and mission 2 has 3 +
  // 3 = 6, since 4 means locked and counts none; these are the totals stored below.
  const int durum[2][4] = {{3, 2, 1, 0}, {3, 3, 0, 4}};
  const float sure[2][4] = {{22.5f, 31.f, 48.25f, 0.f}, {40.f, 35.5f, 60.f, 0.f}};
  for (int g = 1; g <= 2; ++g)
    for (int b = 1; b <= 4; ++b) {
      Myprefs::SetInt(kayit::BolumDurumu(g, b), durum[g - 1][b - 1]);
      Myprefs::SetFloat(kayit::EnIyiSure(g, b), sure[g - 1][b - 1]);
    }
  Myprefs::SetInt(kayit::kKupa, 2400);
  Myprefs::SetInt(kayit::GorevYildiz(1), 6);
  Myprefs::SetInt(kayit::GorevYildiz(2), 6);
  Myprefs::SetInt(kayit::kTumYildiz, 12);

  cptest::TestEngine t;
  YedekSahnesi s(t);
  for (int g = 1; g <= 2; ++g)
    for (int b = 1; b <= 4; ++b) s.d->bolumler.push_back({g, b});
  // The level list was filled after the scene had started, so the text has to be built again to
  // take it in.
  s.d->YedekOlustur();
  const std::string metin = s.d->yedekMetni();
  // Mission 1 level 3 appears twice, in the fixed segment and with its own values; on restore the
  // later status 1 beats 0 and the time 48.25 beats 500.
  EXPECT_EQ(metin,
            "2400:1_1_3_22.5:1_2_2_31:1_3_0_500:1_3_1_48.25:1_4_0_0:2_1_3_40:2_2_3_35.5:2_3_0_60:2_4_4_0");

  Myprefs::DeleteAll();
  EXPECT_TRUE(DriveSave::GeriYukle(metin));
  for (int g = 1; g <= 2; ++g)
    for (int b = 1; b <= 4; ++b) {
      SCOPED_TRACE("g" + std::to_string(g) + "b" + std::to_string(b));
      EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(g, b)), durum[g - 1][b - 1]);
      EXPECT_EQ(Myprefs::GetFloat(kayit::EnIyiSure(g, b)), sure[g - 1][b - 1]);
    }
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 2400);
  EXPECT_EQ(Myprefs::GetInt(kayit::GorevYildiz(1)), 6);
  EXPECT_EQ(Myprefs::GetInt(kayit::GorevYildiz(2)), 6);
  EXPECT_EQ(Myprefs::GetInt(kayit::kTumYildiz), 12);
  s.d->YedekOlustur();
  EXPECT_EQ(s.d->yedekMetni(), metin);
}

TEST_F(DriveSaveTest, AnswersAfterThePanelIsGoneAreDropped) {
  servis().signedIn = true;
  servis().savedGames["tarnveliksave"].data = Baytlar("1:1_1_1_1:1_2_0_0:1_3_0_500");
  cptest::TestEngine t;
  YedekSahnesi s(t);
  s.d->YedektenYukle();
  s.d->GirisYap();
  t->LoadScene("Bos");
  t.Step();  // the scene goes at the end of this frame ...
  // s.d points at a component that is gone by now, so only the log and the record may be checked.
  t.Frames(5);  // ... and the answers that arrive later find nothing to call
  EXPECT_FALSE(t->log().Contains("Veri okuması başarılı."));
  // The saved text is a valid backup with a total of 1, so a late read would have written this
  // key.
  EXPECT_FALSE(Myprefs::HasKey(kayit::kKupa));
}

}  // namespace
