// The level panel and a mission's end as a player sees them: each box's state by its
// colour, the level's name on its box and on the start cover in both languages, and
// the mission-complete panel after the first win of a mission's last level.
#include <gtest/gtest.h>

#include "boot/Dil.h"
#include "levels/BaslangicBasligi.h"
#include "levels/BolumKatalogu.h"
#include "levels/GorevSonu.h"
#include "menus/BolumSayfalari.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/ui.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"

namespace {

cp::Color32 Renk(cptest::ParkSahnesi& s, int g, int b) {
  return s.obj("B_G" + std::to_string(g) + "_B" + std::to_string(b)).GetComponent<cp::Image>()->color;
}
bool Ayni(cp::Color32 a, cp::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(BolumPaneli, LockedOpenWonAndNextToPlayLookDifferent) {
  cptest::ParkSahnesi s;
  Myprefs::SetInt(kayit::BolumDurumu(1, 1), 3);
  Myprefs::SetInt(kayit::BolumDurumu(1, 2), 1);
  Myprefs::SetInt(kayit::BolumDurumu(1, 3), 0);
  s.k().MenuyeDon();  // the panel shown afresh
  s.Run(0.1);
  s.obj("gorev1_paneli").SetActive(true);
  s.Run(0.05);
  const cp::Color32 kazanildi = Renk(s, 1, 1), siradaki = Renk(s, 1, 3), kilitli = Renk(s, 1, 4);
  EXPECT_TRUE(Ayni(Renk(s, 1, 2), kazanildi));  // won with fewer stars: still won
  EXPECT_FALSE(Ayni(kazanildi, siradaki));
  EXPECT_FALSE(Ayni(kazanildi, kilitli));
  EXPECT_FALSE(Ayni(siradaki, kilitli));
  EXPECT_TRUE(s.obj("B_G1_B4").FindChild("Kilit")->GetComponent<cp::Image>()->shown());
  // The states as the box reads them from a status.
  EXPECT_EQ(Bolumkutusu::HalOf(4), Bolumkutusu::Hal::Kilitli);
  EXPECT_EQ(Bolumkutusu::HalOf(0), Bolumkutusu::Hal::Siradaki);
  for (int d : {1, 2, 3}) EXPECT_EQ(Bolumkutusu::HalOf(d), Bolumkutusu::Hal::Kazanildi);
  EXPECT_EQ(Bolumkutusu::HalOf(7), Bolumkutusu::Hal::Acik);
}

TEST(BolumPaneli, TheNameOnTheBoxAndOnTheStartCoverInBothLanguages) {
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  ASSERT_TRUE(k.hatalar().empty());
  // Every level of the catalogue has a name in both language files.
  for (const char* dil : {"Dil_turkce.xml", "Dil_english.xml"}) {
    Dil::Sifirla();
    Dil::IcerikAyarla(cptest::AssetText(dil));
    for (const kayit::BolumNo& n : k.Bolumler())
      EXPECT_FALSE(Dil::Bak(BolumKatalogu::AdAnahtari(n.gorev, n.bolum)).empty()) << dil << " " << n.gorev << "/" << n.bolum;
  }
  struct Case {
    const char* dil;
    const char* ad;
    const char* kapak;
  } cases[] = {{"Dil_turkce.xml", "Sola dönüş", "Bölüm 5: Sola dönüş"}, {"Dil_english.xml", "Left turn", "Level 5: Left turn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dil);
    cptest::ParkSahnesi s;
    s.CardAlreadySeen();
    Dil::IcerikAyarla(cptest::AssetText(c.dil));
    s.k().MenuyeDon();
    s.Run(0.1);
    EXPECT_EQ(s.obj("B_G1_B5").FindChild("T_ad")->GetComponent<cp::LabelBase>()->text, c.ad);
    Myprefs::SetInt(kayit::BolumDurumu(1, 5), 0);
    s.obj("B_G1_B5").GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
    s.TapLevel(1, 5);
    s.Run(0.1);
    EXPECT_TRUE(s.obj("arayuz_yukleyici").activeSelf());
    EXPECT_EQ(s.label("T_bolum_adi"), c.kapak);
  }
}

// The start cover names each level that starts in the visit: the next level's start, on
// the same cover, names the next level.
TEST(BolumPaneli, TheStartCoverNamesTheNextLevelToo) {
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  cptest::ParkSahnesi s;
  s.CardAlreadySeen();
  s.k().GorevKutusuDinleyici(1, 2, true);
  s.Run(0.1);
  EXPECT_EQ(s.label("T_bolum_adi"), BaslangicBasligi::Metin(k, 1, 2));
  s.Run(2.0);
  EXPECT_FALSE(s.obj("arayuz_yukleyici").activeSelf());
  s.k().GorevKutusuDinleyici(1, 3, true);
  s.Run(0.1);
  EXPECT_TRUE(s.obj("arayuz_yukleyici").activeSelf());
  EXPECT_EQ(s.label("T_bolum_adi"), BaslangicBasligi::Metin(k, 1, 3));
  EXPECT_NE(BaslangicBasligi::Metin(k, 1, 2), BaslangicBasligi::Metin(k, 1, 3));
}

// The last level of mission 1 won for the first time: the mission's end comes over the
// result, with the mission's stars and the trophies; its button leaves the result.
TEST(GorevSonu, AfterTheLastLevelsFirstWinAndOnlyThen) {
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  const int son = k.BolumSayisi(1);
  ASSERT_GE(son, 2);
  struct Case {
    const char* what;
    int bolum;
    int durum;  // status before
    float hak;  // allowance at the park
    bool panel;
  } cases[] = {
      {"first win of the last level", son, 0, 3, true},
      {"the last level won before", son, 2, 3, false},
      {"a win of the last level without a star", son, 0, 0, false},
      {"first win of another level", son - 1, 0, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cptest::ParkSahnesi s(1);
    s.CardAlreadySeen();
    Myprefs::SetInt(kayit::BolumDurumu(1, c.bolum), c.durum);
    Myprefs::SetInt(kayit::GorevYildiz(1), 40);
    Myprefs::SetInt(kayit::kKupa, 5000);
    s.obj("B_G1_B" + std::to_string(c.bolum)).GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
    auto* sayfalar = s.obj("gorev1_paneli").GetComponent<BolumSayfalari>();
    sayfalar->SayfaGoster(sayfalar->SayfasiOf(c.bolum));
    s.TapLevel(1, c.bolum);
    s.Run(2.0);
    s.k().CarpmaHakki = c.hak;
    s.PutCarInBay();
    s.Run(2.2);
    ASSERT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
    EXPECT_EQ(s.obj("arayuz_gorevsonu").activeSelf(), c.panel);
    if (!c.panel) continue;
    EXPECT_EQ(s.label("T_gorev"), "Görev 1: Karakol Otoparkı");
    EXPECT_EQ(s.label("T_yildiz"), "Yıldızlar: 43 / " + std::to_string(k.MaxYildiz(1)));
    EXPECT_EQ(s.label("T_kupa"), "Kupalar: " + std::to_string(Myprefs::GetInt(kayit::kKupa)));
    EXPECT_GT(Myprefs::GetInt(kayit::kKupa), 5000);  // the last level's first win pays
    // Over the result's ways out: a tap on them lands on the mission's end.
    EXPECT_FALSE(s.engine().ui().PressButton("B_bolumler"));
    ASSERT_TRUE(s.engine().ui().PressButton("B_gorevsonu_devam"));
    s.Step();
    EXPECT_FALSE(s.obj("arayuz_gorevsonu").activeSelf());
    EXPECT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
    s.Run(1.0);
    EXPECT_FALSE(s.obj("arayuz_gorevsonu").activeSelf());  // once
  }
}

}  // namespace
