// The main menu scene: totals, the rating prompt, the leaderboard, scene changes, the
// panel moves and the back key.
#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "menus/Menu_sistematik.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

// Drives the menu scene from outside: a test starts an engine on the scene, presses buttons or
// calls the menu component, and reads back labels, log lines, service requests and the camera's
// position. The camera matters most, because moving it is how a panel comes on screen, with the
// canvas root shifted the opposite way. The stored record is shared by the engines a test starts,
// so a value has to be written before the start that should see it.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Myprefs::SetString(kayit::kDil, "turkce");
    Myprefs::SetInt(kayit::kAyarKalite, 3);
  }
  // The menu scene, started (one frame run).
  std::unique_ptr<cptest::TestEngine> Menu(unsigned long long seed = 1) {
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_turkce.xml").text);
    // A fixed step and seed make a start repeatable, which the rating tests rely on to predict or
    // replay the random draw.
    auto t = std::make_unique<cptest::TestEngine>(1.0 / 60, seed, cptest::TestSettings());
    sahneler::HepsiniKaydet(t->engine());
    (*t)->LoadSceneNow("Menu");
    t->Step();
    return t;
  }
  static cp::Vec3 Kamera(cptest::TestEngine& t) { return t->Find("MenuKamera")->transform().position(); }
  // Judges by exact position and ignores z, so it is true only when the camera stands at precisely
  // the prompt's x and y.
  static bool IstemGoruldu(cptest::TestEngine& t) {
    cp::Vec3 p = Kamera(t);
    return p.x == Menu_sistematik::kPuanlamaX && p.y == Menu_sistematik::kPuanlamaY;
  }

  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

TEST_F(MenuTest, ShowsTheTotals) {
  auto t = Menu();
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_toplamyildiz"), "0");
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_kupa"), "0");
  Myprefs::SetInt(kayit::kTumYildiz, 7);
  Myprefs::SetInt(kayit::kKupa, 1234);
  // The new engine is fully started before the old one is released, so the two exist side by side
  // for a moment.
  t = Menu();
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_toplamyildiz"), "7");
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_kupa"), "1234");
  EXPECT_EQ(Kamera(*t), cp::Vec3(0.f, 0.f, -10.f));
}

