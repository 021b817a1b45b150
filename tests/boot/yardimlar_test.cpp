// The driving aids' panel of the menu: reached from the settings, it shows what is
// stored (every aid on and the steering speed at 1 on a fresh install) and stores each
// change at once under the aid's own key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/Dil.h"
#include "boot/MenuYardimlar.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "persistence/SurusYardimlari.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

class YardimPaneli : public ::testing::Test {
 protected:
  void SetUp() override {
    Myprefs::SetString(kayit::kDil, "turkce");
    Myprefs::SetInt(kayit::kAyarKalite, 3);
  }
  // The menu, moved to the settings and on to the aids' panel.
  std::unique_ptr<cptest::TestEngine> Ac() {
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_turkce.xml").text);
    auto t = std::make_unique<cptest::TestEngine>(1.0 / 60, 1, cptest::TestSettings());
    sahneler::HepsiniKaydet(t->engine());
    (*t)->LoadSceneNow("Menu");
    t->Step();
    EXPECT_TRUE((*t)->ui().PressButton("B_Ayarlar"));
    t->Run(1.5);
    EXPECT_TRUE((*t)->ui().PressButton("B_Yardimlar"));
    t->Run(1.5);
    return t;
  }
  cp::Toggle& Anahtar(cptest::TestEngine& t, const char* anahtar) {
    return *t->Find(std::string("Yardim_") + anahtar)->GetComponent<cp::Toggle>();
  }
  cp::Slider& Direksiyon(cptest::TestEngine& t) { return *t->Find("Yardim_direksiyon")->GetComponent<cp::Slider>(); }

  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
};

TEST_F(YardimPaneli, AFreshInstallShowsEveryAidOn) {
  auto t = Ac();
  ASSERT_NE((*t)->Find("Yardimlar_paneli"), nullptr);  // the panel in view
  for (const yardim::Ayar& a : yardim::kAyarlar) {
    EXPECT_TRUE(Anahtar(*t, a.anahtar).isOn()) << a.anahtar;
    EXPECT_FALSE(Myprefs::HasKey(a.anahtar)) << a.anahtar;  // shown, not written
  }
  EXPECT_FLOAT_EQ(Direksiyon(*t).value(), 1.f);
  // Back to the settings.
  EXPECT_TRUE((*t)->ui().PressButton("B_Yardimlar_geri"));
  t->Run(1.5);
  EXPECT_NE((*t)->Find("Ayarlar_paneli"), nullptr);
  EXPECT_EQ((*t)->Find("Yardimlar_paneli"), nullptr);
}

TEST_F(YardimPaneli, ShowsWhatIsStored) {
  struct Durum {
    const char* metin;
    float beklenen;
  } durumlar[] = {{"1.5", 1.5f}, {"9", 2.f}, {"0.1", 0.5f}, {"-1", 1.f}, {"abc", 1.f}};
  for (const Durum& d : durumlar) {
    Myprefs::SetInt(kayit::kYardimSensor, 0);
    Myprefs::SetInt(kayit::kYardimHayalet, 0);
    Myprefs::SetInt(kayit::kYardimTitresim, 7);  // anything but 0 is on
    Myprefs::SetString(kayit::kYardimDireksiyon, d.metin);
    auto t = Ac();
    EXPECT_FALSE(Anahtar(*t, kayit::kYardimSensor).isOn());
    EXPECT_FALSE(Anahtar(*t, kayit::kYardimHayalet).isOn());
    EXPECT_TRUE(Anahtar(*t, kayit::kYardimTitresim).isOn());
    EXPECT_TRUE(Anahtar(*t, kayit::kYardimGeriCizgi).isOn());
    EXPECT_FLOAT_EQ(Direksiyon(*t).value(), d.beklenen) << d.metin;
  }
}

TEST_F(YardimPaneli, EveryChangeIsStoredAtOnce) {
  auto t = Ac();
  for (const yardim::Ayar& a : yardim::kAyarlar) {
    Anahtar(*t, a.anahtar).SetIsOn(false);
    EXPECT_EQ(Myprefs::GetInt(a.anahtar), 0) << a.anahtar;
    EXPECT_FALSE(yardim::Acik(a.anahtar)) << a.anahtar;
  }
  Anahtar(*t, kayit::kYardimCarpma).SetIsOn(true);
  EXPECT_EQ(Myprefs::GetInt(kayit::kYardimCarpma), 1);
  Direksiyon(*t).SetValue(1.75f);
  EXPECT_FLOAT_EQ(Myprefs::GetFloat(kayit::kYardimDireksiyon), 1.75f);
  EXPECT_FLOAT_EQ(yardim::DireksiyonHizi(), 1.75f);
  // A fresh visit shows the stored state.
  t = Ac();
  EXPECT_FALSE(Anahtar(*t, kayit::kYardimSensor).isOn());
  EXPECT_TRUE(Anahtar(*t, kayit::kYardimCarpma).isOn());
  EXPECT_FLOAT_EQ(Direksiyon(*t).value(), 1.75f);
}

}  // namespace
