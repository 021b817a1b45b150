// Level navigation: the replay hand-off across a reload, next level in the same visit,
// back to the level selection and to the main menu.
#include <gtest/gtest.h>

#include "levels/Hasaralgilayici.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/audio.h"
#include "support/park_sahnesi.h"
#include "vehicle/Arac_kontrol_parket.h"

namespace {

using Bilgi = Sistem_ParkEt::YenidenOynaBilgisi;

TEST(YenidenOynaKaydi, FormsWrittenAndRead) {
  EXPECT_EQ(Sistem_ParkEt::YenidenOynaMetni(1, 4, true), "g:1:b:4:sb:true");
  EXPECT_EQ(Sistem_ParkEt::YenidenOynaMetni(2, 7, false), "g:2:b:7:sb:false");
  struct Case {
    const char* text;
    bool ok;
    int g, b;
    bool sb;
  } cases[] = {
      {"g:1:b:4:sb:true", true, 1, 4, true},
      {"g:2:b:7:sb:false", true, 2, 7, false},
      {"g:2:b:7:sb:TRUE", true, 2, 7, false},  // case-sensitive flag
      {"g::1::b:4:sb:true", true, 1, 4, true},  // empty pieces dropped
      {"g:1:b:12:sb:yes", true, 1, 12, false},
      {"g:1:b:4:sb", false, 0, 0, false},  // five pieces
      {"g:1:b:4:sb:true:x", false, 0, 0, false},
      {"g:x:b:4:sb:true", false, 0, 0, false},
      {"g:1:b:4.5:sb:true", false, 0, 0, false},
      {"g:1:b::sb:true", false, 0, 0, false},
      {"hello world", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto r = Sistem_ParkEt::YenidenOynaCoz(c.text);
    ASSERT_EQ(r.has_value(), c.ok) << c.text;
    if (!r) continue;
    EXPECT_EQ(r->gorev, c.g) << c.text;
    EXPECT_EQ(r->bolum, c.b) << c.text;
    EXPECT_EQ(r->sonraki, c.sb) << c.text;
  }
}

TEST(YenidenOyna, ReloadStartsTheSameLevel02SecondsAfterTheLoad) {
  cptest::ParkSahnesi s;
  Myprefs::SetInt(kayit::BolumDurumu(1, 2), 0);
  s.k().GorevKutusuDinleyici(1, 2, true);
  s.Run(5);
  s.drive().ses_bekleme->Play();
  s.element(9)->GetComponent<cp::Button>()->SetInteractable(true);
  const auto eski = s.k().sceneObject().serial();
  s.engine().ui().PressButton("B_duraklat");
  s.engine().ui().PressButton("B_tekrar_duraklat");
  EXPECT_TRUE(s.obj("arayuz_yukleniyor").activeSelf());
  EXPECT_FALSE(s.drive().ses_bekleme->isPlaying());
  EXPECT_EQ(Myprefs::GetString(kayit::kParkYenidenOyna), "g:1:b:2:sb:true");
  EXPECT_FALSE(s.element(9)->GetComponent<cp::Button>()->interactable);
  s.Step();  // the reload happens at the end of this frame
  ASSERT_NE(s.k().sceneObject().serial(), eski);  // a new visit
  const double loaded = s.engine().time();
  EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf());
  s.Step();  // start hooks: the replay check shows the overlay and waits
  EXPECT_TRUE(s.obj("arayuz_yukleniyor").activeSelf());
  EXPECT_FALSE(s.k().zamanisleyici);
  while (!s.k().zamanisleyici && s.engine().time() < loaded + 1) s.Step();
  EXPECT_NEAR(s.engine().time() - loaded, 0.2 + 1.0 / 60, 1.0 / 60 + 1e-6);
  EXPECT_EQ(s.k().GorevNo, 1);
  EXPECT_EQ(s.k().BolumNo, 2);
  EXPECT_TRUE(s.k().SonrakiBolumMevcut);
  EXPECT_FALSE(s.obj("arayuz_yukleniyor").activeSelf());
  EXPECT_TRUE(s.engine().Find("gorev1_bolum2"));
  EXPECT_EQ(Myprefs::GetString(kayit::kParkYenidenOyna), "0");
  EXPECT_TRUE(s.detector().dokunulmaz);  // a new visit: the start protection is back
}

TEST(YenidenOynamaKontrolu, NothingPendingStartsNothing) {
  for (const char* v : {"", "0", "g:1", "abc"}) {
    cptest::ParkSahnesi s;
    // A new visit of the scene finds the value.
    Myprefs::SetString(kayit::kParkYenidenOyna, v);
    s.engine().LoadScene("Oyun_Park");
    s.Run(1);
    EXPECT_FALSE(s.k().zamanisleyici) << v;
    EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf()) << v;
    EXPECT_FALSE(s.obj("arayuz_yukleniyor").activeSelf()) << v;
    EXPECT_EQ(Myprefs::GetString(kayit::kParkYenidenOyna), v) << v;
  }
}

