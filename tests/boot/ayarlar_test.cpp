// The settings screen and the music object.
#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "boot/Menu_ayarlar.h"
#include "boot/Muzik.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

// Gives Dil the Turkish texts straight from the asset file. The stored language plays no part in
// this, so the rows below that store "english" still expect captions such as "Yüksek" and "Orta".
void TurkceYukle() { Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_turkce.xml").text); }

// A settings screen with its widgets bound as the menu binds them, a music object,
// and a boot scene that only counts its loads.
struct AyarSahnesi {
  // These pointers are set when the Ayarlar scene is built. Once a test has moved on to Yukleyici
  // it reads only the load counter from here. The scene and widget callbacks hold the address of
  // this struct, so it must not be copied or moved, and it must outlive the frames that can call
  // them.
  Menu_ayarlar* ayar = nullptr;
  cp::Dropdown *dil = nullptr, *kalite = nullptr;
  cp::Toggle *klavuz = nullptr, *muzik = nullptr, *ses = nullptr;
  cp::AudioSource* kaynak = nullptr;
  int yukleyiciYuklemeleri = 0;
  // Counted before the real handler is called, so a notification that the handler ignores is
  // counted as well.
  int dilCagrilari = 0, kaliteCagrilari = 0;

  // Yukleyici is registered first, so that a reload asked for by a handler has a scene to go to.
  // The scene lambda copies the constructor's arguments, because the engine keeps it after the
  // constructor returns.
  AyarSahnesi(cp::Engine& e, bool togglelarAcik, int kaliteSecimi = 0, bool muzikCaliyor = false) {
    e.RegisterScene("Yukleyici", [this](cp::Engine&) { ++yukleyiciYuklemeleri; });
    e.RegisterScene("Ayarlar", [=, this](cp::Engine& en) {
      cp::SceneObject& m = en.CreateObject("Muzik");
      m.SetTag("Muzik");
      kaynak = &m.AddComponent<cp::AudioSource>();
      // A long, looping clip cannot run out during a test, so when isPlaying() turns false
      // something stopped it.
      kaynak->clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"muzik", 60.0});
      kaynak->loop = true;
      m.AddComponent<Muzik>();

      cp::SceneObject& o = en.CreateObject("Ayarlar");
      auto dd = [&](const char* ad, int n) {
        cp::SceneObject& d = en.CreateObject(ad, &o);
        auto& dr = d.AddComponent<cp::Dropdown>();
        dr.options.resize(static_cast<std::size_t>(n));
        dr.captionText = &d.AddComponent<cp::RichText>();
        // "sahne" is a marker: a caption that still reads so was not rewritten by the settings
        // screen.
        dr.captionText->text = "sahne";
        return &dr;
      };
      dil = dd("dil", 2);
      kalite = dd("kalite", 3);
      kalite->SetValueWithoutNotify(kaliteSecimi);
      // Put back after the value is set, so the marker stands whatever the setter did to the
      // caption.
      kalite->captionText->text = "sahne";
      auto tg = [&](const char* ad) {
        auto& t = en.CreateObject(ad, &o).AddComponent<cp::Toggle>();
        // Set without notifying, so the scene's own state stores nothing in the prefs.
        t.SetIsOnWithoutNotify(togglelarAcik);
        return &t;
      };
      klavuz = tg("klavuz");
      muzik = tg("muzik");
      ses = tg("ses");
      // The component is added before its widgets are assigned. This works because the screen is
      // filled on the first frame, after this lambda has finished.
      ayar = &o.AddComponent<Menu_ayarlar>();
      ayar->ayarla_dil = dil;
      ayar->ayarla_kalite = kalite;
      ayar->ayarla_klavuz = klavuz;
      ayar->ayarla_muzik = muzik;
      ayar->ayarla_ses = ses;
      Menu_ayarlar* a = ayar;
      dil->onValueChanged.push_back([a, this](int) {
        ++dilCagrilari;
        a->Ayaryap_dil();
      });
      kalite->onValueChanged.push_back([a, this](int) {
        ++kaliteCagrilari;
        a->Ayaryap_kalite();
      });
      klavuz->onValueChanged.push_back([a](bool) { a->Ayaryap_klavuz(); });
      muzik->onValueChanged.push_back([a](bool) { a->Ayaryap_muzik(); });
      ses->onValueChanged.push_back([a](bool) { a->Ayaryap_ses(); });
    });
    e.LoadSceneNow("Ayarlar");
    // LoadSceneNow has already built the scene, so kaynak is set here. No frame has run yet, so
    // the music is playing before the screen is filled.
    if (muzikCaliyor) kaynak->Play();
  }
};

