// The driving screen in both driving scenes: every control of the equipment can be
// pressed by its name and by its key, the keys rest while a panel covers the screen,
// the panels fit every screen shape clear of the sliders and the middle, and the
// sounds end with the scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/Dil.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"
#include "support/park_sahnesi.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/Arac_sistem_cakar.h"
#include "vehicle/Arac_sistem_siren.h"
#include "vehicle/PolisArabasi.h"

namespace {

// One of the driving scenes, ready to drive: the level scene with level 1 of mission
// 1 under way, or the free drive.
class Sahne {
 public:
  // Leaves just one of park_ and te_ set, which is how e() and Step() later tell the two scenes
  // apart. Any name other than kOyunPark gives the free drive. Both branches store the sound
  // setting as 1 before the scene under test is loaded.
  explicit Sahne(const std::string& ad) {
    if (ad == sahneler::kOyunPark) {
      park_ = std::make_unique<cptest::ParkSahnesi>(1);
      // The sound setting on, as the menu leaves it, before the scene starts again.
      Myprefs::SetInt(kayit::kAyarSes, 1);
      park_->engine().LoadScene(sahneler::kOyunPark);
      park_->Step();
      park_->Step();
      park_->Step();
      park_->TapLevel(1, 1);
      park_->Run(1.6);  // past the start cover
    } else {
      prefs_ = std::make_unique<cp::test::MemoryPrefs>();
      Myprefs::SetInt(kayit::kAyarSes, 1);
      te_ = std::make_unique<cptest::TestEngine>();
      sahneler::HepsiniKaydet(te_->engine());
      te_->engine().LoadSceneNow(sahneler::kSerbestSurus);
      te_->Step();
    }
  }
  cp::Engine& e() { return park_ ? park_->engine() : te_->engine(); }
  void Step() { park_ ? park_->Step() : te_->Step(); }
  bool Bas(const std::string& ad) { return e().ui().PressButton(ad); }
  // Press and release each get a frame of their own, so a second Tus of the same key is a new
  // press and not a held one. Two frames have passed when it returns.
  void Tus(cp::Key k) {
    e().input().SetKey(k, true);
    Step();
    e().input().SetKey(k, false);
    Step();
  }
  // The first component of that type in the scene. The result of the search is not checked for
  // being empty, so the type must be present in both scenes.
  template <class T>
  T& Bilesen() {
    return *e().FindComponents<T>().front();
  }
  cp::SceneObject& Araba() { return *e().FindWithTag("oyuncu"); }
  cp::MeshRenderer& Lens(const char* ad) { return *Araba().FindChild(ad)->GetComponent<cp::MeshRenderer>(); }
  // The car's sound source of that clip.
  cp::AudioSource& Ses(const std::string& klip) {
    // Goes by the name of the clip, not of the object, and skips sources that have no clip. A
    // missing sound throws, which the test framework reports as a failure naming the clip.
    for (cp::AudioSource* a : Araba().FindChild("sesler")->GetComponents<cp::AudioSource>())
      if (a->clip && a->clip->name == klip) return *a;
    throw std::logic_error("no sound " + klip);
  }

