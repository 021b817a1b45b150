// The result panel on the keys and the pad: it comes up while the player may still be
// braking with Space or the pad's A, which also use the focused button. A press in its
// first half second was meant for the car; after that the panel is worked as any menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"
#include "sim/InputScript.h"
#include "support/park_sahnesi.h"
#include "surus_yardimci.h"

namespace {

// Mission 1's first level opened from its box with the keys (the first Return shows the
// focus, the second opens the box), so the focus is shown when the result comes up,
// then the drive of that file.
std::string Surus(const std::string& dosya) {
  std::istringstream in(cptest::SurusBetigi(dosya));
  std::string out = "0.02 key Return down\n0.04 key Return up\n0.08 key Return down\n0.10 key Return up\n", satir;
  while (std::getline(in, satir))
    if (satir.find("press B_G1_B1") == std::string::npos) out += satir + "\n";
  return out;
}

struct Sonuc {
  double panel = -1;        // game time the result panel was first seen up
  bool sonraki = false;     // the next level started
  bool hala = false;        // the result panel is still up at the end
  std::string odak;         // the focused widget 1.5 s after the panel came up
};

// Plays the drive with `ekler` (lines whose times count from the moment the result
// panel comes up, `panel`) and runs until 1.5 s after that moment.
Sonuc Oyna(double panel, const std::string& ekler, const std::string& dosya = "g1b1.txt") {
  // The drive's lines and the added ones, in the order of their times.
  std::vector<std::pair<double, std::string>> olaylar;
  auto ekle = [&olaylar](const std::string& metin, double kaydir) {
    std::istringstream in(metin);
    std::string satir;
    while (std::getline(in, satir)) {
      std::istringstream s(satir);
      double t = 0;
      std::string kalan;
      if (satir.empty() || satir[0] == '#' || !(s >> t)) continue;
      std::getline(s, kalan);
      olaylar.push_back({kaydir + t, kalan});
    }
  };
  ekle(Surus(dosya), 0);
  ekle(ekler, panel);
  std::stable_sort(olaylar.begin(), olaylar.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string betik;
  for (const auto& [t, kalan] : olaylar) betik += std::to_string(t) + kalan + "\n";
  cptest::ParkSahnesi s(1);
  s.CardAlreadySeen();
  cp::InputScriptPlayer player(cp::ParseInputScript(betik, "betik.txt"));
  Sonuc r;
  const double son = panel > 0 ? panel + 1.5 : 40;
  while (s.engine().time() < son) {
    player.BeforeFrame(s.engine(), s.te().dt());
    s.Step();
    if (r.panel < 0 && s.obj("arayuz_oyunsonu").activeInHierarchy()) r.panel = s.engine().time();
    if (s.k().BolumNo == 2) r.sonraki = true;
  }
  if (cp::Selectable* f = s.engine().ui().Focused()) r.odak = f->sceneObject().name();
  r.hala = s.k().arayuz_oyunsonu && s.k().arayuz_oyunsonu->activeInHierarchy();
  return r;
}

TEST(SonucTuslari, ABrakePressAsTheResultComesUpIsNoNext) {
  const Sonuc ilk = Oyna(0, "");
  ASSERT_GT(ilk.panel, 5) << "the drive did not park";
  EXPECT_FALSE(ilk.sonraki);
  const double p = ilk.panel;
  struct Case {
    const char* what;
    const char* ekler;
    bool sonraki;
    const char* odak;  // nullptr: not checked
  } cases[] = {
      {"Space held from before the result until after it", "-1.0 key Space down\n1.2 key Space up\n", false, nullptr},
      {"Space tapped as the result comes up", "0.02 key Space down\n0.04 key Space up\n", false, nullptr},
      {"Space tapped a third of a second after", "0.33 key Space down\n0.36 key Space up\n", false, nullptr},
      {"the pad's A tapped a third of a second after", "0.33 key PadA down\n0.36 key PadA up\n", false, nullptr},
      {"a brake held into the panel and let go, then a fresh Space",
       "-0.5 key Space down\n0.7 key Space up\n0.9 key Space down\n0.95 key Space up\n", true, nullptr},
      {"a tap too early, then one on purpose", "0.2 key Space down\n0.25 key Space up\n0.8 key Space down\n0.85 key Space up\n",
       true, nullptr},
      {"Return after the panel has been up a while", "0.7 key Return down\n0.75 key Return up\n", true, nullptr},
      {"the pad's A after the panel has been up a while", "0.7 key PadA down\n0.75 key PadA up\n", true, nullptr},
      {"the arrows move the focus at once", "0.1 key Left down\n0.15 key Left up\n", false, "B_anamenu"},
  };
  for (const Case& c : cases) {
    const Sonuc r = Oyna(p, c.ekler);
    EXPECT_DOUBLE_EQ(r.panel, p) << c.what;
    EXPECT_EQ(r.sonraki, c.sonraki) << c.what;
    EXPECT_EQ(r.hala, !c.sonraki) << c.what;
    if (c.odak) {
      EXPECT_EQ(r.odak, c.odak) << c.what;
    }
  }
}

// A failed level's result comes up under the brake too; its focus is on the replay.
TEST(SonucTuslari, ABrakePressAsAFailureComesUpIsNoReplay) {
  const Sonuc ilk = Oyna(0, "", "g1b1_carpma.txt");
  ASSERT_GT(ilk.panel, 5) << "the drive did not fail the level";
  ASSERT_EQ(ilk.odak, "B_tekrar");
  struct Case {
    const char* what;
    const char* ekler;
    bool hala;
  } cases[] = {
      {"Space tapped a third of a second after", "0.33 key Space down\n0.36 key Space up\n", true},
      {"Space after the panel has been up a while", "0.7 key Space down\n0.75 key Space up\n", false},
  };
  for (const Case& c : cases) {
    const Sonuc r = Oyna(ilk.panel, c.ekler, "g1b1_carpma.txt");
    EXPECT_EQ(r.hala, c.hala) << c.what;
  }
}

}  // namespace