class AyarlarTest : public ::testing::Test {
 protected:
  // The fixture's members are constructed before SetUp runs, so the texts are loaded while
  // statics_ is already in place.
  void SetUp() override { TurkceYukle(); }
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

TEST_F(AyarlarTest, FillsTheScreenFromTheStoredSettings) {
  struct Case {
    const char* ad;
    // Absent and 0 are different cases: absent settings end up stored as 1, while a stored 0
    // switches the toggle off.
    int nvg, muzik, ses;  // stored; -1 absent
    const char* dil;
    int kalite;           // stored; -1 absent
    bool togglelarAcik;   // scene state
    bool muzikCaliyor;    // before the screen fills
    // expected
    bool klavuzT, muzikT, sesT, caliyor;
    int nvgS, muzikS, sesS;
    int dilSecimi, kaliteSecimi;
    const char* baslik;
  };
  // Stored quality maps to option 3 - value: 3 gives option 0, 2 gives 1 and 1 gives 2. A stored 1
  // leaves a toggle as the scene has it: the last row stores 1 for all three over toggles that are
  // off, and expects them still off with the music playing. A stored value other than 1 switches
  // the toggle off, so 2, 5 and 9 all end as 0.
  const Case cases[] = {
      {"fresh install", -1, -1, -1, "turkce", 3, false, false, true, true, false, true, 1, 1, 1, 0, 0, "Yüksek"},
      {"all on, scene on", 1, 1, 1, "english", 2, true, false, true, true, true, true, 1, 1, 1, 1, 1, "Orta"},
      {"all off, scene on", 0, 0, 0, "turkce", 1, true, true, false, false, false, false, 0, 0, 0, 0, 2, "Düşük"},
      // Switching a toggle off from code runs its handler, which stores the 0 it shows.
      {"other values count as off", 2, 5, 9, "english", 3, true, true, false, false, false, false, 0, 0, 0, 1, 0,
       "Yüksek"},
      {"quality outside 1..3 leaves the dropdown", 1, 1, 1, "turkce", 7, false, false, false, false, false, true, 1,
       1, 1, 0, 1, "sahne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    // The prefs outlive each row's engine, so without this a row would inherit the values of the
    // one before.
    Myprefs::DeleteAll();
    if (c.nvg >= 0) Myprefs::SetInt(kayit::kAyarNvg, c.nvg);
    if (c.muzik >= 0) Myprefs::SetInt(kayit::kAyarMuzik, c.muzik);
    if (c.ses >= 0) Myprefs::SetInt(kayit::kAyarSes, c.ses);
    Myprefs::SetString(kayit::kDil, c.dil);
    if (c.kalite >= 0) Myprefs::SetInt(kayit::kAyarKalite, c.kalite);
    cptest::TestEngine t;
    AyarSahnesi s(t.engine(), c.togglelarAcik, /*kaliteSecimi=*/1, c.muzikCaliyor);
    // The first frame fills the screen. The second gives a scene load wrongly requested by the
    // fill the time to happen, so the zero count below means something.
    t.Step();
    t.Step();
    EXPECT_EQ(s.klavuz->isOn(), c.klavuzT);
    EXPECT_EQ(s.muzik->isOn(), c.muzikT);
    EXPECT_EQ(s.ses->isOn(), c.sesT);
    EXPECT_EQ(s.kaynak->isPlaying(), c.caliyor);
    EXPECT_EQ(Myprefs::GetInt(kayit::kAyarNvg), c.nvgS);
    EXPECT_EQ(Myprefs::GetInt(kayit::kAyarMuzik), c.muzikS);
    EXPECT_EQ(Myprefs::GetInt(kayit::kAyarSes), c.sesS);
    EXPECT_EQ(s.dil->value(), c.dilSecimi);
    EXPECT_EQ(s.kalite->value(), c.kaliteSecimi);
    EXPECT_EQ(s.kalite->captionText->text, c.baslik);
    ASSERT_EQ(s.kalite->options.size(), 3u);
    EXPECT_EQ(s.kalite->options[0].text, "Yüksek");
    EXPECT_EQ(s.kalite->options[1].text, "Orta");
    EXPECT_EQ(s.kalite->options[2].text, "Düşük");
    // Filling the screen sets both dropdowns but never reloads the boot scene.
    EXPECT_EQ(s.yukleyiciYuklemeleri, 0);
    EXPECT_EQ(t->sceneName(), "Ayarlar");
    EXPECT_FALSE(t->log().Contains("ayarlandı"));
    // The hold-off must have ended with the fill, or the player's later choices would be ignored.
    EXPECT_FALSE(s.ayar->ayarlaniyorMu());
  }
}

TEST_F(AyarlarTest, DropdownHandlersAreHeldOffOnlyWhileFilling) {
  Myprefs::SetString(kayit::kDil, "english");
  Myprefs::SetInt(kayit::kAyarKalite, 1);
  cptest::TestEngine t;
  // Both dropdowns start at option 0, while "english" means option 1 and quality 1 means option 2.
  // The fill therefore changes both, and each notifies its handler once.
  AyarSahnesi s(t.engine(), true);
  t.Step();
  EXPECT_EQ(s.dilCagrilari, 1);  // notified by the fill, and held off
  EXPECT_EQ(s.kaliteCagrilari, 1);
  t.Step();
  EXPECT_EQ(s.yukleyiciYuklemeleri, 0);
  EXPECT_EQ(Myprefs::GetString(kayit::kDil), "english");
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarKalite), 1);
}

