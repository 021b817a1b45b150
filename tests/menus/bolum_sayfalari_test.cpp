// The level panel turns pages: only the boxes of the page in view can be tapped, the
// arrows reach every page, the panel opens where the player left off, and a next-level
// start finds its box on another page.
#include <gtest/gtest.h>

#include "levels/BolumKatalogu.h"
#include "menus/BolumSayfalari.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "support/park_sahnesi.h"

namespace {

TEST(BolumSayfalari, ArrowsReachEveryBoxAndOnlyTheShownPageTaps) {
  cptest::ParkSahnesi s(1);
  const int n = BolumKatalogu::Ortak(s.engine()).BolumSayisi(1);
  auto& sayfalar = *s.obj("gorev1_paneli").GetComponent<BolumSayfalari>();
  ASSERT_GE(sayfalar.sayfalar.size(), 2u) << "the shipped mission fills more than one page";
  EXPECT_EQ(sayfalar.sayfa(), 0);
  EXPECT_EQ(s.label("T_sayfa"), "1 / " + std::to_string(sayfalar.sayfalar.size()));
  cp::UiSystem& ui = s.engine().ui();
  EXPECT_FALSE(ui.PressButton("B_G1_sayfa_geri"));  // no page before the first
  for (int b = 1; b <= n; ++b) Myprefs::SetInt(kayit::BolumDurumu(1, b), kayit::kDurumAcik);
  // A box on the next page waits off the screen and cannot be tapped.
  EXPECT_FALSE(ui.PressButton("B_G1_B" + std::to_string(sayfalar.sayfaBasina + 1)));
  EXPECT_FALSE(s.k().zamanisleyici);
  for (std::size_t p = 1; p < sayfalar.sayfalar.size(); ++p) ASSERT_TRUE(ui.PressButton("B_G1_sayfa_ileri"));
  EXPECT_FALSE(ui.PressButton("B_G1_sayfa_ileri"));  // none after the last
  EXPECT_FALSE(ui.PressButton("B_G1_B1"));
  ASSERT_TRUE(ui.PressButton("B_G1_sayfa_geri"));
  EXPECT_EQ(sayfalar.sayfa(), static_cast<int>(sayfalar.sayfalar.size()) - 2);
  // The shown page stands in its place; the others far off.
  EXPECT_EQ(sayfalar.sayfalar[static_cast<std::size_t>(sayfalar.sayfa())]->GetComponent<cp::UIRect>()->anchoredPosition.x,
            0.f);
  EXPECT_EQ(sayfalar.sayfalar.back()->GetComponent<cp::UIRect>()->anchoredPosition.x, BolumSayfalari::kUzak);
  const std::string kutu = "B_G1_B" + std::to_string(sayfalar.sayfaBasina);
  s.obj(kutu).GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
  ASSERT_TRUE(ui.PressButton(kutu));
  EXPECT_EQ(s.k().BolumNo, sayfalar.sayfaBasina);
}

TEST(BolumSayfalari, OpensOnThePageOfTheFurthestOpenLevel) {
  struct Case {
    int acik;  // levels 1..acik open
    int sayfa;
  } cases[] = {{1, 0}, {10, 0}, {11, 1}, {20, 1}};
  for (const Case& c : cases) {
    cptest::ParkSahnesi s(0);
    for (int b = 1; b <= c.acik; ++b) Myprefs::SetInt(kayit::BolumDurumu(1, b), kayit::kDurumUcYildiz);
    const int n = BolumKatalogu::Ortak(s.engine()).BolumSayisi(1);
    for (int b = c.acik + 1; b <= n; ++b) Myprefs::SetInt(kayit::BolumDurumu(1, b), kayit::kDurumKilitli);
    ASSERT_TRUE(s.engine().ui().PressButton("B_anamenu_hazirlik"));
    s.Run(0.1);
    ASSERT_EQ(s.engine().sceneName(), "Menu");
    s.engine().LoadSceneNow("Oyun_Park");
    s.Run(0.1);
    EXPECT_EQ(s.obj("gorev1_paneli").GetComponent<BolumSayfalari>()->sayfa(), c.sayfa) << c.acik;
  }
}

// The next level's box is found by name though its page is not shown.
TEST(BolumSayfalari, NextLevelAcrossAPageStarts) {
  cptest::ParkSahnesi s(1);
  const int son = s.obj("gorev1_paneli").GetComponent<BolumSayfalari>()->sayfaBasina;
  Myprefs::SetInt(kayit::BolumDurumu(1, son), kayit::kDurumAcik);
  s.k().GorevKutusuDinleyici(1, son, true);
  s.Run(2);
  s.k().SonrakiBolum();
  EXPECT_EQ(s.k().BolumNo, son + 1);
  EXPECT_TRUE(s.k().zamanisleyici);
  EXPECT_FALSE(s.obj("arayuz_hazirlik").activeSelf());
}

}  // namespace
