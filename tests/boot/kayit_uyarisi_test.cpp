// The store notice on the simulated clock: what it says for each state of the store,
// when it tries again, and which notices a tap closes.
#include <gtest/gtest.h>

#include <map>

#include "boot/Dil.h"
#include "boot/KayitUyarisi.h"
#include "persistence/Myprefs.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/fake_services.h"
#include "support/flow_support.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace {

// A store whose disk can be made to refuse writes; counts the tries.
class Disk : public cp::PrefStore {
 public:
  bool refuses = false;
  // Reported only while something is pending, so a test can change it between frames and see a new
  // problem without another write.
  cp::PrefSaveProblem why = cp::PrefSaveProblem::DiskFull;
  int tries = 0;
  std::vector<cp::PrefRepair> repairs;

  bool SetString(const std::string& k, const std::string& v) override {
    // The value enters the map before the write is tried, so Find returns it even when the disk
    // refuses. A refused write leaves pending_ raised (two in a row make 2), and the next one
    // accepted sets it back to 0.
    map_[k] = v;
    ++pending_;
    return Write();
  }
  std::optional<std::string> Find(const std::string& k) override {
    auto it = map_.find(k);
    return it == map_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool HasKey(const std::string& k) override { return map_.count(k) != 0; }
  bool DeleteKey(const std::string& k) override {
    map_.erase(k);
    ++pending_;
    return Write();
  }
  bool DeleteAll() override {
    map_.clear();
    ++pending_;
    return Write();
  }
  // Counts as a try even with nothing pending, so needless retries show up in tries.
  bool Save() override { return Write(); }
  std::vector<std::pair<std::string, std::string>> All() override { return {map_.begin(), map_.end()}; }
  cp::PrefStoreStatus Status() const override {
    cp::PrefStoreStatus s;
    s.pending = pending_;
    // The problem follows from the pending count: once a write goes through it reads None,
    // whatever why still holds.
    s.problem = pending_ ? why : cp::PrefSaveProblem::None;
    s.repairs = repairs;
    return s;
  }

 private:
  bool Write() {
    // Counted before the refusal, so failed tries are included.
    ++tries;
    if (refuses) return false;
    pending_ = 0;
    return true;
  }
  std::map<std::string, std::string> map_;
  std::size_t pending_ = 0;
};

class KayitUyarisiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_english.xml").text);
    Myprefs::Bagla(&disk_, cp::test::GameSettings().prefsPassword, cp::test::GameSettings().prefsSalt);
    // The builder fills the fixture's pointers when the scene is built, so after a second load the
    // tests look at the new objects and not at those of the old scene.
    t_->RegisterScene("Sahne", [this](cp::Engine& e) {
      cp::SceneObject& o = e.CreateObject("Uyari");
      uyari_ = &o.AddComponent<KayitUyarisi>();
      // The band is a child of the object that carries the component, so hiding the band leaves
      // the component's own object active.
      bant_ = &e.CreateObject("bant", &o);
      zemin_ = &bant_->AddComponent<cp::Image>();
      yazi_ = &e.CreateObject("yazi", bant_).AddComponent<cp::Text>();
      uyari_->arayuz = bant_;
      uyari_->T_uyari = yazi_;
      uyari_->zemin = zemin_;
    });
    t_->LoadSceneNow("Sahne");
    t_.Step();
  }
  void TearDown() override { Dil::Sifirla(); }

  // Members are destroyed in reverse order: the engine and its scene go first, while the disk is
  // still there.
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  Disk disk_;
  cptest::TestEngine t_;
  KayitUyarisi* uyari_ = nullptr;
  cp::SceneObject* bant_ = nullptr;
  cp::Image* zemin_ = nullptr;
  cp::Text* yazi_ = nullptr;
};

