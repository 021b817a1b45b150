// The game's flow end to end, headless, from a fresh store: boot, menu, a mission, level 1
// driven by an input script, back to the menu with new totals, and a language change that reloads the boot scene.
#include <gtest/gtest.h>

#include "levels/BolumKatalogu.h"

#include <cmath>
#include <cstdio>

#include "sim/InputScript.h"
#include "boot/Dil.h"
#include "menus/Gorevkutusu.h"
#include "persistence/DriveSave.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

class AkisTest : public ::testing::Test {
 protected:
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

std::string DugmeYazisi(cp::Engine& e, const std::string& dugme) {
  cp::SceneObject* o = e.Find(dugme);
  cp::SceneObject* y = o ? o->FindChild("Yazi") : nullptr;
  auto* l = y ? y->GetComponent<cp::LabelBase>() : nullptr;
  return l ? l->text : "";
}

// Runs until the menu has loaded and started.
bool MenuyeVar(cptest::TestEngine& t) {
  if (!cptest::StepUntil(t, [&] { return t->sceneName() == "Menu"; })) return false;
  t.Step();
  return true;
}

// The start asks for a scene by name before there is an engine to register them with:
// the names it knows are the ones registered, no more, no fewer.
TEST(Sahneler, TheNamesKnownBeforeAnEngineAreTheScenesRegistered) {
  cptest::TestEngine t;
  sahneler::HepsiniKaydet(t.engine());
  for (const char* ad : {"Yukleyici", "Menu", "Oyun_Park", "SerbestSurus", "SahneYok", "", "menu", "Oyun_Park "}) {
    EXPECT_EQ(sahneler::Var(ad), t->HasScene(ad)) << '"' << ad << '"';
  }
  EXPECT_TRUE(sahneler::Var(sahneler::kYukleyici));
  EXPECT_FALSE(sahneler::Var("SahneYok"));
}

TEST_F(AkisTest, FromFirstFrameToAMissionAndBackThenEnglish) {
  cptest::TestEngine t(1.0 / 60, 7, cptest::TestSettings());
  t->app().SetSystemLanguage("turkish");
  sahneler::HepsiniKaydet(t.engine());

  ASSERT_TRUE(t->LoadSceneNow("Yukleyici"));
  ASSERT_TRUE(MenuyeVar(t));
  EXPECT_EQ(Myprefs::GetString(kayit::kDil), "turkce");
  EXPECT_EQ(DugmeYazisi(t.engine(), "B_Ayarlar"), "Ayarlar");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_toplamyildiz"), "0");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_kupa"), "0");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_baslik"), "Görev 1: Karakol Otoparkı");
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarMuzik), 1);
  cp::SceneObject* muzik = t->FindWithTag("Muzik");
  ASSERT_NE(muzik, nullptr);
  EXPECT_TRUE(muzik->GetComponent<cp::AudioSource>()->isPlaying());
  std::size_t menuNesneleri = t->Objects().size();

  // Mission 2 is locked on a fresh install; mission 1 is open.
  ASSERT_TRUE(t->ui().PressButton("Gorev_2"));
  t.Step();
  EXPECT_EQ(t->sceneName(), "Menu");
  ASSERT_TRUE(t->ui().PressButton("Gorev_1"));
  t.Step();
  EXPECT_EQ(t->sceneName(), "Oyun_Park");
  EXPECT_EQ(Gorevkutusu::Oynanangorev, 1);
  t.Frames(3);
  EXPECT_EQ(t->FindWithTag("Muzik"), muzik);  // the music goes on in the level scene
  // Mission 1's level panel is up: its boxes wrote their first record entries.
  EXPECT_NE(t->Find("B_G1_B1"), nullptr);
  EXPECT_EQ(t->Find("B_G2_B1"), nullptr);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 1)), 0);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 2)), 4);

  // Level 1 is driven by the same script the level tests use, shifted to start now.
  cp::InputScript betik = cp::LoadInputScript(std::string(CP_TEST_FIXTURES) + "/surus/g1b1.txt");
  for (auto& e : betik.events) e.time += t->time();
  cp::InputScriptPlayer oyuncu(std::move(betik));
  for (int i = 0; i < 60 * 30 && Myprefs::GetInt(kayit::BolumDurumu(1, 1)) != 3; ++i) {
    oyuncu.BeforeFrame(t.engine(), t.dt());
    t.Step();
  }
  EXPECT_TRUE(oyuncu.missedPresses().empty());
  ASSERT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 1)), 3);
  const float sure = Myprefs::GetFloat(kayit::EnIyiSure(1, 1));
  const int r = cp::RoundHalfEven(sure);
  const int kupa = 3 * 1 + 50 + 50 + 1500 / r;  // first win without a collision
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 2)), 0);  // the next level opened
  t->input().Reset();
  // From the result panel back to the level panel, then its way back to the menu.
  ASSERT_TRUE(t->ui().PressButton("B_bolumler"));
  ASSERT_TRUE(cptest::StepUntil(t, [&] { return t->Find("B_anamenu_hazirlik") != nullptr; }, 600));
  t.Step();
  ASSERT_TRUE(t->ui().PressButton("B_anamenu_hazirlik"));  // the level panel's way back
  ASSERT_TRUE(cptest::StepUntil(t, [&] { return t->sceneName() == "Menu"; }, 600));
  t.Step();
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_toplamyildiz"), "3");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_kupa"), std::to_string(kupa));
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_mevcutyildiz"),
            "3/" + std::to_string(BolumKatalogu::Ortak(t.engine()).MaxYildiz(1)));
  char beklenen[16];
  std::snprintf(beklenen, sizeof beklenen, "%02d:%02d", static_cast<int>(sure / 60), static_cast<int>(std::fmod(sure, 60.f)));
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_sure"), beklenen);
  EXPECT_EQ(t->Objects().size(), menuNesneleri);

  // Settings: English. The boot scene runs again and the menu comes back in English.
  ASSERT_TRUE(t->ui().PressButton("B_Ayarlar"));
  t.Step();
  t->Find("Ayar_dil")->GetComponent<cp::Dropdown>()->SetValue(1);
  t.Step();
  EXPECT_EQ(t->sceneName(), "Yukleyici");
  EXPECT_EQ(Myprefs::GetString(kayit::kDil), "english");
  ASSERT_TRUE(MenuyeVar(t));
  EXPECT_EQ(DugmeYazisi(t.engine(), "B_Ayarlar"), "Settings");
  EXPECT_EQ(DugmeYazisi(t.engine(), "B_Yedek"), "Cloud Backup");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_baslik"), "Mission 1: Station Car Park");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_kupa"), std::to_string(kupa));
  ASSERT_TRUE(t->ui().PressButton("B_Ayarlar"));  // a hidden panel's widgets are out of reach
  t.Step();
  EXPECT_EQ(t->Find("Ayar_dil")->GetComponent<cp::Dropdown>()->value(), 1);
  EXPECT_EQ(t->Find("Ayar_kalite")->GetComponent<cp::Dropdown>()->captionText->text, "High");
  EXPECT_EQ(t->FindWithTag("Muzik"), muzik);
  EXPECT_EQ(t->Objects().size(), menuNesneleri);

  // Quality: low. Stored as 1 and applied by the boot scene.
  t->Find("Ayar_kalite")->GetComponent<cp::Dropdown>()->SetValue(2);
  t.Step();
  EXPECT_EQ(t->sceneName(), "Yukleyici");
  ASSERT_TRUE(MenuyeVar(t));
  EXPECT_EQ(t->app().qualityLevel(), 1);
  ASSERT_TRUE(t->ui().PressButton("B_Ayarlar"));
  t.Step();
  EXPECT_EQ(t->Find("Ayar_kalite")->GetComponent<cp::Dropdown>()->captionText->text, "Low");
  EXPECT_EQ(platform_.services().authenticateCalls, 3);  // every boot pass asks for sign-in
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarKalite), 1);
  EXPECT_EQ(t->Objects().size(), menuNesneleri);
  for (auto& l : t->log().lines()) EXPECT_NE(l.level, cp::LogLevel::Error) << l.text;
}

