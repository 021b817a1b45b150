// The boot loader: game-services initialisation, settled settings, the bar's phases,
// and what happens when the language file cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "boot/Dil.h"
#include "boot/Yukleyici.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "persistence/temp_dir.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

class YukleyiciTest : public ::testing::Test {
 protected:
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

// A loader and its bar alone; the test decides when the language file is ready.
struct CiplakYukleyici {
  cp::Slider* bar = nullptr;
  Yukleyici* yukleyici = nullptr;
  explicit CiplakYukleyici(cp::Engine& e) {
    e.RegisterScene("Menu", [](cp::Engine&) {});
    e.RegisterScene("Yukleyici", [this](cp::Engine& en) {
      cp::SceneObject& o = en.CreateObject("Yukleyici");
      bar = &o.AddComponent<cp::Slider>();
      yukleyici = &o.AddComponent<Yukleyici>();
      yukleyici->yukleyici = bar;
    });
    e.LoadSceneNow("Yukleyici");
  }
};

TEST_F(YukleyiciTest, BarPhasesInSinglePrecision) {
  // The three phases tick by tick, for a file that is ready late and one ready at once.
  for (bool hazirBastan : {false, true}) {
    SCOPED_TRACE(hazirBastan ? "file ready before 0.7" : "file ready while waiting");
    cptest::ScopedGameStatics::Reset();
    cptest::TestEngine t;
    CiplakYukleyici s(t.engine());
    Dil::Hazir = hazirBastan;

    float beklenen = 0.f;
    for (int tick = 1; tick <= 70; ++tick) {
      t.Step();
      beklenen += 0.01f;
      ASSERT_EQ(s.bar->value(), beklenen) << "tick " << tick;
    }
    EXPECT_LT(s.bar->value(), 0.7f);  // seventy steps of 0.01 fall just short of 0.7
    t.Step();                          // the 71st tick passes it
    beklenen += 0.01f;
    EXPECT_EQ(s.bar->value(), beklenen);
    EXPECT_GE(s.bar->value(), 0.7f);

    if (!hazirBastan) {
      t.Frames(200);  // waits, however long, without moving
      EXPECT_EQ(s.bar->value(), beklenen);
      EXPECT_EQ(t->sceneName(), "Yukleyici");
      Dil::Hazir = true;
    }
    for (int i = 0; i < 4; ++i) {
      t.Step();
      beklenen += 0.05f;
      ASSERT_EQ(s.bar->value(), beklenen);
      EXPECT_EQ(t->sceneName(), "Yukleyici");
    }
    EXPECT_GT(s.bar->value(), 0.9f);
    EXPECT_NEAR(s.bar->value(), 0.91f, 1e-5f);
    t.Step();  // the tick that sees it above 0.9 loads the menu
    EXPECT_EQ(t->sceneName(), "Menu");
  }
}

TEST_F(YukleyiciTest, SettlesStoredSettingsOnEveryPass) {
  struct Case {
    const char* ad;
    const char* dil;   // stored "Dil" ("" none)
    int kalite;        // stored "ayar_kalite" (0 none)
    bool sistemTurkce;
    const char* dilSonra;
    int kaliteSonra;
    int uygulanan;     // quality level in force
  };
  const Case cases[] = {
      {"fresh install, Turkish device", "", 0, true, "turkce", 3, 2},
      {"fresh install, other device", "", 0, false, "english", 3, 2},
      {"two letters count as unset", "tr", 2, false, "english", 2, 2},
      {"stored language kept", "english", 1, true, "english", 1, 1},
      {"stored quality 3 applied", "turkce", 3, false, "turkce", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    Myprefs::DeleteAll();
    if (*c.dil) Myprefs::SetString(kayit::kDil, c.dil);
    if (c.kalite) Myprefs::SetInt(kayit::kAyarKalite, c.kalite);
    Myprefs::SetInt(kayit::kReklamOdulu, 1);
    cptest::TestEngine t;
    t->app().SetSystemLanguage(c.sistemTurkce ? "turkish" : "english");
    CiplakYukleyici s(t.engine());
    t.Step();
    EXPECT_EQ(Myprefs::GetString(kayit::kDil), c.dilSonra);
    EXPECT_EQ(Myprefs::GetInt(kayit::kAyarKalite), c.kaliteSonra);
    EXPECT_EQ(t->app().qualityLevel(), c.uygulanan);
    EXPECT_TRUE(Myprefs::HasKey(kayit::kReklamOdulu));
    EXPECT_EQ(Myprefs::GetInt(kayit::kReklamOdulu), 0);
  }
}

TEST_F(YukleyiciTest, FirstStartQualityTakesEffectOnTheNextPass) {
  cptest::TestEngine t;
  CiplakYukleyici s(t.engine());
  t.Step();
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarKalite), 3);
  EXPECT_EQ(t->app().qualityLevel(), 2);
  t->LoadSceneNow("Yukleyici");  // back to the boot scene, as after a settings change
  t.Step();
  EXPECT_EQ(t->app().qualityLevel(), 3);
}