TEST_F(KayitUyarisiTest, SaysWhyAndTriesAgainEveryTwoSecondsUntilAWriteGoesThrough) {
  EXPECT_FALSE(bant_->activeSelf());
  disk_.refuses = true;
  Myprefs::SetInt("kupa", 100);
  t_.Step();
  ASSERT_TRUE(bant_->activeSelf());
  EXPECT_EQ(yazi_->text, Dil::Al("kayit_disk_dolu"));
  EXPECT_FALSE(zemin_->raycastTarget) << "the controls under a save notice must keep working";
  EXPECT_EQ(Myprefs::GetInt("kupa"), 100);  // in force all the same

  // The first try comes within 2 s of the failed write, then one every 2 s.
  const int before = disk_.tries;
  // The cap of 200 frames ends the loop if no retry comes. At 60 frames a second 2 s are 120
  // frames, and the check below allows one more.
  int frames = 0;
  while (disk_.tries == before && frames < 200) {
    t_.Step();
    ++frames;
  }
  EXPECT_LE(frames, 121);
  // Pins the interval to the frame: 119 frames after a try there is no new one, and the 120th
  // brings it.
  t_.Frames(119);
  EXPECT_EQ(disk_.tries, before + 1);
  t_.Frames(1);
  EXPECT_EQ(disk_.tries, before + 2);

  uyari_->Kapat();  // a save problem does not go with a tap
  t_.Step();
  EXPECT_TRUE(bant_->activeSelf());

  // No write happens here; the text has to follow the store's status on the next frame.
  disk_.why = cp::PrefSaveProblem::Locked;
  t_.Step();
  EXPECT_EQ(yazi_->text, Dil::Al("kayit_kilitli"));

  // Nothing is written at this point either. The next retry falls within these 120 frames, clears
  // the pending count and so takes the band away.
  disk_.refuses = false;
  t_.Frames(120);
  EXPECT_FALSE(bant_->activeSelf());
  const int settled = disk_.tries;
  // Ten seconds, enough for five more tries if the retries did not stop.
  t_.Frames(600);
  EXPECT_EQ(disk_.tries, settled) << "nothing pending: no more tries";
}

TEST_F(KayitUyarisiTest, RepairNoticeStaysUntilTappedAndNotAgainThisRun) {
  // Nothing is pending, so only the repair can raise the notice. The last number is the count of
  // entries saved, which the text must show in place of {0}.
  disk_.repairs.push_back({"integrity check: row 3 missing from index", "/v/prefs.db", "/v/prefs.db.corrupt-x", 23});
  t_.Step();
  ASSERT_TRUE(bant_->activeSelf());
  EXPECT_NE(yazi_->text.find("23"), std::string::npos) << yazi_->text;
  EXPECT_EQ(yazi_->text.find("{0}"), std::string::npos) << yazi_->text;
  // Unlike a save notice, this one is closed by a tap, so its background has to receive it.
  EXPECT_TRUE(zemin_->raycastTarget);
  t_.Frames(600);
  EXPECT_TRUE(bant_->activeSelf());
  uyari_->Kapat();
  EXPECT_FALSE(bant_->activeSelf());

  // The disk still lists the same repair and the reload builds a new component, so the dismissal
  // has to be remembered outside the component.
  t_->LoadSceneNow("Sahne");  // another scene of the same run
  t_.Step();
  EXPECT_FALSE(bant_->activeSelf());

  // A later repair is news again; one that saved nothing says so.
  disk_.repairs.push_back({"the file is empty", "/v/prefs.db", "/v/prefs.db.corrupt-y", 0});
  // Two repairs are listed now; the text must come from the later one, with its count of 0.
  t_.Step();
  ASSERT_TRUE(bant_->activeSelf());
  EXPECT_EQ(yazi_->text, Dil::Al("kayit_sifirlandi"));
}

TEST_F(KayitUyarisiTest, TextsForEveryStateInBothLanguages) {
  cp::PrefStoreStatus bekleyen;
  bekleyen.pending = 1;
  cp::PrefStoreStatus onarilmis;
  onarilmis.repairs.push_back({"x", "a", "b", 5});
  for (const char* dil : {"Dil_english.xml", "Dil_turkce.xml"}) {
    SCOPED_TRACE(dil);
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/" + dil).text);
    // The first pair names its type and the others take it from there. ReadOnly and IoError share
    // one text.
    for (auto [problem, key] : {std::pair{cp::PrefSaveProblem::DiskFull, "kayit_disk_dolu"},
                                {cp::PrefSaveProblem::Locked, "kayit_kilitli"},
                                {cp::PrefSaveProblem::ReadOnly, "kayit_yazilamiyor"},
                                {cp::PrefSaveProblem::IoError, "kayit_yazilamiyor"}}) {
      bekleyen.problem = problem;
      // Without this, a key missing from the language file could leave both sides of the next
      // check empty and let it pass.
      EXPECT_FALSE(Dil::Al(key).empty()) << key;
      EXPECT_EQ(KayitUyarisi::Metin(bekleyen, ""), Dil::Al(key));
    }
    EXPECT_NE(KayitUyarisi::Metin(onarilmis, "").find(" 5 "), std::string::npos);
    // The services' message only selects the line; its own words are not shown.
    EXPECT_EQ(KayitUyarisi::Metin({}, "games.db was damaged"), Dil::Al("servis_sifirlandi"));
    EXPECT_EQ(KayitUyarisi::Metin({}, ""), "");
  }
  Dil::Sifirla();  // no language file: the notice still speaks (English)
  bekleyen.problem = cp::PrefSaveProblem::DiskFull;
  EXPECT_NE(KayitUyarisi::Metin(bekleyen, "").find("disk is full"), std::string::npos);
}

