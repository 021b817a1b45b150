// A player with only a keyboard, and one with only a gamepad, through the real program
// headless: from the boot screen into mission 1, a level won, on to the next, paused by
// the window losing the focus (and still paused when it comes back), resumed, paused and
// resumed by each pause key, out to the main menu through the pause menu, and the game
// quit through the question the back key asks. No tap and no scripted axis of the game's
// own: the drive is the level's shipped drive played on the keys (or the pad's triggers).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sim/InputScript.h"
#include "support/program_support.h"

namespace {

namespace fs = std::filesystem;

using cptest::Calisma;
using cptest::Calistir;
using cptest::Oku;

// The physics step; the runs below use it as their frame too, so that a key held for a
// step gives the axis that step exactly.
constexpr double kAdim = 0.02;

// One control's presses, as many steps held as the drive's axis asks (a throttle of 0.4
// holds the key two steps in five), spread evenly.
void Darbeler(const std::vector<std::pair<double, float>>& degerler, double bitis, double kaydir, const std::string& arti,
              const std::string& eksi, std::vector<std::pair<double, std::string>>& out) {
  double birikim = 0;
  std::string basili;
  for (int i = 0; i * kAdim < bitis; ++i) {
    const double t = i * kAdim;
    float v = 0;
    for (auto& [tt, vv] : degerler)
      if (tt <= t + 1e-9) v = vv;
    std::string simdi;
    birikim += std::abs(v);
    if (birikim >= 0.5) {
      birikim -= 1;
      simdi = v > 0 ? arti : eksi;
    }
    if (simdi != basili) {
      if (!basili.empty()) out.push_back({kaydir + t, "key " + basili + " up"});
      if (!simdi.empty()) out.push_back({kaydir + t, "key " + simdi + " down"});
      basili = simdi;
    }
  }
  if (!basili.empty()) out.push_back({kaydir + bitis, "key " + basili + " up"});
}

// The shipped drive of a level as the pad (or, for a drive that does not steer, the
// keyboard) plays it, from `bas` on.
std::vector<std::pair<double, std::string>> Surus(const std::string& dosya, double bas, bool pad) {
  const cp::InputScript s = cp::LoadInputScript(dosya);
  double sifir = 0;
  std::map<std::string, std::vector<std::pair<double, float>>> eksen;
  double son = 0;
  for (const cp::InputEvent& e : s.events) {
    if (e.kind == cp::InputEvent::Kind::Press) sifir = e.time;  // the level box's tap
    if (e.kind != cp::InputEvent::Kind::Axis) continue;
    eksen[e.name].push_back({e.time - sifir, e.value});
    son = std::max(son, e.time - sifir);
  }
  std::vector<std::pair<double, std::string>> out;
  const double bitis = son + 4;
  if (pad) {
    for (auto& [t, v] : eksen["Gaz"]) {
      out.push_back({bas + t, "axis PadRightTrigger " + std::to_string(std::max(v, 0.f))});
      out.push_back({bas + t, "axis PadLeftTrigger " + std::to_string(std::max(-v, 0.f))});
    }
    for (auto& [t, v] : eksen["Direksiyon"]) out.push_back({bas + t, "axis PadLeftX " + std::to_string(v)});
    Darbeler(eksen["Fren"], bitis, bas, "PadA", "PadA", out);
  } else {
    Darbeler(eksen["Gaz"], bitis, bas, "Up", "Down", out);
    Darbeler(eksen["Direksiyon"], bitis, bas, "Right", "Left", out);
    Darbeler(eksen["Fren"], bitis, bas, "Space", "Space", out);
  }
  return out;
}

// A drive written with the keyboard's own keys (the steering keys turn the wheel at their
// own pace, so a wheel that a drive sets to any value cannot be played on them), from `bas` on.
std::vector<std::pair<double, std::string>> KlavyeSurusu(const std::string& dosya, double bas) {
  const cp::InputScript s = cp::LoadInputScript(dosya);
  double sifir = 0;
  std::vector<std::pair<double, std::string>> out;
  for (const cp::InputEvent& e : s.events) {
    if (e.kind == cp::InputEvent::Kind::Press) sifir = e.time;  // the level box's tap
    if (e.kind == cp::InputEvent::Kind::Key)
      out.push_back({bas + e.time - sifir, "key " + e.name + (e.value > 0 ? " down" : " up")});
  }
  return out;
}

// The level the players win: mission 1's first, and the level after it. The pad plays
// its shipped drive; the keyboard a drive of its own keys (g1b1_klavye.txt).
struct Secilen {
  int bolum = 0;
  std::string surus;
  std::string klavye;
};
Secilen SecilenBolum() {
  const std::string d = std::string(CP_TEST_FIXTURES) + "/surus/";
  if (!fs::exists(d + "g1b1.txt") || !fs::exists(d + "g1b1_klavye.txt") || !fs::exists(d + "g1b2.txt")) return {};
  return {1, d + "g1b1.txt", d + "g1b1_klavye.txt"};
}

struct Oyuncu {
  const char* ad;
  bool pad;
  const char* sec;       // uses the focused widget
  const char* geri;      // the back key
  const char* duraklat;  // a pause key other than the back key
  const char* duraklat2;
  const char* asagi;
  const char* sola;
};

class KlavyeVePad : public ::testing::TestWithParam<Oyuncu> {};

TEST_P(KlavyeVePad, FromBootThroughAWonLevelToTheNextPausedResumedAndQuit) {
  const Oyuncu& o = GetParam();
  const Secilen secilen = SecilenBolum();
  ASSERT_GT(secilen.bolum, 0) << "mission 1's first two drives and the keyboard's drive of level 1 are not there";
  const std::string g = "g1b" + std::to_string(secilen.bolum), sonrakiG = "g1b" + std::to_string(secilen.bolum + 1);
  const fs::path dir = fs::temp_directory_path() /
                       ("cakarpark-kontroller-" + std::to_string(::getpid()) + "-" + o.ad);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::pair<double, std::string>> olaylar;
  auto bas = [&](double t, const std::string& tus) {
    if (tus.rfind("axis ", 0) == 0) {  // a stick pushed and let go
      olaylar.push_back({t, tus + " -1"});
      olaylar.push_back({t + 0.05, tus + " 0"});
    } else {
      olaylar.push_back({t, "key " + tus + " down"});
      olaylar.push_back({t + 0.05, "key " + tus + " up"});
    }
  };
  // The menu is up by 3 s. The first key only shows the focus; the focus starts on
  // mission 1, then on the level to play next.
  bas(3.0, o.sec);
  bas(3.3, o.sec);
  bas(3.8, o.sec);
  double surusSonu = 0;
  for (auto& e : o.pad ? Surus(secilen.surus, 3.8, true) : KlavyeSurusu(secilen.klavye, 3.8)) {
    olaylar.push_back(e);
    surusSonu = std::max(surusSonu, e.first);
  }
  // The drive's last event is a few seconds after the park; the result is up 2 s after it.
  const double t0 = std::max(16.5, surusSonu + 1.0);
  bas(t0, o.sec);  // the result's next-level button has the focus
  olaylar.push_back({t0 + 2.5, "window unfocused"});
  olaylar.push_back({t0 + 2.8, "window focused"});
  bas(t0 + 3.1, o.geri);  // resumes from the pause menu the focus loss opened
  bas(t0 + 3.5, o.duraklat);
  bas(t0 + 3.8, o.duraklat);
  bas(t0 + 4.1, o.duraklat2);
  // Down the pause menu to its main-menu button.
  bas(t0 + 4.4, o.asagi);
  bas(t0 + 4.6, o.asagi);
  bas(t0 + 4.8, o.asagi);
  bas(t0 + 5.1, o.sec);
  bas(t0 + 6.1, o.geri);  // the question
  bas(t0 + 6.4, o.sola);  // to "quit"
  bas(t0 + 6.7, o.sec);
  const double cikis = t0 + 6.7;
  std::stable_sort(olaylar.begin(), olaylar.end(), [](auto& a, auto& b) { return a.first < b.first; });
  {
    std::ofstream betik(dir / "betik.txt");
    for (auto& [t, s] : olaylar) betik << t << " " << s << "\n";
  }
  for (auto& [t, s] : olaylar) {
    const bool pencere = s.rfind("window", 0) == 0, padOlayi = s.find(" Pad") != std::string::npos;
    ASSERT_TRUE(pencere || padOlayi == o.pad) << "not a " << o.ad << " player's event: " << s;
  }

  const std::string veri = "--data-dir " + (dir / "veri").string();
  // The levels before it won, so that it is the one to play next.
  for (int b = 1; b < secilen.bolum; ++b)
    ASSERT_EQ(Calistir(veri + " prefs set d:g1b" + std::to_string(b) + " 3", dir).durum, 0);
  if (secilen.bolum > 1) {  // opened by the last win
    ASSERT_EQ(Calistir(veri + " prefs set d:" + g + " 0", dir).durum, 0);
  }
  // With the totals they make, as a record the game wrote would hold them.
  const std::string yildiz = std::to_string(3 * (secilen.bolum - 1));
  ASSERT_EQ(Calistir(veri + " prefs set g1_topy " + yildiz, dir).durum, 0);
  ASSERT_EQ(Calistir(veri + " prefs set all_topy " + yildiz, dir).durum, 0);
  Calisma r = Calistir(veri + " --headless --stats --dt 0.02 --seconds 60 --input " + (dir / "betik.txt").string(), dir);
  ASSERT_EQ(r.durum, 0) << r.cikti;
  // It quit when asked, not at the end of the 60 s.
  int kareler = 0;
  const std::size_t istatistik = r.cikti.find("stats: ");
  ASSERT_NE(istatistik, std::string::npos) << r.cikti;
  ASSERT_EQ(std::sscanf(r.cikti.c_str() + istatistik, "stats: %d frames", &kareler), 1) << r.cikti;
  EXPECT_EQ(r.cikti.find("cakarpark: "), std::string::npos) << "the run complained:\n" << r.cikti;
  EXPECT_LT(kareler, (cikis + 1.0) / kAdim) << r.cikti;

  const std::string log = Oku(dir / "veri/cakarpark.log");
  std::size_t at = 0;
  for (const char* satir : {"on to the next level", "pause: paused, the window lost the focus",
                            "pause: resumed from the keys", "pause: paused from the keys", "pause: resumed from the keys",
                            "pause: paused from the keys", "kupa -> ", "menu: quitting the game"}) {
    const std::size_t n = log.find(satir, at);
    ASSERT_NE(n, std::string::npos) << "no \"" << satir << "\" after what came before:\n" << log;
    at = n + 1;
  }
  // The focus came back without resuming: one resume per key press, none more.
  std::size_t devam = 0;
  const std::string resumed = "pause: resumed";
  for (std::size_t n = log.find(resumed); n != std::string::npos; n = log.find(resumed, n + 1)) ++devam;
  EXPECT_EQ(devam, 2u) << log;
  Calisma durum = Calistir(veri + " prefs get d:" + g, dir);
  EXPECT_EQ(durum.cikti, "3\n");
  Calisma sonraki = Calistir(veri + " prefs get d:" + sonrakiG, dir);
  EXPECT_EQ(sonraki.cikti, "0\n");
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Oyuncular, KlavyeVePad,
                         ::testing::Values(Oyuncu{"klavye", false, "Return", "Escape", "P", "Escape", "Down", "Left"},
                                           Oyuncu{"pad", true, "PadA", "PadB", "PadStart", "PadBack",
                                                  "axis PadLeftY", "axis PadLeftX"}),
                         [](const auto& info) { return std::string(info.param.ad); });

}  // namespace