TEST_F(YukleyiciTest, SavedGamesStayEnabledAndEveryPassAsksForSignIn) {
  auto& servis = platform_.services();
  cptest::TestEngine t;
  CiplakYukleyici s(t.engine());
  // Awake initialised with saved games, before any start.
  ASSERT_EQ(servis.initializeCalls.size(), 1u);
  EXPECT_TRUE(servis.initializeCalls[0].savedGamesEnabled);
  t.Step();
  ASSERT_EQ(servis.initializeCalls.size(), 2u);
  EXPECT_FALSE(servis.initializeCalls[1].savedGamesEnabled);
  EXPECT_EQ(servis.activateCalls, 2);
  EXPECT_EQ(servis.authenticateCalls, 1);
  EXPECT_TRUE(servis.config().savedGamesEnabled);  // the first initialisation holds

  servis.signedIn = false;
  servis.authenticateSucceeds = false;  // a failed sign-in changes nothing
  t->LoadSceneNow("Yukleyici");
  t.Frames(3);
  EXPECT_EQ(servis.authenticateCalls, 2);
  EXPECT_EQ(servis.initializeCalls.size(), 4u);
  EXPECT_TRUE(servis.config().savedGamesEnabled);
}

// A whole boot scene over an asset folder of the test's making.
class DilHatasiTest : public YukleyiciTest {
 protected:
  void Dosya(const std::string& ad, const std::string& kaynak) {
    std::filesystem::copy_file(cptest::AssetDir() + "/" + kaynak, dir_.str() + "/" + ad);
  }
  std::unique_ptr<cp::Engine> Motor() {
    cp::Engine::Options o;
    o.assetDir = dir_.str();
    o.seed = 1;
    auto e = std::make_unique<cp::Engine>(o);
    e->log().SetEcho(false);
    sahneler::HepsiniKaydet(*e);
    return e;
  }
  // Frames until the menu is reached or `saniye` of game time pass.
  static bool MenuyeKadar(cp::Engine& e, double saniye) {
    for (int i = 0; i < static_cast<int>(saniye * 60); ++i) {
      if (e.sceneName() == "Menu") return true;
      e.Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return e.sceneName() == "Menu";
  }
  cp::test::TempDir dir_;
};

TEST_F(DilHatasiTest, MissingFileFallsBackToTheOtherLanguage) {
  Dosya("Dil_english.xml", "Dil_english.xml");
  Myprefs::SetString(kayit::kDil, "turkce");
  auto e = Motor();
  e->LoadSceneNow("Yukleyici");
  bool mesajGoruldu = false;
  for (int i = 0; i < 2000 && e->sceneName() != "Menu"; ++i) {
    e->Frame(1.0 / 60);
    std::string mesaj = cptest::LabelText(*e, "T_hata");
    if (mesaj.find("Dil dosyası okunamadı") != std::string::npos &&
        mesaj.find(dir_.str() + "/Dil_turkce.xml") != std::string::npos)
      mesajGoruldu = true;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_TRUE(mesajGoruldu);
  ASSERT_EQ(e->sceneName(), "Menu");
  EXPECT_EQ(Dil::MevcutDil, "english");
  EXPECT_EQ(Myprefs::GetString(kayit::kDil), "turkce");  // the player's choice is kept
  e->Frame(1.0 / 60);  // the menu's labels fill when it starts
  EXPECT_EQ(cptest::LabelText(*e, "T_baslik"), "Mission 1: Station Car Park");
}

TEST_F(DilHatasiTest, NoReadableFileShowsTheMessageThenGoesOn) {
  std::ofstream(dir_.str() + "/Dil_english.xml") << "<dil><kazanc>Earnings</dil>";  // not well-formed
  Myprefs::SetString(kayit::kDil, "turkce");
  auto e = Motor();
  e->LoadSceneNow("Yukleyici");
  double mesajZamani = -1;
  for (int i = 0; i < 3000 && e->sceneName() != "Menu"; ++i) {
    e->Frame(1.0 / 60);
    if (mesajZamani < 0 && !cptest::LabelText(*e, "T_hata").empty()) mesajZamani = e->time();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_GE(mesajZamani, 0);
  ASSERT_EQ(e->sceneName(), "Menu");
  EXPECT_GE(e->time() - mesajZamani, Yukleyici::kHataGosterimSuresi - 1e-6);
  EXPECT_EQ(Dil::Al("kazanc"), "");  // an empty table: labels stay blank, nothing crashes
}

TEST_F(DilHatasiTest, FailureOfAnEarlierPassDoesNotShortCutTheNextOne) {
  Dosya("Dil_english.xml", "Dil_english.xml");
  Myprefs::SetString(kayit::kDil, "turkce");
  auto e = Motor();
  e->LoadSceneNow("Yukleyici");
  ASSERT_TRUE(MenuyeKadar(*e, 30));
  Dosya("Dil_turkce.xml", "Dil_turkce.xml");  // the file is back for the next pass
  e->LoadScene("Yukleyici");
  e->Frame(1.0 / 60);
  ASSERT_TRUE(MenuyeKadar(*e, 30));
  EXPECT_EQ(Dil::MevcutDil, "turkce");
  e->Frame(1.0 / 60);
  EXPECT_EQ(cptest::LabelText(*e, "T_baslik"), "Görev 1: Karakol Otoparkı");
}

}  // namespace

namespace {

// On the simulated clock (as in a headless run of the game) the whole boot scene takes
// the same frames every time: the file is ready in the first frame, the bar passes 0.7
// on the 71st tick, needs four more, and the 76th loads the menu.
TEST_F(YukleyiciTest, HeadlessBootTakesTheSameFramesEveryRun) {
  for (int run = 0; run < 3; ++run) {
    cptest::ScopedGameStatics::Reset();
    Myprefs::DeleteAll();
    cptest::TestEngine t;
    sahneler::HepsiniKaydet(t.engine());
    t->LoadSceneNow("Yukleyici");
    t.Step();
    EXPECT_TRUE(Dil::Hazir);
    t.Frames(74);
    EXPECT_EQ(t->sceneName(), "Yukleyici");
    t.Step();
    EXPECT_EQ(t->sceneName(), "Menu");
  }
}

}  // namespace