TEST_F(AyarlarTest, LanguageAndQualityChoicesStoreAndReloadTheBootScene) {
  struct Case {
    bool dilMi;
    int secim;
    const char* dilSonra;
    int kaliteSonra;
  };
  // Quality choices follow the same mapping backwards: option 0 stores 3 and option 2 stores 1.
  // The language rows expect the quality to stay at 2. dilSonra is compared in the language rows
  // only.
  const Case cases[] = {{true, 1, "english", 2}, {true, 0, "turkce", 2}, {false, 0, "english", 3},
                        {false, 2, "english", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dilMi ? "language " : "quality ") + std::to_string(c.secim));
    // Stores the language that is not about to be chosen, so that the choice is a real change:
    // picking option 0 starts from "english", option 1 from "turkce". Quality 2 fills as option 1,
    // so options 0 and 2 are changes too.
    Myprefs::SetString(kayit::kDil, c.secim == 0 && c.dilMi ? "english" : "turkce");
    Myprefs::SetInt(kayit::kAyarKalite, 2);
    cptest::TestEngine t;
    AyarSahnesi s(t.engine(), true);
    t.Step();
    // Drops what the fill logged, so the single "ayarlandı" counted below belongs to the choice.
    t->log().Clear();
    if (c.dilMi)
      s.dil->SetValue(c.secim);
    else
      s.kalite->SetValue(c.secim);
    // The handler only requests the boot scene; this frame loads it.
    t.Step();
    EXPECT_EQ(s.yukleyiciYuklemeleri, 1);
    EXPECT_EQ(t->sceneName(), "Yukleyici");
    EXPECT_EQ(t->log().Count("ayarlandı"), 1u);
    EXPECT_EQ(Myprefs::GetInt(kayit::kAyarKalite), c.kaliteSonra);
    if (c.dilMi) {
      EXPECT_EQ(Myprefs::GetString(kayit::kDil), c.dilSonra);
    }
  }
}

TEST_F(AyarlarTest, UnknownOptionStoresNothingAndStillReloads) {
  Myprefs::SetString(kayit::kDil, "turkce");
  Myprefs::SetInt(kayit::kAyarKalite, 2);
  cptest::TestEngine t;
  AyarSahnesi s(t.engine(), true);
  t.Step();
  // With no options left and the value at 5, the choice matches no quality. The handler is called
  // directly, since the value was set without notifying.
  s.kalite->options.clear();
  s.kalite->SetValueWithoutNotify(5);
  s.ayar->Ayaryap_kalite();
  t.Step();
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarKalite), 2);
  EXPECT_FALSE(t->log().Contains("ayarlandı"));
  EXPECT_EQ(s.yukleyiciYuklemeleri, 1);
}

TEST_F(AyarlarTest, TogglesStoreAndMusicActsAtOnce) {
  Myprefs::SetInt(kayit::kAyarNvg, 1);
  Myprefs::SetInt(kayit::kAyarMuzik, 1);
  Myprefs::SetInt(kayit::kAyarSes, 1);
  cptest::TestEngine t;
  AyarSahnesi s(t.engine(), true);
  t.Step();
  ASSERT_TRUE(s.kaynak->isPlaying());
  EXPECT_EQ(s.kaynak->playCount(), 1);

  s.ayar->Ayaryap_muzik();  // on while playing: stored, the track goes on
  EXPECT_EQ(s.kaynak->playCount(), 1);
  // No frame runs between these toggles and their checks: the handler must store the value and
  // stop or start the track within the call. Switching on again is a new Play, hence a count of 2.
  s.muzik->SetIsOn(false);
  EXPECT_FALSE(s.kaynak->isPlaying());
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarMuzik), 0);
  s.muzik->SetIsOn(true);
  EXPECT_TRUE(s.kaynak->isPlaying());
  EXPECT_EQ(s.kaynak->playCount(), 2);
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarMuzik), 1);

  s.klavuz->SetIsOn(false);
  s.ses->SetIsOn(false);
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarNvg), 0);
  EXPECT_EQ(Myprefs::GetInt(kayit::kAyarSes), 0);
  // A frame for any requested load to take effect; unlike the dropdowns, toggles must not reload
  // the boot scene.
  t.Step();
  EXPECT_EQ(s.yukleyiciYuklemeleri, 0);
}