 private:
  std::unique_ptr<cptest::ParkSahnesi> park_;
  // Declared before te_ and therefore destroyed after it: the stored settings outlive the engine
  // whose scene may use them.
  std::unique_ptr<cp::test::MemoryPrefs> prefs_;
  std::unique_ptr<cptest::TestEngine> te_;
};

const char* const kSahneler[] = {sahneler::kOyunPark, sahneler::kSerbestSurus};

// Tells the lens colour by the name of its material, so false means any other material, not a
// particular one.
bool Mavi(Sahne& s, const char* lens) { return s.Lens(lens).material->name == "cakar_mavi"; }

// The controls are pressed in one run on one car, so every step starts from the state the steps
// before it left behind.
TEST(SurusEkrani, EveryEquipmentControlWorksByItsNameInBothScenes) {
  for (const char* ad : kSahneler) {
    SCOPED_TRACE(ad);
    Sahne s(ad);
    auto& cakar = s.Bilesen<Arac_sistem_cakar>();
    auto& siren = s.Bilesen<Arac_sistem_siren>();
    struct Adim {
      const char* dugme;
      std::function<bool()> sonuc;
    };
    // The order is part of the test. The control panel opens before its buttons are pressed and
    // closes after them, and likewise the siren panel. The two side lights are expected to stop
    // being blue, which says something only once b_sistemonof has switched the system on. The
    // three sirens follow each other without a stop between them: calanSiren() must go 1, 2, 3,
    // each replacing the last.
    const std::vector<Adim> adimlar = {
        {"B_kumanda_ac", [&] { return cakar.kumandaAcik(); }},
        {"b_sistemonof", [&] { return cakar.sistemAcik() && Mavi(s, "cakarlar/c_obj_onsol"); }},
        {"b_mod", [&] { return cakar.modu() == 2; }},
        {"b_arkaisiklar", [&] { return !s.Araba().FindChild("cakarlar/c_light_arkasol")->GetComponent<cp::Light>()->enabled(); }},
        {"b_yancakar_sol", [&] { return !Mavi(s, "cakarlar/c_obj_yancakar_sol"); }},
        {"b_yancakar_sag", [&] { return !Mavi(s, "cakarlar/c_obj_yancakar_sag"); }},
        {"b_solprojektor", [&] { return s.Araba().FindChild("lambalar/light_onsol")->GetComponent<cp::Light>()->enabled(); }},
        {"b_sagprojektor", [&] { return s.Araba().FindChild("lambalar/light_onsag")->GetComponent<cp::Light>()->enabled(); }},
        {"B_kumanda_kapat", [&] { return !cakar.kumandaAcik(); }},
        {"B_siren_ac", [&] { return s.e().Find("siren_opened") != nullptr; }},
        {"b_siren1", [&] { return siren.calanSiren() == 1; }},
        {"b_siren2", [&] { return siren.calanSiren() == 2; }},
        {"b_siren3", [&] { return siren.calanSiren() == 3; }},
        {"b_teksiren", [&] { return s.Ses("teksiren").isPlaying(); }},
        {"b_korna", [&] { return s.Ses("korna").isPlaying(); }},
        {"B_siren_kapat", [&] { return s.e().Find("siren_opened") == nullptr && s.e().Find("B_siren_ac"); }},
        {"b_sinyal_sol", [&] { return s.Lens("lambalar/sinyal_on_sol").material->name == "lamba_sinyal"; }},
        {"b_sinyal_sag", [&] { return s.Lens("lambalar/sinyal_on_sag").material->name == "lamba_sinyal"; }},
        {"b_kamera", [&] { return s.Bilesen<Arac_kamera>().varyasyon == 2; }},
    };
    for (const Adim& a : adimlar) {
      // A button that cannot be pressed ends the test, since later steps build on this one. A
      // wrong result is only noted, and the run goes on.
      ASSERT_TRUE(s.Bas(a.dugme)) << a.dugme;
      s.Step();
      EXPECT_TRUE(a.sonuc()) << a.dugme;
    }
    // The brake lamps light with the brake, locked controls or not.
    s.e().input().SetDeviceAxis(cp::kAxisBrake, 1.f);
    s.Step();
    EXPECT_EQ(s.Lens("lambalar/stop_ust").material->name, "lamba_fren");
  }
}

TEST(SurusEkrani, KeysDoWhatTheControlsDo) {
  struct Adim {
    cp::Key tus;
    std::function<bool(Sahne&)> sonuc;
  };
  // Built once for both scenes, so the checks take the scene as an argument instead of capturing
  // it. K comes last: B and M have to work before this test has opened the control panel.
  const std::vector<Adim> adimlar = {
      {cp::Key::B, [](Sahne& s) { return s.Bilesen<Arac_sistem_cakar>().sistemAcik(); }},
      {cp::Key::M, [](Sahne& s) { return s.Bilesen<Arac_sistem_cakar>().modu() == 2; }},
      {cp::Key::Key2, [](Sahne& s) { return s.Bilesen<Arac_sistem_siren>().calanSiren() == 2; }},
      {cp::Key::Q, [](Sahne& s) { return s.Lens("lambalar/sinyal_arka_sol").material->name == "lamba_sinyal"; }},
      {cp::Key::C, [](Sahne& s) { return s.Bilesen<Arac_kamera>().varyasyon == 2; }},
      {cp::Key::K, [](Sahne& s) { return s.Bilesen<Arac_sistem_cakar>().kumandaAcik(); }},
  };
  for (const char* ad : kSahneler) {
    SCOPED_TRACE(ad);
    Sahne s(ad);
    for (const Adim& a : adimlar) {
      s.Tus(a.tus);
      EXPECT_TRUE(a.sonuc(s)) << static_cast<int>(a.tus);
    }
  }
}

// Works on ParkSahnesi directly, because Sahne would already have chosen a level and waited out
// the start cover. Only the presses made while driving may count: the button takes the view from 1
// to 2, then the key to 3 and back round to 1.
TEST(SurusEkrani, LevelSceneCyclesTheCameraByButtonAndKeyOnlyWhileDriving) {
  cptest::ParkSahnesi s(1);
  Arac_kamera& kamera = *s.engine().FindComponents<Arac_kamera>().front();
  Arac_sistem_siren& siren = *s.engine().FindComponents<Arac_sistem_siren>().front();
  auto tus = [&](cp::Key k) {
    s.engine().input().SetKey(k, true);
    s.Step();
    s.engine().input().SetKey(k, false);
    s.Step();
  };
  tus(cp::Key::C);
  tus(cp::Key::Key1);
  EXPECT_EQ(kamera.varyasyon, 1) << "the level choice covers the screen";
  EXPECT_EQ(siren.calanSiren(), 0);

  s.TapLevel(1, 1);
  tus(cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 1) << "the start cover is up";
  // The same wait as in Sahne. The press made under the cover must not take effect late: the
  // button below has to give 2, not 3.
  s.Run(1.6);
  EXPECT_TRUE(s.engine().ui().PressButton("b_kamera"));
  EXPECT_EQ(kamera.varyasyon, 2);
  tus(cp::Key::C);
  EXPECT_EQ(kamera.varyasyon, 3);

  ASSERT_TRUE(s.engine().ui().PressButton("B_duraklat"));
  s.Step();
  tus(cp::Key::C);
  tus(cp::Key::Key1);
  EXPECT_EQ(kamera.varyasyon, 3) << "the pause menu is up";
  EXPECT_EQ(siren.calanSiren(), 0);
  // The back key does not leave a level: on the pause menu it resumes.
  tus(cp::Key::Escape);
  EXPECT_EQ(s.engine().sceneName(), "Oyun_Park");
  EXPECT_FALSE(s.engine().Find("arayuz_pausemenu"));
  s.Step();
  tus(cp::Key::C);
  // From 3 the cycle returns to 1. Had the press under the pause menu been kept for later, this
  // one would have ended on 2.
  EXPECT_EQ(kamera.varyasyon, 1);
}

// On a phone, a 16:9 and a 4:3 screen, with the panels folded and open: every control
// on screen, none over another, the open panels clear of the screen's middle (where
// the car and the bay are) and of the sliders.
TEST(SurusEkrani, PanelsFitEveryScreenShape) {
  struct Ekran {
    float w, h;
  };
  // The comparisons are strict, so rectangles that only share an edge do not overlap: with x from
  // 0 to 100 and from 100 to 200, 100 < 100 is false.
  auto kesisir = [](const cp::Rect2& a, const cp::Rect2& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (const char* ad : kSahneler) {
    for (Ekran ekran : {Ekran{2340, 1080}, Ekran{1920, 1080}, Ekran{1440, 1080}}) {
      SCOPED_TRACE(std::string(ad) + " " + std::to_string(int(ekran.w)) + "x" + std::to_string(int(ekran.h)));
      Sahne s(ad);
      s.e().ui().SetScreenSize(cp::Vec2(ekran.w, ekran.h));
      // The rectangles below are in canvas units, not pixels, so the limits come from the canvas
      // size that goes with this screen and the 1920x1080 reference.
      const cp::Vec2 tuval = s.e().ui().CanvasSize(cp::Vec2(1920.f, 1080.f));
      // Folded has to come first: both rounds use the same scene, and nothing closes the panels
      // again.
      for (bool acik : {false, true}) {
        if (acik) {
          ASSERT_TRUE(s.Bas("B_kumanda_ac"));
          ASSERT_TRUE(s.Bas("B_siren_ac"));
        }
        s.Step();
        std::vector<std::string> adlar = {"slider_Direksiyon", "slider_Fren", "slider_Gaz", "b_kamera",
                                          "b_sinyal_sol",      "b_sinyal_sag"};
        // The captions are listed apart from their sliders, so they too must stay on screen and
        // may not lie over any listed control, their own slider included.
        for (const char* n : {"slider_Direksiyon", "slider_Fren", "slider_Gaz"}) adlar.push_back(std::string(n) + "/yazi");
        // An open panel takes the place of the button that opens it in the list. Both arms are
        // spelled out as vectors because a bare braced list cannot stand in a conditional
        // expression.
        for (const char* n : acik ? std::vector<const char*>{"kumanda_opened", "siren_opened"}
                                  : std::vector<const char*>{"B_kumanda_ac", "B_siren_ac"})
          adlar.push_back(n);
        // The scene's own pieces at the top.
        if (std::string(ad) == sahneler::kOyunPark)
          for (const char* n : {"sure_plakasi", "hak_plakasi", "hiz_plakasi", "B_duraklat"}) adlar.push_back(n);
        else
          adlar.push_back("hiz_pano");
        if (std::string(ad) == sahneler::kSerbestSurus) {
          adlar.push_back("b_geri");
          adlar.push_back("b_yoladon");
        }
        std::vector<cp::Rect2> rects;
        for (const std::string& n : adlar) {
          // A name with a slash is a child of a root object: "slider_Gaz/yazi" gives the root
          // "slider_Gaz" and the child "yazi". Without a slash, find returns npos, the whole name
          // is the root and the child lookup is skipped.
          std::string kok = n.substr(0, n.find('/'));
          cp::SceneObject* o = s.e().Find(kok);
          ASSERT_NE(o, nullptr) << n;
          if (kok != n) o = o->FindChild(n.substr(n.find('/') + 1));
          ASSERT_NE(o, nullptr) << n;
          rects.push_back(o->GetComponent<cp::UIRect>()->CanvasRect());
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
          const cp::Rect2& r = rects[i];
          // The far edges get half a unit of slack for rounding; the near edges must not go below
          // 0.
          EXPECT_TRUE(r.min.x >= 0.f && r.min.y >= 0.f && r.max.x <= tuval.x + 0.5f && r.max.y <= tuval.y + 0.5f)
              << adlar[i] << " on screen";
          // Starting at i + 1 compares each pair once and no rectangle with itself. The open
          // panels are in the list, so this also keeps them clear of the sliders.
          for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(kesisir(r, rects[j])) << adlar[i] << " overlaps " << adlar[j];
        }
        if (acik)
          for (const char* n : {"kumanda_opened", "siren_opened"}) {
            cp::Rect2 r = s.e().Find(n)->GetComponent<cp::UIRect>()->CanvasRect();
            // A band 800 units wide over the full height: on a canvas 1920 wide it runs from 560
            // to 1360.
            const cp::Rect2 orta{cp::Vec2(tuval.x / 2 - 400.f, 0.f), cp::Vec2(tuval.x / 2 + 400.f, tuval.y)};
            EXPECT_FALSE(kesisir(r, orta)) << n << " reaches into the middle";
          }
      }
    }
  }
}

// A looping siren goes on under the pause menu, silently, and is heard again on resume.
TEST(SurusEkrani, APanelOverTheLevelSilencesTheSirensUntilItGoes) {
  Sahne s(sahneler::kOyunPark);
  cp::AudioSource& ton = s.Ses("siren2");
  s.Tus(cp::Key::Key2);
  ASSERT_TRUE(ton.isPlaying());
  EXPECT_FALSE(ton.mute);
  ASSERT_TRUE(s.Bas("B_duraklat"));
  s.Step();
  // Playing and muted are checked separately: a siren that had been stopped would be silent as
  // well, but could not simply go on after the resume.
  EXPECT_TRUE(ton.isPlaying());
  EXPECT_TRUE(ton.mute);
  // The horn has not been sounded in this test, so the muting must reach sources beyond the siren
  // that is playing.
  EXPECT_TRUE(s.Ses("korna").mute);
  ASSERT_TRUE(s.Bas("B_devam"));
  s.Step();
  EXPECT_TRUE(ton.isPlaying());
  EXPECT_FALSE(ton.mute);
}

TEST(SurusEkrani, TheSoundsEndWithTheScene) {
  cp::test::MemoryPrefs prefs;
  cptest::TestEngine te;
  sahneler::HepsiniKaydet(te.engine());
  // The menu here is a scene with one bare object and no sound source, so it adds nothing to the
  // count at the end.
  te->RegisterScene(sahneler::kMenu, [](cp::Engine& e) { e.CreateObject("menu"); });
  te->LoadSceneNow(sahneler::kSerbestSurus);
  te.Step();
  te->input().SetKey(cp::Key::Key1, true);
  te.Step();
  te->input().SetKey(cp::Key::Key1, false);
  // Counts the playing sources over the whole engine, not just the car's. It gives 0 both when the
  // sources have stopped and when they are gone with their scene.
  auto calanlar = [&] {
    int n = 0;
    for (cp::AudioSource* a : te->FindComponents<cp::AudioSource>()) n += a->isPlaying();
    return n;
  };
  // The siren was started with a key that is already released, so it has to keep sounding by
  // itself. At least one, because other sources in the scene may be playing too.
  EXPECT_GE(calanlar(), 1);
  ASSERT_TRUE(te->ui().PressButton("b_geri"));
  te.Step();
  EXPECT_EQ(te->sceneName(), sahneler::kMenu);
  EXPECT_EQ(calanlar(), 0);
}

}  // namespace