TEST_F(MenuTest, RatingPromptDraw) {
  struct Case {
    int durum;  // "d:g1b3"; -1 absent
    int puanlama;
    bool olabilir;  // the prompt can show at all
  };
  // Status 1 to 3 lets the prompt show, while absent, 0 and 4 do not. The last two rows keep
  // status 2 and show that a stored 1 blocks the prompt but a stored 2 does not.
  const Case cases[] = {{-1, 0, false}, {0, 0, false}, {4, 0, false}, {1, 0, true},
                        {3, 0, true},   {2, 1, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("status " + std::to_string(c.durum) + " puanlama " + std::to_string(c.puanlama));
    // Cases share one record, so the key is removed first to make -1 mean absent wherever that row
    // stands in the table.
    Myprefs::DeleteKey(kayit::BolumDurumu(1, 3));
    if (c.durum >= 0) Myprefs::SetInt(kayit::BolumDurumu(1, 3), c.durum);
    Myprefs::SetInt(kayit::kPuanlama, c.puanlama);
    int gosterilen = 0;
    const int kDenemeler = 150;
    for (unsigned long long seed = 1; seed <= kDenemeler; ++seed) {
      auto t = Menu(seed);
      // The same seed's first draw in [1, 100) says what the menu must have done.
      cp::Log log;
      cp::Application ayni(log, seed);
      // A draw of 39 shows the prompt and 40 does not; where the case rules it out, no draw is
      // made here.
      bool beklenen = c.olabilir && ayni.RandomRange(1, 100) < 40;
      ASSERT_EQ(IstemGoruldu(*t), beklenen) << "seed " << seed;
      if (beklenen) {
        // The panel root follows the camera, so the prompt is the panel on screen.
        auto* kok = (*t)->Find("Paneller")->GetComponent<cp::UIRect>();
        // The root takes the camera's position negated, so this means a camera at (-2015, -1170).
        EXPECT_EQ(kok->anchoredPosition, cp::Vec2(2015.f, 1170.f));
      }
      gosterilen += IstemGoruldu(*t);
    }
    if (c.olabilir) {
      // About 39 of every 99 starts.
      EXPECT_GT(gosterilen, kDenemeler * 25 / 100);
      // With 150 starts the whole-number limits are 37 and 82, and about 59 prompts are expected.
      EXPECT_LT(gosterilen, kDenemeler * 55 / 100);
    } else {
      EXPECT_EQ(gosterilen, 0);
    }
  }
}

TEST_F(MenuTest, RatingPromptAnswers) {
  Myprefs::SetInt(kayit::BolumDurumu(1, 3), 3);
  unsigned long long seed = 1;
  std::unique_ptr<cptest::TestEngine> t;
  // Status 3 with no stored answer allows the prompt on roughly two seeds in five, so the search
  // ends after a few starts.
  for (;; ++seed) {  // a start that shows the prompt
    t = Menu(seed);
    if (IstemGoruldu(*t)) break;
  }
  ASSERT_TRUE((*t)->ui().PressButton("B_Puanla_oyver"));
  EXPECT_EQ(Kamera(*t), cp::Vec3(0.f, 0.f, -10.f));
  ASSERT_EQ((*t)->app().openedUrls().size(), 1u);
  EXPECT_EQ((*t)->app().openedUrls()[0], cptest::TestSettings().storePageUrl);
  EXPECT_FALSE(Myprefs::HasKey(kayit::kPuanlama));  // rating now may ask again later
  // The same seed repeats the same draw, so the prompt returning shows that the answer above
  // stored nothing that blocks it.
  t = Menu(seed);
  ASSERT_TRUE(IstemGoruldu(*t));

  ASSERT_TRUE((*t)->ui().PressButton("B_Puanla_asla"));
  EXPECT_EQ(Myprefs::GetInt(kayit::kPuanlama), 1);
  EXPECT_EQ(Kamera(*t), cp::Vec3(0.f, 0.f, -10.f));
  // Without the stored 1, around 24 of these 60 seeds would bring the prompt up.
  for (unsigned long long s = 1; s <= 60; ++s) EXPECT_FALSE(IstemGoruldu(*Menu(s))) << s;
}

// LeaderboardShow asks the platform for its leaderboard screen; the panel is that screen
// and takes the request. The panel's states are tests/menus/liderlik_test.cpp's.
TEST_F(MenuTest, LeaderboardScreenAndLocalList) {
  auto& servis = platform_.services();
  servis.signedIn = true;
  servis.board.top = {{.rank = 1, .player = "Ayşe", .score = 2400}, {.rank = 2, .player = "Oyuncu", .score = 1234, .me = true}};
  auto t = Menu();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  EXPECT_EQ(Kamera(*t), cp::Vec3(0.f, -1170.f, -10.f));
  ASSERT_EQ(servis.leaderboardShows.size(), 1u);
  EXPECT_EQ(servis.leaderboardShows[0], cptest::TestSettings().gpgs.leaderboard_usta_ofrler);
  // The panel takes the pending request during a frame, so the empty pending value and the single
  // board call are checked only after this step.
  t->Step();
  EXPECT_EQ(servis.pendingLeaderboardScreen(), "");
  ASSERT_EQ(servis.boardCalls.size(), 1u);
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_ad_1"), "Ayşe");
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_deger_2"), "1234");

  // A request for the screen from anywhere brings the panel, on the overall board.
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_geri"));
  EXPECT_EQ(Kamera(*t), cp::Vec3(0.f, 0.f, -10.f));
  (*t)->Find("MenuKamera")->GetComponent<Menu_sistematik>()->LeaderboardShow();
  t->Step();
  EXPECT_EQ(Kamera(*t), cp::Vec3(0.f, -1170.f, -10.f));
  t->Step();
  EXPECT_EQ(servis.pendingLeaderboardScreen(), "");
  ASSERT_EQ(servis.boardCalls.size(), 2u);
  EXPECT_EQ(servis.boardCalls[1].mission, 0);
  EXPECT_EQ(servis.boardCalls[1].level, 0);

  servis.signedIn = false;  // signed out: the panel asks for a sign-in
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik_geri"));
  t->Step();
  ASSERT_TRUE((*t)->ui().PressButton("B_Liderlik"));
  t->Step();
  EXPECT_EQ(cptest::LabelText(t->engine(), "T_liderlik_durum"), "Sıralamayı ve yerini görmek için oturum aç.");
  EXPECT_TRUE((*t)->Find("B_Liderlik_giris"));
}

TEST_F(MenuTest, SceneChangesOnlyToRegisteredScenes) {
  auto t = Menu();
  auto* menu = (*t)->Find("MenuKamera")->GetComponent<Menu_sistematik>();
  menu->SahneDegistir("Yok_Boyle_Sahne");
  t->Step();
  EXPECT_EQ((*t)->sceneName(), "Menu");
  EXPECT_TRUE((*t)->log().Contains("Yok_Boyle_Sahne"));
  // A missing scene is reported by name but below error level, and the menu stays loaded.
  for (auto& l : (*t)->log().lines()) EXPECT_NE(l.level, cp::LogLevel::Error) << l.text;

  (*t)->RegisterScene("SerbestSurus", [](cp::Engine&) {});
  ASSERT_TRUE((*t)->ui().PressButton("B_SerbestSurus"));
  t->Step();
  EXPECT_EQ((*t)->sceneName(), "SerbestSurus");
}

TEST_F(MenuTest, PanelMovesKeepZAndTheCanvasFollows) {
  auto t = Menu();
  struct Adim {
    const char* dugme;
    float x, y;
  };
  // Rows come in pairs, open then back, so each panel is entered from home; the order matters.
  const Adim adimlar[] = {{"B_Ayarlar", 2015.f, 0.f},       {"B_Ayarlar_geri", 0.f, 0.f},
                          {"B_Yedek", 2015.f, -1170.f},     {"B_Yedek_geri", 0.f, 0.f},
                          {"B_Liderlik", 0.f, -1170.f},     {"B_Liderlik_geri", 0.f, 0.f}};
  for (const Adim& a : adimlar) {
    SCOPED_TRACE(a.dugme);
    ASSERT_TRUE((*t)->ui().PressButton(a.dugme));
    t->Step();
    EXPECT_EQ(Kamera(*t), cp::Vec3(a.x, a.y, -10.f));
    // For B_Yedek the camera goes to (2015, -1170) and the root to (-2015, 1170).
    EXPECT_EQ((*t)->Find("Paneller")->GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(-a.x, -a.y));
  }
  auto* menu = (*t)->Find("MenuKamera")->GetComponent<Menu_sistematik>();
  // Each call must leave the other axis alone: x is still -300 after y is set, and z keeps its
  // -10.
  menu->KameraKonum_X(-300.f);
  menu->KameraKonum_Y(450.f);
  EXPECT_EQ(Kamera(*t), cp::Vec3(-300.f, 450.f, -10.f));
}

// The back key goes back from every panel to the home panel, and there asks before it
// quits: "stay" (or the back key again) keeps the game, "quit" quits.
TEST_F(MenuTest, BackKeyGoesHomeThenAsksBeforeQuitting) {
  for (const char* dugme : {"", "B_Ayarlar", "B_Yedek", "B_Liderlik"}) {
    SCOPED_TRACE(dugme);
    auto t = Menu();
    // One back press is a frame with the key down and then one with it up, so the next call counts
    // as a new press.
    auto geri = [&] {
      (*t)->input().SetKey(cp::Key::Escape, true);
      t->Step();
      (*t)->input().SetKey(cp::Key::Escape, false);
      t->Step();
    };
    if (*dugme) {
      ASSERT_TRUE((*t)->ui().PressButton(dugme));
      t->Step();
      geri();
      EXPECT_FALSE((*t)->Find("arayuz_cikis")) << "a panel's back goes home, it does not ask";
    }
    t->Step();
    geri();
    EXPECT_FALSE((*t)->app().quitRequested());
    ASSERT_TRUE((*t)->Find("arayuz_cikis"));
    // The question toggles: the first back opens it, this one closes it, and the third opens it
    // again for the quit button.
    geri();
    EXPECT_FALSE((*t)->Find("arayuz_cikis")) << "the back key on the question stays";
    EXPECT_FALSE((*t)->app().quitRequested());
    geri();
    ASSERT_TRUE((*t)->ui().PressButton("B_Cikis_evet"));
    EXPECT_TRUE((*t)->app().quitRequested());
  }
}

}  // namespace