TEST_F(AyarlarTest, PrivacyPolicyOpensItsPage) {
  cptest::TestEngine t(1.0 / 60, 1, cptest::TestSettings());
  AyarSahnesi s(t.engine(), true);
  t.Step();
  s.ayar->GizlilikPolitikasi();
  ASSERT_EQ(t->app().openedUrls().size(), 1u);
  // Compared with the same settings the engine was given, so the test holds whatever the address
  // is.
  EXPECT_EQ(t->app().openedUrls()[0], cptest::TestSettings().privacyPolicyUrl);
}

// --- the music object across scene loads ---

class MuzikTest : public AyarlarTest {};

// Counts by component rather than by tag, so a leftover copy that had lost its tag would still be
// found.
int MuzikNesneleri(cp::Engine& e) {
  int n = 0;
  for (cp::SceneObject* o : e.Objects())
    if (o->GetComponent<Muzik>()) ++n;
  return n;
}

TEST_F(MuzikTest, OneMusicObjectForTheWholeRun) {
  Myprefs::SetString(kayit::kDil, "turkce");
  Myprefs::SetInt(kayit::kAyarKalite, 3);
  cptest::TestEngine t;
  sahneler::HepsiniKaydet(t.engine());
  // An empty scene brings no music object of its own, so one found there has survived the load.
  t->RegisterScene("Bos", [](cp::Engine&) {});
  t->LoadSceneNow("Menu");
  t.Frames(2);
  cp::SceneObject* ilk = t->FindWithTag("Muzik");
  ASSERT_NE(ilk, nullptr);
  auto* kaynak = ilk->GetComponent<cp::AudioSource>();
  ASSERT_TRUE(kaynak->isPlaying());
  // Taken after the first menu has settled, as the baseline that each later return to the menu
  // must match.
  std::size_t nesneler = t->Objects().size();

  for (int i = 0; i < 5; ++i) {
    TurkceYukle();
    // Even rounds go from menu to menu, odd ones through the empty scene. Over five rounds the
    // menu is loaded eight more times, and each time only the first object may remain.
    t->LoadScene(i % 2 ? "Bos" : "Menu");
    t.Frames(3);
    t->LoadScene("Menu");
    t.Frames(3);
    EXPECT_EQ(MuzikNesneleri(t.engine()), 1);
    EXPECT_EQ(t->FindAllWithTag("Muzik").size(), 1u);
    EXPECT_EQ(t->FindWithTag("Muzik"), ilk);  // the first stays; copies went
    EXPECT_EQ(t->Objects().size(), nesneler);  // nothing piles up across loads
  }
  EXPECT_TRUE(kaynak->isPlaying());
  EXPECT_EQ(kaynak->playCount(), 1);  // never restarted, never doubled
}

TEST_F(MuzikTest, MusicSwitchedOffStaysOffInLaterScenes) {
  Myprefs::SetString(kayit::kDil, "turkce");
  Myprefs::SetInt(kayit::kAyarKalite, 3);
  cptest::TestEngine t;
  sahneler::HepsiniKaydet(t.engine());
  t->RegisterScene("Bos", [](cp::Engine&) {});
  t->LoadSceneNow("Menu");
  t.Frames(2);
  ASSERT_TRUE(t->ui().PressButton("B_Ayarlar"));  // the settings panel shows its widgets
  // Lets the opened panel fill itself before the toggle is changed, so the fill cannot interfere
  // with the choice.
  t.Step();
  auto* muzikAnahtari = t->Find("Ayar_muzik")->GetComponent<cp::Toggle>();
  muzikAnahtari->SetIsOn(false);
  cp::SceneObject* nesne = t->FindWithTag("Muzik");
  t->LoadScene("Bos");
  t.Frames(5);
  ASSERT_EQ(t->FindWithTag("Muzik"), nesne);
  EXPECT_FALSE(nesne->GetComponent<cp::AudioSource>()->isPlaying());
  TurkceYukle();
  t->LoadScene("Menu");
  t.Frames(3);
  // The menu starts the music on a fresh run, so this is where a stored 0 has to keep it silent.
  EXPECT_FALSE(nesne->GetComponent<cp::AudioSource>()->isPlaying());
  ASSERT_TRUE(t->ui().PressButton("B_Ayarlar"));
  t.Step();
  // Looked up again rather than through the earlier pointer, because the menu has been rebuilt
  // since.
  EXPECT_FALSE(t->Find("Ayar_muzik")->GetComponent<cp::Toggle>()->isOn());
}

}  // namespace