TEST_F(AkisTest, TheBootScreenShowsTheNameAndBarFirstThenTheShowroomComesUp) {
  cptest::TestEngine t(1.0 / 60, 7, cptest::TestSettings());
  sahneler::HepsiniKaydet(t.engine());
  ASSERT_TRUE(t->LoadSceneNow("Yukleyici"));
  cp::SceneObject* perde = t->Find("Acilis_perdesi");
  ASSERT_NE(perde, nullptr);
  auto alfa = [&] { return perde->GetComponent<cp::Image>()->color.a; };
  // What is active can be found: the showroom's set and car while they are shown.
  auto gosterilen = [&] { return t->Find("vitrin") != nullptr && t->Find("vitrin_arabasi") != nullptr; };
  ASSERT_FALSE(gosterilen());
  // The first frame: no 3-D to draw, the name and the bar on the night colour.
  t.Step();
  EXPECT_FALSE(gosterilen());
  EXPECT_TRUE(t->FindComponents<cp::Environment>().empty());
  EXPECT_EQ(alfa(), 255);
  EXPECT_NE(t->Find("Yukleme_cubugu"), nullptr);
  // From the second, the showroom under a cover that thins out over a third of a second.
  t.Step();
  EXPECT_TRUE(gosterilen());
  int onceki = alfa();
  for (int i = 0; i < 10; ++i) {
    t.Step();
    EXPECT_LT(alfa(), onceki);
    onceki = alfa();
  }
  EXPECT_GT(onceki, 0);
  for (int i = 0; i < 15; ++i) t.Step();
  EXPECT_FALSE(perde->activeInHierarchy());
  EXPECT_TRUE(gosterilen());
}

