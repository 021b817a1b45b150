// Mission boxes: lock, stars, progress slider, average best time, the tap.
#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/files.h"
#include "platform/render.h"
#include "support/flow_support.h"

namespace {

// Holds plain pointers to objects made in the engine given to KutuKur, so it may be used only
// while that engine lives. The tests declare the engine first for this reason.
struct Kutu {
  Gorevkutusu* g = nullptr;
  cp::Text *mevcut = nullptr, *gereken = nullptr, *baslik = nullptr, *sure = nullptr;
  cp::Image* resim = nullptr;
  cp::Slider* slider = nullptr;
};

// Builds a mission box by hand, with the requirement label under the locked content and the stars,
// title, time and slider under the unlocked content. Nothing is evaluated until the engine steps,
// so records have to be stored before that first step.
Kutu KutuKur(cp::Engine& e, int no, int maxYildiz, int gereken, int bolumSayisi) {
  Kutu k;
  cp::SceneObject& o = e.CreateObject("Gorev_" + std::to_string(no));
  k.resim = &o.AddComponent<cp::Image>();
  k.g = &o.AddComponent<Gorevkutusu>();
  k.g->GorevNo = no;
  k.g->MaxYildiz = maxYildiz;
  k.g->GerekenYildiz = gereken;
  k.g->BolumSayisi = bolumSayisi;
  // Shown on the box image only while the mission is locked; an open mission leaves the image's
  // sprite empty.
  k.g->spr_kilitli = "kilit";
  k.g->KilitliIcerik = &e.CreateObject("Kilitli", &o);
  k.g->KilitsizIcerik = &e.CreateObject("Kilitsiz", &o);
  auto etiket = [&](cp::SceneObject* ust, const char* ad, const char* metin) {
    cp::SceneObject& t = e.CreateObject(ad, ust);
    auto& l = t.AddComponent<cp::Text>();
    l.text = metin;
    return &l;
  };
  k.gereken = etiket(k.g->KilitliIcerik, "T_gerekenyildiz", "");
  k.mevcut = etiket(k.g->KilitsizIcerik, "T_mevcutyildiz", "");
  k.baslik = etiket(k.g->KilitsizIcerik, "T_baslik", "");
  // Starts with visible text so that a label the box left alone can be told from one it wrote.
  k.sure = etiket(k.g->KilitsizIcerik, "T_sure", "--:--");
  k.g->T_gerekenyildiz = &k.gereken->sceneObject();
  k.g->T_mevcutyildiz = &k.mevcut->sceneObject();
  k.g->T_baslik = &k.baslik->sceneObject();
  k.g->T_sure = &k.sure->sceneObject();
  k.slider = &e.CreateObject("Slider", k.g->KilitsizIcerik).AddComponent<cp::Slider>();
  k.slider->maxValue = 100.f;
  k.g->Slider = k.slider;
  return k;
}

class GorevkutusuTest : public ::testing::Test {
 protected:
  // The expected titles come from the Turkish text file, so it has to be loaded before a box
  // starts.
  void SetUp() override { Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_turkce.xml").text); }
  void Bolum(int g, int b, int durum, float sure) {
    Myprefs::SetInt(kayit::BolumDurumu(g, b), durum);
    Myprefs::SetFloat(kayit::EnIyiSure(g, b), sure);
  }
  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
};

TEST_F(GorevkutusuTest, FreshInstallOpenMission) {
  cptest::TestEngine t;
  Kutu k = KutuKur(t.engine(), 1, 12, 0, 4);
  t.Step();
  EXPECT_FALSE(k.g->kilitli());
  EXPECT_FALSE(k.g->KilitliIcerik->activeSelf());
  EXPECT_TRUE(k.g->KilitsizIcerik->activeSelf());
  EXPECT_EQ(k.baslik->text, "Görev 1: Karakol Otoparkı");
  EXPECT_EQ(k.mevcut->text, "0/12");
  EXPECT_EQ(k.sure->text, "--:--");  // no average yet: the scene's text stays
  EXPECT_EQ(k.slider->value(), 0.f);
  EXPECT_EQ(k.resim->sprite, "");
}

// The lock compares the stars of all missions with the requirement, and reaching it is enough: 7
// of 8 stays locked, 8 of 8 opens. The mission's own stars are held at 0 to show that they play no
// part.
TEST_F(GorevkutusuTest, LockedUntilTheOverallStarsReachTheRequirement) {
  struct Case {
    int tumYildiz, gereken;
    bool kilitli;
  };
  for (const Case& c : {Case{5, 8, true}, Case{7, 8, true}, Case{8, 8, false}, Case{11, 8, false}}) {
    SCOPED_TRACE(std::to_string(c.tumYildiz) + " of " + std::to_string(c.gereken));
    // This static survives from one case to the next. The third case leaves it at 2, so without
    // the reset the fourth would pass even if its tap recorded nothing.
    Gorevkutusu::Oynanangorev = 0;
    Myprefs::SetInt(kayit::kTumYildiz, c.tumYildiz);
    Myprefs::SetInt(kayit::GorevYildiz(2), 0);
    cptest::TestEngine t;
    int yuklemeler = 0;
    t->RegisterScene("Oyun_Park", [&](cp::Engine&) { ++yuklemeler; });
    Kutu k = KutuKur(t.engine(), 2, 12, c.gereken, 4);
    t.Step();
    EXPECT_EQ(k.g->kilitli(), c.kilitli);
    EXPECT_EQ(k.g->KilitliIcerik->activeSelf(), c.kilitli);
    EXPECT_EQ(k.g->KilitsizIcerik->activeSelf(), !c.kilitli);
    if (c.kilitli) {
      EXPECT_EQ(k.gereken->text, "8");
      EXPECT_EQ(k.resim->sprite, "kilit");
      EXPECT_EQ(k.baslik->text, "");
    } else {
      EXPECT_EQ(k.baslik->text, "Görev 2: Şehir Merkezi");
      EXPECT_EQ(k.mevcut->text, "0/12");
    }
    // Called directly, past any button, so the box itself has to refuse when locked: no load, and
    // the played mission stays 0. The step after it is needed because a requested load waits for
    // the frame's end.
    k.g->GoreveGit();
    t.Step();
    EXPECT_EQ(yuklemeler, c.kilitli ? 0 : 1);
    EXPECT_EQ(Gorevkutusu::Oynanangorev, c.kilitli ? 0 : 2);
  }
}

// The average runs from level 1 while levels have 1 to 3 stars, stops at the first other status,
// and looks at no more than BolumSayisi + 1 levels. Times of 40 and 80 give 120 / 2 = 60 s, shown
// as 01:00. With BolumSayisi 1, only 30 and 60 count, giving 45 s; with -1 the limit is 0 levels.
// An average of 0 leaves the label untouched.
TEST_F(GorevkutusuTest, AverageBestTime) {
  struct Bolumler {
    int durum;
    float sure;
  };
  struct Case {
    const char* ad;
    std::vector<Bolumler> bolumler;
    int bolumSayisi;
    const char* etiket;
  };
  const Case cases[] = {
      {"40 s and 80 s, then an unplayed level", {{2, 40.f}, {3, 80.f}, {0, 0.f}, {4, 0.f}}, 4, "01:00"},
      {"a gap ends the scan", {{1, 40.f}, {0, 0.f}, {3, 100.f}, {4, 0.f}}, 4, "00:40"},
      {"a locked level ends it too", {{3, 30.f}, {4, 90.f}, {3, 100.f}, {4, 0.f}}, 4, "00:30"},
      {"a starred level without a time counts as 0", {{1, 0.f}, {2, 90.f}, {0, 0.f}, {4, 0.f}}, 4, "00:45"},
      {"no more than BolumSayisi + 1 levels", {{1, 30.f}, {1, 60.f}, {1, 90.f}, {1, 120.f}}, 1, "00:45"},
      {"BolumSayisi + 1 reaches one level past the count", {{1, 30.f}, {1, 60.f}, {1, 90.f}, {1, 1000.f}}, 2,
       "01:00"},
      {"minutes over an hour keep their digits", {{3, 3725.f}, {0, 0.f}}, 4, "62:05"},
      {"fractions are floored", {{3, 59.9f}, {0, 0.f}}, 4, "00:59"},
      {"nothing starred: the label keeps its text", {{0, 50.f}, {4, 0.f}}, 4, "--:--"},
      {"every starred time 0: average 0 keeps the label", {{2, 0.f}, {0, 0.f}}, 4, "--:--"},
      {"negative level count scans nothing", {{3, 40.f}}, -1, "--:--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    // The cases share the fixture's store, and some list fewer levels than others, so leftover
    // records could otherwise lengthen a later scan.
    Myprefs::DeleteAll();
    for (std::size_t i = 0; i < c.bolumler.size(); ++i)
      Bolum(1, static_cast<int>(i) + 1, c.bolumler[i].durum, c.bolumler[i].sure);
    cptest::TestEngine t;
    Kutu k = KutuKur(t.engine(), 1, 12, 0, c.bolumSayisi);
    t.Step();
    EXPECT_EQ(k.sure->text, c.etiket);
  }
}

TEST_F(GorevkutusuTest, StarsAndSliderInSinglePrecision) {
  for (int m : {0, 1, 7, 12}) {
    SCOPED_TRACE(m);
    Myprefs::SetInt(kayit::GorevYildiz(1), m);
    cptest::TestEngine t;
    Kutu k = KutuKur(t.engine(), 1, 12, 0, 4);
    t.Step();
    EXPECT_EQ(k.mevcut->text, std::to_string(m) + "/12");
    // The steps are kept separate and in single precision because the slider is compared exactly,
    // and another order could round differently in the last bit. For 7 stars: 12 / 100 = 0.12,
    // times 7 = 0.84, divided by 10 = 0.084.
    float beklenen = 12.f / 100.f;
    beklenen = beklenen * static_cast<float>(m);
    beklenen = beklenen / 10.f;
    EXPECT_EQ(k.slider->value(), beklenen);
  }
}

TEST_F(GorevkutusuTest, TapRecordsTheMissionMovesTheCameraAndLoadsTheLevelScene) {
  cptest::TestEngine t;
  std::string yuklenen;
  // The scene name is already set when the load callback runs, so the callback can record which
  // scene arrived.
  t->RegisterScene("Oyun_Park", [&](cp::Engine& e) { yuklenen = e.sceneName(); });
  cp::SceneObject& kamera = t->CreateObject("Kamera");
  kamera.AddComponent<cp::Camera>();
  Kutu k = KutuKur(t.engine(), 1, 12, 0, 4);
  t.Step();
  k.g->GoreveGit();
  // The camera moves and the mission is recorded within the call itself, before the scene changes.
  // The box was given no camera, so it has to find this one on its own.
  EXPECT_EQ(kamera.transform().position(), cp::Vec3(-2015.f, 0.f, -10.f));
  EXPECT_EQ(Gorevkutusu::Oynanangorev, 1);
  EXPECT_EQ(t->sceneName(), "");  // the load happens at the frame's end
  t.Step();
  EXPECT_EQ(yuklenen, "Oyun_Park");
  EXPECT_EQ(Gorevkutusu::Oynanangorev, 1);  // outlives the load
}

}  // namespace
