// The leaderboard panel through the real program headless, driven by an input script:
// opened signed out it asks for a sign-in; signed in from the panel the boards are empty;
// a level won afterwards puts the player on the overall board with the trophies the
// record holds and on the level's board with the time the record holds; the next start
// (signed in at boot) shows the same rows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_support.h"

namespace {

namespace fs = std::filesystem;

using cptest::Calisma;
using cptest::Oku;

// The game as a player named Polis on this machine.
Calisma Calistir(const std::string& args, const fs::path& dir) {
  return cptest::Calistir(args, dir, "USER=Polis LOGNAME=Polis");
}

// Each line in order in `log`, one after another.
void Sirayla(const std::string& log, const std::vector<std::string>& satirlar) {
  std::size_t at = 0;
  for (const std::string& s : satirlar) {
    const std::size_t n = log.find(s, at);
    ASSERT_NE(n, std::string::npos) << "no \"" << s << "\" after what came before:\n" << log;
    at = n + s.size();
  }
}

TEST(LiderlikBetigi, SignedOutThenSignedInThenAWinOnBothBoards) {
  const fs::path surus = fs::path(CP_TEST_FIXTURES) / "surus" / "g1b1.txt";
  ASSERT_TRUE(fs::exists(surus));
  const fs::path dir = fs::temp_directory_path() / ("cakarpark-liderlik-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string veri = "--data-dir " + (dir / "veri").string();

  // From the menu with nobody signed in: the panel, its sign-in, back, mission 1, and
  // level 1's shipped drive 3 s later (a whole number of frames and physics steps, so it
  // drives as it was planned); then the main menu, the panel, the level's board.
  double son = 0;
  {
    std::ofstream betik(dir / "betik.txt");
    betik << "0.5 press B_Liderlik\n1.0 press B_Liderlik_giris\n1.5 press B_Liderlik_geri\n2.0 press Gorev_1\n";
    std::ifstream in(surus);
    for (std::string satir; std::getline(in, satir);) {
      if (satir.empty() || satir[0] == '#') continue;
      std::istringstream ss(satir);
      double t = 0;
      ss >> t;
      std::string geri;
      std::getline(ss, geri);
      son = std::max(son, t + 3.0);
      char zaman[32];
      std::snprintf(zaman, sizeof zaman, "%.2f", t + 3.0);
      betik << zaman << geri << "\n";
    }
    betik << son + 4.0 << " press B_anamenu\n" << son + 5.0 << " press B_Liderlik\n"
          << son + 5.5 << " press B_Liderlik_sonraki\n";
  }
  Calisma r = Calistir(veri + " --scene Menu --headless --seed 1 --seconds " + std::to_string(son + 6.5) + " --input " +
                           (dir / "betik.txt").string(),
                       dir);
  ASSERT_EQ(r.durum, 0) << r.cikti;
  EXPECT_EQ(r.cikti.find("cakarpark: "), std::string::npos) << "the run complained:\n" << r.cikti;

  // What the record holds after the win: the trophies and the level's time.
  const Calisma kupa = Calistir(veri + " prefs get kupa", dir);
  const Calisma sure = Calistir(veri + " prefs get s:g1b1", dir);
  ASSERT_EQ(kupa.durum, 0);
  ASSERT_EQ(sure.durum, 0);
  const int k = std::stoi(kupa.cikti);
  const double s = std::stod(sure.cikti);
  ASSERT_GT(k, 0) << "the drive did not win";
  ASSERT_GT(s, 0);
  char mmss[16];
  std::snprintf(mmss, sizeof mmss, "%02d:%02d", static_cast<int>(s / 60), static_cast<int>(std::fmod(s, 60.0)));
  const std::string log = Oku(dir / "veri" / "cakarpark.log");
  Sirayla(log, {"leaderboard: overall: signed out", "leaderboard: overall: signing in", "leaderboard: overall: empty",
                "leaderboard: overall: 1 lines; your row 1. Polis " + std::to_string(k) + "\n",
                "leaderboard: mission 1 level 1: 1 lines; your row 1. Polis " + std::string(mmss) + " 0 hits"});

  // The next start signs in at boot: the panel has the rows at once.
  {
    std::ofstream betik(dir / "betik2.txt");
    betik << "3.0 press B_Liderlik\n3.5 press B_Liderlik_sonraki\n";
  }
  r = Calistir(veri + " --headless --seed 1 --seconds 4.5 --input " + (dir / "betik2.txt").string(), dir);
  ASSERT_EQ(r.durum, 0) << r.cikti;
  const std::string log2 = Oku(dir / "veri" / "cakarpark.log");
  Sirayla(log2, {"leaderboard: overall: 1 lines; your row 1. Polis " + std::to_string(k) + "\n",
                 "leaderboard: mission 1 level 1: 1 lines; your row 1. Polis " + std::string(mmss) + " 0 hits"});
  EXPECT_EQ(log2.find("signed out"), std::string::npos) << log2;
  fs::remove_all(dir);
}

}  // namespace