TEST(YenidenOynamaKontrolu, MalformedOrUnknownHandOffIsDroppedAndTheSelectionStays) {
  struct Case {
    const char* text;
    const char* logged;
  } cases[] = {
      {"g:x:b:2:sb:true", "damaged replay hand-off"},
      {"g:1:b:2:sb", "damaged replay hand-off"},
      {"garbage text", "damaged replay hand-off"},
      {"g:1\x1b]0;owned\x07\x1b[2J:b:2:sb:true", "damaged replay hand-off"},  // escapes for the terminal
      {"g:2:b:99:sb:false", "no level object"},  // well formed, but the scene has no level 99
      {"g:3:b:1:sb:false", "no level object"},  // no mission 3
  };
  for (const Case& c : cases) {
    cptest::ParkSahnesi s;
    Myprefs::SetString(kayit::kParkYenidenOyna, c.text);
    s.engine().LoadScene("Oyun_Park");
    s.Run(1);
    EXPECT_TRUE(s.engine().log().Contains(c.logged)) << c.text;
    EXPECT_FALSE(s.engine().log().Contains("\x1b")) << "an escape reached the log";
    EXPECT_FALSE(s.k().zamanisleyici) << c.text;
    EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf()) << c.text;
    EXPECT_FALSE(s.obj("arayuz_yukleniyor").activeSelf()) << c.text;
    EXPECT_EQ(Myprefs::GetString(kayit::kParkYenidenOyna), "0") << c.text;
    // The level boxes still start levels.
    s.TapLevel(1, 1);
    EXPECT_TRUE(s.k().zamanisleyici) << c.text;
  }
}

TEST(YenidenOynamaKontrolu, PendingValueStartsMission2Level3) {
  cptest::ParkSahnesi s(2);
  Myprefs::SetString(kayit::kParkYenidenOyna, "g:2:b:3:sb:TRUE");
  s.engine().LoadScene("Oyun_Park");
  s.Run(0.5);
  EXPECT_EQ(s.k().GorevNo, 2);
  EXPECT_EQ(s.k().BolumNo, 3);
  EXPECT_FALSE(s.k().SonrakiBolumMevcut);
  EXPECT_TRUE(s.engine().Find("gorev2_bolum3"));
}

