// End to end on the real car and physics: a level box is tapped, an input script drives,
// and the record shows what happened; a crash-script fails; a replay restarts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "sim/InputScript.h"
#include "levels/BolumKatalogu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "platform/math.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"
#include "katalog_dilimleri.h"
#include "surus_yardimci.h"

namespace {

std::string BetikAdi(int g, int b) { return "g" + std::to_string(g) + "b" + std::to_string(b) + ".txt"; }

using cptest::Dilim;

class UctanUcaDilim : public ::testing::TestWithParam<Dilim> {};

// Every level of the catalogue is won with three stars by its drive, played from the
// level panel (turning its pages) on the car as it drives.
TEST_P(UctanUcaDilim, EveryLevelIsWonWithThreeStarsByItsScript) {
  const Dilim& d = GetParam();
  ASSERT_TRUE(d.hata.empty()) << d.hata;
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  for (int b = d.ilk; b <= d.son; ++b) {
    std::string betik = cptest::SurusBetigi(BetikAdi(d.gorev, b));
    ASSERT_FALSE(betik.empty()) << BetikAdi(d.gorev, b);
    cptest::SurusSonucu r = cptest::Sur(d.gorev, b, betik, 90);
    SCOPED_TRACE(BetikAdi(d.gorev, b) + "\n" + r.trace);
    EXPECT_TRUE(r.parked);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.missedPresses.empty());
    EXPECT_EQ(r.hasarsayaci, 0);
    EXPECT_EQ(r.status, 3);
    EXPECT_GT(r.bestTime, 3.5f);  // start cover and outcome wait at least
    // First win: 3 B + 50 + 50 (no collision) + 1500 / rounded time, the last level of a
    // mission too.
    int want = 3 * b + 100 + 1500 / cp::RoundHalfEven(r.bestTime);
    EXPECT_EQ(r.kupa, want);
  }
}

INSTANTIATE_TEST_SUITE_P(Katalog, UctanUcaDilim, ::testing::ValuesIn(cptest::Dilimler()), cptest::DilimAdi);

// The slices cover every level of the catalogue, each once.
TEST(UctanUca, TheSlicesCoverEveryLevelOnce) {
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  ASSERT_TRUE(k.hatalar().empty()) << k.hatalar().front();
  std::vector<std::pair<int, int>> gorulen;
  for (const Dilim& d : cptest::Dilimler())
    for (int b = d.ilk; b <= d.son; ++b) gorulen.push_back({d.gorev, b});
  std::vector<std::pair<int, int>> hepsi;
  for (int g : k.Gorevler())
    for (int b = 1; b <= k.BolumSayisi(g); ++b) hepsi.push_back({g, b});
  EXPECT_EQ(gorulen, hepsi);
  EXPECT_GE(hepsi.size(), 8u);
}

TEST(UctanUca, Mission1Level1FromTheBoxTapToTheRecord) {
  cptest::ParkSahnesi s;
  cp::InputScriptPlayer player(cp::ParseInputScript(cptest::SurusBetigi("g1b1.txt"), "g1b1.txt"));
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 2)), kayit::kDurumKilitli);
  while (s.engine().time() < 20) {
    player.BeforeFrame(s.engine(), s.te().dt());
    s.Step();
  }
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 1)), 3);
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 2)), kayit::kDurumAcik);  // unlocked
  EXPECT_EQ(Myprefs::GetInt(kayit::GorevYildiz(1)), 3);
  EXPECT_EQ(Myprefs::GetInt(kayit::kTumYildiz), 3);
  float best = Myprefs::GetFloat(kayit::EnIyiSure(1, 1));
  EXPECT_GT(best, 3.5f);
  EXPECT_LT(best, s.k().zaman);  // the clock runs on on the result panel
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), 3 + 100 + 1500 / cp::RoundHalfEven(best));
  EXPECT_TRUE(s.obj("arayuz_oyunsonu").activeSelf());
  EXPECT_TRUE(s.element(9)->GetComponent<cp::Button>()->interactable);
  ASSERT_FALSE(s.services().reportedScores.empty());
  EXPECT_EQ(s.services().reportedScores.back().score, Myprefs::GetInt(kayit::kKupa));
}

TEST(UctanUca, FourHitsOnAnObstacleFailTheLevel) {
  cptest::SurusSonucu r = cptest::Sur(1, 1, cptest::SurusBetigi("g1b1_carpma.txt"), 40);
  SCOPED_TRACE(r.trace);
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.parked);
  EXPECT_EQ(r.hasarsayaci, 3);
  EXPECT_FLOAT_EQ(r.allowance, 0.f);
  EXPECT_EQ(r.status, 0);    // no stars
  EXPECT_GT(r.bestTime, 0);  // a failed attempt is recorded as the best time
  EXPECT_EQ(r.kupa, 0);
}