// What the server did not take, in the player's language, the level named; behind the
// notes about files, and gone with a tap.
TEST_F(KayitUyarisiTest, ServerNoticesNameTheLevelAndTheReasonInBothLanguages) {
  auto score = [](const char* code) { return cp::ServiceNotice{"score", 1, 4, code, "server text"}; };
  struct Case {
    // The reason's key is not always built from the code: catalogue_version is explained by
    // sunucu_surum.
    cp::ServiceNotice notice;
    const char* frame;   // the language key of the whole line
    const char* reason;  // the key of the reason inside it (null: none)
  } cases[] = {
      {score("time_mismatch"), "sunucu_surus_reddi", "sunucu_time_mismatch"},
      {score("stars_mismatch"), "sunucu_surus_reddi", "sunucu_stars_mismatch"},
      {score("not_parked"), "sunucu_surus_reddi", "sunucu_not_parked"},
      {score("catalogue_version"), "sunucu_surus_reddi", "sunucu_surum"},
      {score("drive_reused"), "sunucu_surus_reddi", "sunucu_drive_reused"},
      {cp::ServiceNotice{"save", 0, 0, "bad_request", "x"}, "sunucu_yedek_reddi", nullptr},
      {cp::ServiceNotice{"save", 0, 0, "kept_aside", ""}, "sunucu_yedek_yanda", nullptr},
  };
  cp::PrefStoreStatus bekleyen;
  bekleyen.pending = 1;
  for (const char* dil : {"Dil_english.xml", "Dil_turkce.xml"}) {
    SCOPED_TRACE(dil);
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/" + dil).text);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.notice.code);
      const std::string t = KayitUyarisi::Metin({}, "", {c.notice});
      const std::string frame = Dil::Al(c.frame);
      ASSERT_FALSE(frame.empty());
      EXPECT_EQ(t.find('{'), std::string::npos) << t;
      // Compares the wording ahead of the first placeholder; for a line without one, find gives
      // npos and the whole text is compared.
      EXPECT_EQ(t.substr(0, frame.find('{')), frame.substr(0, frame.find('{')));
      if (c.notice.what == "score") {
        EXPECT_NE(t.find("1-4"), std::string::npos) << t;
      }
      if (c.reason) {
        ASSERT_FALSE(Dil::Al(c.reason).empty());
        EXPECT_NE(t.find(Dil::Al(c.reason)), std::string::npos) << t;
      }
      // This refusal has no reason key, so the bare code must appear in the text.
      if (c.notice.code == "bad_request") {
        EXPECT_NE(t.find("bad_request"), std::string::npos) << t;
      }
      EXPECT_EQ(KayitUyarisi::Metin(bekleyen, "", {c.notice}), KayitUyarisi::Metin(bekleyen, ""))
          << "a save problem comes first";
    }
  }
}

TEST(KayitUyarisiSunucu, TheNewestNoticeShowsUntilATapDismissesThem) {
  cptest::ScopedGameStatics statics;
  cp::test::MemoryPrefs prefs;
  cptest::ScopedPlatform platform;
  cptest::TestEngine t;
  Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_english.xml").text);
  KayitUyarisi* uyari = nullptr;
  cp::SceneObject* bant = nullptr;
  cp::Text* yazi = nullptr;
  t->RegisterScene("Sahne", [&](cp::Engine& e) {
    cp::SceneObject& o = e.CreateObject("Uyari");
    uyari = &o.AddComponent<KayitUyarisi>();
    bant = &e.CreateObject("bant", &o);
    yazi = &e.CreateObject("yazi", bant).AddComponent<cp::Text>();
    uyari->arayuz = bant;
    uyari->T_uyari = yazi;
  });
  t->LoadSceneNow("Sahne");
  t.Step();
  EXPECT_FALSE(bant->activeSelf());
  // The newest notice is last in the list, so 2-3 is expected and not 1-2.
  platform.services().noticeList = {{"score", 1, 2, "not_parked", ""}, {"score", 2, 3, "time_mismatch", ""}};
  t.Step();
  ASSERT_TRUE(bant->activeSelf());
  EXPECT_NE(yazi->text.find("2-3"), std::string::npos) << yazi->text;
  uyari->Kapat();
  // One tap makes one dismiss call for both notices, and the band goes at once, without another
  // frame.
  EXPECT_EQ(platform.services().dismissCalls, 1);
  EXPECT_FALSE(bant->activeSelf());
  // There is no fixture here to clear the shared language table.
  Dil::Sifirla();
}

}  // namespace