TEST_F(AkisTest, FreeDriveAndBack) {
  cptest::TestEngine t(1.0 / 60, 7, cptest::TestSettings());
  sahneler::HepsiniKaydet(t.engine());
  ASSERT_TRUE(t->LoadSceneNow("Yukleyici"));
  ASSERT_TRUE(MenuyeVar(t));
  ASSERT_TRUE(t->ui().PressButton("B_SerbestSurus"));
  t.Step();
  EXPECT_EQ(t->sceneName(), "SerbestSurus");
  const float basla = t->FindWithTag("oyuncu")->transform().position().z;
  t->input().SetDeviceAxis("Gaz", 1.f);
  t.Frames(120);
  EXPECT_GT(t->FindWithTag("oyuncu")->transform().position().z, basla + 2.f);  // it drives
  t->input().Reset();
  ASSERT_TRUE(t->ui().PressButton("b_geri"));  // the free drive's way back
  t.Step();
  t.Step();
  EXPECT_EQ(t->sceneName(), "Menu");
  EXPECT_EQ(t->FindAllWithTag("Muzik").size(), 1u);
}

}  // namespace

// A restore from the cloud shows on the home panel at once: the totals, and a mission
// tile that the restored stars open.
TEST_F(AkisTest, RestoredRecordShowsOnTheHomePanelAtOnce) {
  cptest::TestEngine t(1.0 / 60, 7, cptest::TestSettings());
  t->app().SetSystemLanguage("english");
  sahneler::HepsiniKaydet(t.engine());
  platform_.services().signedIn = true;
  // Every level of mission 1 won with three stars: enough to open mission 2.
  const BolumKatalogu& katalog = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  const int n1 = katalog.BolumSayisi(1);
  std::string yedek = "1234";
  for (int b = 1; b <= n1; ++b) {
    yedek += ":1_" + std::to_string(b) + "_3_" + std::to_string(20 + b);
    if (b == 2) yedek += ":1_3_0_500";  // the text's fixed segment
  }
  yedek += ":2_1_0_0:2_2_4_0";
  ASSERT_GE(3 * n1, katalog.GerekenYildiz(2));
  platform_.services().savedGames["tarnveliksave"].data.assign(yedek.begin(), yedek.end());

  ASSERT_TRUE(t->LoadSceneNow("Yukleyici"));
  ASSERT_TRUE(MenuyeVar(t));
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_kupa"), "0");
  std::vector<Gorevkutusu*> kutular = t->FindComponents<Gorevkutusu>();
  ASSERT_EQ(kutular.size(), 2u);
  Gorevkutusu* gorev2 = kutular[0]->GorevNo == 2 ? kutular[0] : kutular[1];
  EXPECT_TRUE(gorev2->kilitli());

  std::vector<DriveSave*> yedekler = t->FindComponents<DriveSave>();
  ASSERT_EQ(yedekler.size(), 1u);
  yedekler[0]->YedektenYukle();
  t.Frames(4);
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_kupa"), "1234");
  EXPECT_EQ(cptest::LabelText(t.engine(), "T_toplamyildiz"), std::to_string(3 * n1));
  EXPECT_FALSE(gorev2->kilitli());
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(2, 1)), 0);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(2, 2)), 4);
}
