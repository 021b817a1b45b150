// The controls panel: a key (or pad button) given to an action takes it from the one
// that had it, both are kept in the store and come back at the next start; Escape stops
// the wait and stays put; a reset brings the controls file's keys back and forgets.
#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "boot/MenuTuslar.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "scenes/sahneler.h"
#include "support/flow_support.h"

namespace {

class TuslarPaneli : public ::testing::Test {
 protected:
  void SetUp() override {
    Myprefs::SetString(kayit::kDil, "english");
    Myprefs::SetInt(kayit::kAyarKalite, 3);
    Dil::IcerikAyarla(cp::Files::ReadText(cptest::AssetDir() + "/Dil_english.xml").text);
    t_ = std::make_unique<cptest::TestEngine>(1.0 / 60, 1, cptest::TestSettings());
    sahneler::HepsiniKaydet(t_->engine());
    (*t_)->LoadSceneNow("Menu");
    t_->Step();
    ASSERT_TRUE((*t_)->ui().PressButton("B_Ayarlar"));
    t_->Step();
    ASSERT_TRUE((*t_)->ui().PressButton("B_Tuslar"));
    t_->Frames(2);
  }
  void Tus(cp::Key k) {
    (*t_)->input().SetKey(k, true);
    t_->Step();
    (*t_)->input().SetKey(k, false);
    t_->Step();
  }
  cp::Vec3 Kamera() { return (*t_)->Find("MenuKamera")->transform().position(); }
  std::string Yazi(const std::string& dugme) {
    return (*t_)->Find(dugme)->FindChild("Yazi")->GetComponent<cp::LabelBase>()->text;
  }

  cptest::ScopedGameStatics statics_;
  cp::test::MemoryPrefs prefs_;
  cptest::ScopedPlatform platform_;
  std::unique_ptr<cptest::TestEngine> t_;
};

TEST_F(TuslarPaneli, AKeyGivenToAnActionIsTakenFromTheOtherAndBothAreKept) {
  EXPECT_EQ(Yazi("B_tus_kamera"), "C");
  EXPECT_EQ(Yazi("B_tus_direksiyon_sol"), "← / A");
  EXPECT_EQ(Yazi("B_pad_gaz"), "RT");
  ASSERT_TRUE((*t_)->ui().PressButton("B_tus_kamera"));
  EXPECT_EQ(Yazi("B_tus_kamera"), "Press a key…");
  t_->Step();
  Tus(cp::Key::PadY);  // a pad button is no answer to a key's question
  EXPECT_EQ(Yazi("B_tus_kamera"), "Press a key…");
  Tus(cp::Key::X);
  EXPECT_EQ(Yazi("B_tus_kamera"), "X");
  EXPECT_EQ(Yazi("B_tus_yan_cakar_sag"), "—");
  EXPECT_EQ(Myprefs::GetString(kayit::TusKlavye("kamera")), "X");
  EXPECT_TRUE(Myprefs::HasKey(kayit::TusKlavye("yan_cakar_sag")));
  EXPECT_EQ(Myprefs::GetString(kayit::TusKlavye("yan_cakar_sag")), "");
  EXPECT_FALSE(Myprefs::HasKey(kayit::TusKlavye("korna"))) << "an untouched action keeps no entry";

  ASSERT_TRUE((*t_)->ui().PressButton("B_pad_korna"));
  t_->Step();
  Tus(cp::Key::PadLeftShoulder);
  EXPECT_EQ(Yazi("B_pad_korna"), "LB");
  EXPECT_EQ(Myprefs::GetString(kayit::TusPad("korna")), "PadLeftShoulder");
  EXPECT_EQ(Myprefs::GetString(kayit::TusPad("sinyal_sol")), "");

  // The next start applies them.
  cptest::TestEngine yeni(1.0 / 60, 1, cptest::TestSettings());
  EXPECT_EQ(yeni->input().bindings().Find("kamera")->keys, std::vector<cp::Key>{cp::Key::C});
  MenuTuslar::KayitliTuslariUygula(yeni.engine());
  EXPECT_EQ(yeni->input().bindings().Find("kamera")->keys, std::vector<cp::Key>{cp::Key::X});
  EXPECT_TRUE(yeni->input().bindings().Find("yan_cakar_sag")->keys.empty());
  EXPECT_EQ(yeni->input().bindings().Find("korna")->padButtons, std::vector<cp::Key>{cp::Key::PadLeftShoulder});
  EXPECT_EQ(yeni->input().bindings().Find("korna")->keys, std::vector<cp::Key>{cp::Key::H});

  // A reset: the file's keys, nothing kept.
  ASSERT_TRUE((*t_)->ui().PressButton("B_Tuslar_sifirla"));
  EXPECT_EQ(Yazi("B_tus_kamera"), "C");
  EXPECT_EQ(Yazi("B_pad_korna"), "Y");
  for (const char* eylem : {"kamera", "yan_cakar_sag", "korna", "sinyal_sol"}) {
    EXPECT_FALSE(Myprefs::HasKey(kayit::TusKlavye(eylem))) << eylem;
    EXPECT_FALSE(Myprefs::HasKey(kayit::TusPad(eylem))) << eylem;
  }
}

TEST_F(TuslarPaneli, EscapeStopsTheWaitAndTheBackKeyCannotBeGivenAway) {
  const cp::Vec3 panel = Kamera();
  ASSERT_TRUE((*t_)->ui().PressButton("B_tus_durdur"));
  t_->Step();
  Tus(cp::Key::Escape);
  EXPECT_EQ(Yazi("B_tus_durdur"), "P");
  EXPECT_EQ(Kamera(), panel) << "the Escape that stopped the wait did not also leave the panel";
  ASSERT_TRUE((*t_)->ui().PressButton("B_pad_durdur"));
  t_->Step();
  Tus(cp::Key::PadB);
  EXPECT_EQ(Yazi("B_pad_durdur"), "Start / Back");
  EXPECT_FALSE(Myprefs::HasKey(kayit::TusPad("durdur")));
  // A stored back key (a hand-edited store) is skipped, the rest applied.
  Myprefs::SetString(kayit::TusKlavye("korna"), "Escape,J,Nope");
  MenuTuslar::KayitliTuslariUygula(t_->engine());
  EXPECT_EQ((*t_)->input().bindings().Find("korna")->keys, std::vector<cp::Key>{cp::Key::J});
  // Now the back key leaves the panel.
  Tus(cp::Key::Escape);
  EXPECT_NE(Kamera(), panel);
}

}  // namespace