TEST(SonrakiBolum, NextLevelInTheSameVisit) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  s.Run(4);
  s.PutCarInBay();
  s.Run(2.1);
  ASSERT_TRUE(s.element(5)->activeSelf());  // no-damage marker of the first win
  ASSERT_TRUE(s.element(9)->GetComponent<cp::Button>()->interactable);
  for (auto* y : s.k().yildizlar) ASSERT_NE(y->GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(0.f, -1320.f));
  s.engine().ui().PressButton("B_sonraki");
  EXPECT_TRUE(s.engine().log().Contains("1"));
  EXPECT_EQ(s.k().BolumNo, 2);
  EXPECT_TRUE(s.k().SonrakiBolumMevcut);  // read from B_G1_B2
  EXPECT_FALSE(s.engine().Find("gorev1_bolum1"));
  EXPECT_TRUE(s.engine().Find("gorev1_bolum2"));
  // The next level's pieces, built as it is shown: its own bay is the one watched.
  ASSERT_TRUE(s.k().parkpoint);
  EXPECT_EQ(s.k().parkpoint->sceneObject().parent(), s.k().gorev1[2]);
  EXPECT_FALSE(s.obj("arayuz_hazirlik").activeSelf());  // hidden again by the start
  EXPECT_FALSE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_EQ(s.k().hasarsayaci, 0);
  EXPECT_FLOAT_EQ(s.k().CarpmaHakki, 3.f);
  EXPECT_FLOAT_EQ(s.k().Slider_Hp->value(), 1.f);
  EXPECT_FALSE(s.element(9)->GetComponent<cp::Button>()->interactable);
  for (auto* y : s.k().yildizlar) EXPECT_EQ(y->GetComponent<cp::UIRect>()->anchoredPosition, cp::Vec2(0.f, -1320.f));
  // The next result panel shows nothing of this one.
  EXPECT_FALSE(s.element(5)->activeSelf());
  EXPECT_FALSE(s.element(6)->activeSelf());
}

TEST(SonrakiBolum, LastLevelOnlyStopsTheIdleSound) {
  cptest::ParkSahnesi s;
  Myprefs::SetInt(kayit::BolumDurumu(1, 4), 0);
  s.k().GorevKutusuDinleyici(1, 4, false);
  s.Run(4);
  s.drive().ses_bekleme->Play();
  s.k().SonrakiBolum();
  EXPECT_FALSE(s.drive().ses_bekleme->isPlaying());
  EXPECT_EQ(s.k().BolumNo, 4);
  EXPECT_FALSE(s.obj("arayuz_hazirlik").activeSelf());
  EXPECT_FALSE(s.engine().log().Contains("the next level's box"));
}

TEST(SonrakiBolum, MissingNextBoxLeavesTheLevelSelectionShown) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  s.Run(4);
  s.PutCarInBay();
  s.Run(2.1);
  s.obj("B_G1_B2").SetName("kutu_yok");
  s.engine().ui().PressButton("B_sonraki");
  EXPECT_TRUE(s.engine().log().Contains("the next level's box \"B_G1_B2\" is not in the scene"));
  EXPECT_EQ(s.k().BolumNo, 1);
  EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf());
  EXPECT_FALSE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_FALSE(s.engine().Find("gorev1_bolum1"));
}

TEST(MenuyeDon, ReloadsTheLevelSceneWithoutAHandOff) {
  cptest::ParkSahnesi s(2);
  s.TapLevel(2, 1);
  s.Run(3);
  s.drive().ses_bekleme->Play();
  s.engine().ui().PressButton("B_duraklat");
  s.engine().ui().PressButton("B_bolumler_duraklat");
  EXPECT_TRUE(s.obj("arayuz_yukleniyor").activeSelf());
  EXPECT_FALSE(s.drive().ses_bekleme->isPlaying());
  s.Run(0.5);
  EXPECT_FALSE(s.k().zamanisleyici);
  EXPECT_TRUE(s.obj("arayuz_hazirlik").activeSelf());
  EXPECT_TRUE(s.engine().Find("gorev2_paneli"));  // the same mission's panel
  EXPECT_FALSE(s.engine().Find("gorev1_paneli"));
  EXPECT_EQ(Myprefs::GetString(kayit::kParkYenidenOyna), "");
}