TEST(UctanUca, ReplayRestartsTheSameLevel02SecondsAfterTheReload) {
  cptest::ParkSahnesi s;
  cp::InputScript script = cp::ParseInputScript(cptest::SurusBetigi("g1b1.txt"), "g1b1.txt");
  cp::InputScriptPlayer first(script);
  while (s.engine().time() < 18) {
    first.BeforeFrame(s.engine(), s.te().dt());
    s.Step();
  }
  ASSERT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 1)), 3);
  const int kupa = Myprefs::GetInt(kayit::kKupa);
  const float best = Myprefs::GetFloat(kayit::EnIyiSure(1, 1));
  ASSERT_TRUE(s.engine().ui().PressButton("B_tekrar"));
  s.Step();  // reload at the end of this frame
  const double loaded = s.engine().time();
  while (!s.k().zamanisleyici) s.Step();
  EXPECT_NEAR(s.engine().time() - loaded, 0.2 + s.te().dt(), s.te().dt() + 1e-6);
  EXPECT_EQ(s.k().BolumNo, 1);
  EXPECT_EQ(Myprefs::GetString(kayit::kParkYenidenOyna), "0");
  // The same drive again, from the new start (the script's tap is already done).
  cp::InputScript again;
  const double start = s.engine().time();
  for (auto e : script.events) {
    if (e.kind == cp::InputEvent::Kind::Press) continue;
    e.time += start - 0.1;
    again.events.push_back(e);
  }
  cp::InputScriptPlayer second(again);
  while (s.engine().time() < start + 18) {
    second.BeforeFrame(s.engine(), s.te().dt());
    s.Step();
  }
  EXPECT_EQ(Myprefs::GetInt(kayit::BolumDurumu(1, 1)), 3);
  const float best2 = Myprefs::GetFloat(kayit::EnIyiSure(1, 1));
  EXPECT_LE(best2, best);
  // A replay pays only for a new record: 100 without a collision, else nothing.
  EXPECT_EQ(Myprefs::GetInt(kayit::kKupa), kupa + (best2 < best ? 100 : 0));
}

TEST(UctanUca, TheSameScriptEndsInTheSameStateEveryRun) {
  std::string betik = cptest::SurusBetigi("g2b2.txt");
  cptest::SurusSonucu a = cptest::Sur(2, 2, betik, 30), b = cptest::Sur(2, 2, betik, 30);
  EXPECT_EQ(a.trace, b.trace);
  EXPECT_EQ(a.bestTime, b.bestTime);
  EXPECT_EQ(a.carPos, b.carPos);
}

// A drive recorded while it is played replays to the same result.
TEST(UctanUca, ARecordedDriveReplaysToTheSameRecord) {
  std::string recorded;
  float best = 0;
  {
    cptest::ParkSahnesi s;
    cp::InputScriptPlayer player(cp::ParseInputScript(cptest::SurusBetigi("g1b1.txt"), "g1b1.txt"));
    cp::InputScriptRecorder rec(s.engine());
    while (s.engine().time() < 16) {
      player.BeforeFrame(s.engine(), s.te().dt());
      s.Step();
      rec.AfterFrame();
    }
    recorded = cp::FormatInputScript(rec.script());
    best = Myprefs::GetFloat(kayit::EnIyiSure(1, 1));
  }
  ASSERT_GT(best, 0.f);
  EXPECT_NE(recorded.find("press B_G1_B1"), std::string::npos);
  cptest::SurusSonucu r = cptest::Sur(1, 1, recorded, 20);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.bestTime, best);
}