// Fails mission 1, level 1 (level 2 open, so the next-level button works) and bumps once
// more with nothing left: a second failure routine is waiting when the player leaves.
void FailWithAnExtraBump(cptest::ParkSahnesi& s) {
  Myprefs::SetInt(kayit::BolumDurumu(1, 2), 0);
  s.TapLevel(1, 1);
  s.Run(4);
  s.k().CarpmaHakki = 0;
  s.k().HasarAlindi();
  s.Run(2.05);
  ASSERT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
  s.k().HasarAlindi();
}

TEST(EskiDeneme, FailureOfTheLevelBeforeDoesNotRecordTheNextLevel) {
  cptest::ParkSahnesi s;
  FailWithAnExtraBump(s);
  s.Run(0.5);
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  const int yildiz = Myprefs::GetInt(kayit::GorevYildiz(1));
  const int sonraki = Myprefs::GetInt(kayit::BolumDurumu(1, 3));
  ASSERT_TRUE(s.engine().ui().PressButton("B_sonraki"));
  s.Run(3);  // the waiting failure routine's time has come and gone
  EXPECT_EQ(s.k().BolumNo, 2);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 2)), 0);
  EXPECT_EQ(Myprefs::GetFloat(kayit::EnIyiSure(1, 2)), 0.f);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 3)), sonraki);
  EXPECT_EQ(Myprefs::GetInt(kayit::GorevYildiz(1)), yildiz);
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa);
  EXPECT_FALSE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_TRUE(s.k().parkkontrol);
  EXPECT_TRUE(s.drive().kontroller);  // the old routine took the controls; the new level has them
}

TEST(EskiDeneme, LeavingInTheFrameTheFailureRoutineResumesEndsIt) {
  for (const char* cikis : {"B_tekrar", "B_bolumler", "B_anamenu"}) {
    cptest::ParkSahnesi s;
    s.engine().app().SetPlatform("Android");
    FailWithAnExtraBump(s);
    const OyunAyarlari st = cptest::TestSettings();
    ASSERT_EQ(s.services().EventCount(st.gpgs.event_baarsz_park), 1) << cikis;
    // The press lands in the frame whose time reaches the waiting routine's 2 s.
    const double resume = s.engine().time() + 2.0;
    while (s.engine().time() + 1.0 / 60 < resume - 1e-9) s.Step();
    ASSERT_TRUE(s.engine().ui().PressButton(cikis)) << cikis;
    s.Step();
    s.Run(0.5);
    EXPECT_EQ(s.services().EventCount(st.gpgs.event_baarsz_park), 1) << cikis;
    EXPECT_EQ(s.services().EventCount(st.gpgs.event_oynanan_blm), 1) << cikis;
  }
}

TEST(EskiDeneme, PanelAfterANextShowsOnlyItsOwnAttempt) {
  cptest::ParkSahnesi s;
  s.TapLevel(1, 1);
  s.Run(4);
  s.PutCarInBay();
  s.Run(2.1);  // the win's panel: banner grown, stars on their way in
  ASSERT_TRUE(s.k().animasyonlar[1]->isPlaying());
  ASSERT_TRUE(s.element(6)->activeSelf());
  ASSERT_TRUE(s.engine().ui().PressButton("B_sonraki"));
  s.Run(4);
  s.k().CarpmaHakki = 0;
  s.k().HasarAlindi();
  s.Run(2.05);  // the failure panel of level 2
  ASSERT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_EQ(s.obj("basari_afisi").transform().localScale().x, 0.f);
  for (auto* y : s.k().yildizlar) EXPECT_EQ(y->GetComponent<cp::UIRect>()->anchoredPosition.y, -1320.f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.element(i)->GetComponent<cp::LabelBase>()->text, "") << i;
  for (int i = 4; i <= 8; ++i) EXPECT_FALSE(s.element(i)->activeSelf()) << i;
}

TEST(AnaMenuyeDon, LoadsTheMenu) {
  cptest::ParkSahnesi s;
  s.engine().ui().PressButton("B_anamenu_hazirlik");
  s.Step();
  EXPECT_EQ(s.engine().sceneName(), "Menu");
}

}  // namespace