// A drive on the keyboard, recorded as the front end reports the keys, replays the same:
// the keys come back as keys (the steering keys' ramp and a shortcut key included) and
// the axes carry only what the keys did not give them, so nothing is counted twice.
TEST(UctanUca, AKeyboardDriveRecordedReplaysTheSame) {
  struct Durum {
    cp::Vec3 car{0.f}, camera{0.f};
    float yaw = 0;
  };
  auto durum = [](cptest::ParkSahnesi& s) {
    return Durum{s.car().transform().position(), s.engine().MainCamera()->sceneObject().transform().position(),
                 s.car().transform().eulerAngles().y};
  };
  // Which keys are down from when: up full throttle, a turn on the steering keys, the
  // camera key tapped within one frame, throttle off and a brake on the space bar.
  struct Tus {
    double t;
    cp::Key key;
    bool down;
  };
  const std::vector<Tus> tuslar = {
      {1.8, cp::Key::Up, true},     {2.6, cp::Key::Right, true}, {3.4, cp::Key::Right, false},
      {3.5, cp::Key::Left, true},   {3.9, cp::Key::C, true},     {3.9, cp::Key::C, false},
      {4.2, cp::Key::Left, false},  {4.6, cp::Key::Up, false},   {4.6, cp::Key::Space, true},
  };
  std::string recorded;
  Durum live;
  {
    cptest::ParkSahnesi s;
    cp::InputScriptPlayer player(cp::ParseInputScript("0.1 press B_G1_B1\n", "kutu"));
    cp::InputScriptRecorder rec(s.engine());
    std::size_t next = 0;
    while (s.engine().time() < 6) {
      // As the front end does: keys first, then the frame.
      const double until = s.engine().time() + s.te().dt() + 1e-9;
      for (; next < tuslar.size() && tuslar[next].t <= until; ++next)
        s.engine().input().SetKey(tuslar[next].key, tuslar[next].down);
      player.BeforeFrame(s.engine(), s.te().dt());
      s.Step();
      rec.AfterFrame();
    }
    recorded = cp::FormatInputScript(rec.script());
    live = durum(s);
  }
  for (const char* line : {"key Up down", "key Right down", "key Left up", "key C down", "key C up", "key Space down",
                           "press B_G1_B1"})
    EXPECT_NE(recorded.find(line), std::string::npos) << line << "\n" << recorded;
  for (const char* axis : {" axis Direksiyon ", " axis Gaz ", " axis Fren "})  // every axis value came from keys
    EXPECT_EQ(recorded.find(axis), std::string::npos) << recorded;

  cptest::ParkSahnesi s;
  cp::InputScriptPlayer replay(cp::ParseInputScript(recorded, "kayit"));
  while (s.engine().time() < 6) {
    replay.BeforeFrame(s.engine(), s.te().dt());
    s.Step();
  }
  EXPECT_TRUE(replay.missedPresses().empty());
  const Durum again = durum(s);
  EXPECT_EQ(again.car, live.car);
  EXPECT_EQ(again.yaw, live.yaw);
  EXPECT_EQ(again.camera, live.camera);
  // The drive did move and turn, and the camera key changed the view.
  EXPECT_GT(glm::length(live.car - cp::Vec3(0.f, 0.f, -1.f)), 2.f);
  EXPECT_NE(live.yaw, 0.f);
}

// The executable itself plays a script headless and leaves the record on disk.
TEST(UctanUca, CommandLineInputScriptWinsTheLevel) {
  auto dir = std::filesystem::temp_directory_path() / ("cakarpark-e2e-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto run = [&](const std::string& args) {
    std::string cmd = std::string(CP_BINARY) + " --data-dir " + dir.string() + " " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    int st = p ? pclose(p) : -1;
    return std::make_pair(WIFEXITED(st) ? WEXITSTATUS(st) : -1, out);
  };
  auto [st, out] = run("--scene Oyun_Park --headless --seconds 16 --input " + std::string(CP_TEST_FIXTURES) +
                       "/surus/g1b1.txt");
  EXPECT_EQ(st, 0) << out;
  auto [st2, durum] = run("prefs get d:g1b1");
  EXPECT_EQ(st2, 0) << durum;
  EXPECT_EQ(durum, "3\n");
  auto [st3, m2] = run("--scene Oyun_Park --mission 2 --headless --seconds 22 --input " +
                       std::string(CP_TEST_FIXTURES) + "/surus/g2b1.txt");
  EXPECT_EQ(st3, 0) << m2;
  auto [st4, durum2] = run("prefs get d:g2b1");
  EXPECT_EQ(durum2, "3\n");
  std::filesystem::remove_all(dir);
}

// With the desktop's own rewarded video: a won level, the double-reward button pressed on
// the result panel, the clip watched to the end: three times the reward in all.
TEST(UctanUca, CommandLineDoubleRewardWithTheLocalVideo) {
  auto dir = std::filesystem::temp_directory_path() / ("cakarpark-odul-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string betik = (dir / "odul.txt").string();
  {
    FILE* f = std::fopen(betik.c_str(), "w");
    std::string text = cptest::SurusBetigi("g1b1.txt") + "13 press Button\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  auto run = [&](const std::string& args) {
    std::string cmd = std::string(CP_BINARY) + " --data-dir " + dir.string() + " " + args + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf;
    while (p && fgets(buf.data(), buf.size(), p)) out += buf.data();
    int st = p ? pclose(p) : -1;
    return std::make_pair(WIFEXITED(st) ? WEXITSTATUS(st) : -1, out);
  };
  // Seed 1 draws a number of at most 7: a video is requested at the scene start.
  auto [st, out] = run("--scene Oyun_Park --headless --seconds 20 --seed 1 --input " + betik);
  ASSERT_EQ(st, 0) << out;
  auto [s1, best] = run("prefs get s:g1b1");
  auto [s2, kupa] = run("prefs get kupa");
  auto [s3, ad] = run("prefs get ad_reward");
  int h = 3 + 100 + 1500 / cp::RoundHalfEven(std::stof(best));
  EXPECT_EQ(kupa, std::to_string(3 * h) + "\n");
  EXPECT_EQ(ad, "1\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
