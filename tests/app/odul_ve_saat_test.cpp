// Through the executable, as a player has it: the reward of a mission's last level and
// the clock behind the first level's how-to-play card, read back with the prefs tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Calistir(const std::string& args, int* status = nullptr) {
  std::string cmd = std::string(CP_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 512> buf;
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int st = pclose(p);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

std::string Oku(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A script with every event after the box's press moved `saniye` later: a player who
// reads for that long before touching a control.
std::string Geciktir(const std::string& betik, double saniye) {
  std::istringstream in(betik);
  std::ostringstream out;
  std::string satir;
  bool basildi = false;
  while (std::getline(in, satir)) {
    std::istringstream s(satir);
    double t = 0;
    std::string tur;
    if (satir.empty() || satir[0] == '#' || !(s >> t >> tur)) {
      out << satir << "\n";
      continue;
    }
    if (basildi) t += saniye;
    if (tur == "press" && satir.find(" B_G") != std::string::npos && satir.find("sayfa") == std::string::npos)
      basildi = true;
    std::string kalan;
    std::getline(s, kalan);
    char zaman[32];
    std::snprintf(zaman, sizeof zaman, "%.2f", t);
    out << zaman << " " << tur << kalan << "\n";
  }
  return out.str();
}

// The number of levels of mission 1, as its drives are shipped (one per level).
int SonBolum() {
  int n = 0;
  const std::regex ad("g1b([0-9]+)\\.txt");
  for (const auto& f : fs::directory_iterator(std::string(CP_TEST_FIXTURES) + "/surus")) {
    std::smatch m;
    const std::string s = f.path().filename().string();
    if (std::regex_match(s, m, ad)) n = std::max(n, std::stoi(m[1]));
  }
  return n;
}

class OdulVeSaat : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cakarpark-odul-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A player's data folder of its own for each run.
  std::string Klasor(const std::string& ad) const { return "--data-dir " + (dir_ / ad).string(); }
  std::string Al(const std::string& ad, const std::string& anahtar) {
    std::string v = Calistir(Klasor(ad) + " prefs get " + anahtar);
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    return v;
  }
  void Ayarla(const std::string& ad, const std::string& anahtar, const std::string& deger) {
    int st = -1;
    std::string out = Calistir(Klasor(ad) + " prefs set " + anahtar + " " + deger, &st);
    ASSERT_EQ(st, 0) << out;
  }
  void Sur(const std::string& ad, const std::string& betik, double saniye) {
    const fs::path f = dir_ / (ad + ".txt");
    std::ofstream(f) << betik;
    int st = -1;
    std::string out = Calistir(Klasor(ad) + " --headless --scene Oyun_Park --mission 1 --seed 8 --seconds " +
                                   std::to_string(saniye) + " --input " + f.string(),
                               &st);
    ASSERT_EQ(st, 0) << out;
  }
  fs::path dir_;
};

// The last level of a mission pays its first win like any other level's first win.
TEST_F(OdulVeSaat, TheLastLevelsFirstCleanWinCreditsItsReward) {
  const int B = SonBolum();
  ASSERT_GE(B, 2);
  const std::string betik = Oku(std::string(CP_TEST_FIXTURES) + "/surus/g1b" + std::to_string(B) + ".txt");
  ASSERT_FALSE(betik.empty());
  Ayarla("son", "d:g1b" + std::to_string(B), "0");
  Ayarla("son", "ilk_ipucu", "1");
  Sur("son", betik, 70);
  ASSERT_EQ(Al("son", "d:g1b" + std::to_string(B)), "3");
  const float t = std::stof(Al("son", "s:g1b" + std::to_string(B)));
  ASSERT_GT(t, 3.5f);
  const int r = static_cast<int>(std::nearbyint(t));  // halves to even, as the reward rounds
  EXPECT_EQ(Al("son", "kupa"), std::to_string(3 * B + 100 + 1500 / r));
  // Its replay, no faster, pays nothing: the first win was the first.
  Sur("son", betik, 70);
  EXPECT_EQ(Al("son", "kupa"), std::to_string(3 * B + 100 + 1500 / r));
}

// The same drive played again parks at the very time on record: no record bonus, however
// often it is played. Level 3's clock (13.2666664 s) is kept as 13.26667, above itself.
TEST_F(OdulVeSaat, TheSameDriveAgainEarnsNoRecordBonus) {
  const std::string betik = Oku(std::string(CP_TEST_FIXTURES) + "/surus/g1b3.txt");
  ASSERT_FALSE(betik.empty());
  Ayarla("ayni", "d:g1b3", "0");
  Sur("ayni", betik, 30);
  ASSERT_EQ(Al("ayni", "d:g1b3"), "3");
  const std::string best = Al("ayni", "s:g1b3"), kupa = Al("ayni", "kupa");
  ASSERT_NE(kupa, "0");
  for (int i = 0; i < 2; ++i) {
    Sur("ayni", betik, 30);
    EXPECT_EQ(Al("ayni", "kupa"), kupa) << "replay " << i + 1;
    EXPECT_EQ(Al("ayni", "s:g1b3"), best) << "replay " << i + 1;
  }
}

// Reading the how-to-play card is no part of the drive: a player who reads it for 8 s
// before driving gets the time and the reward of one who never saw it.
TEST_F(OdulVeSaat, ReadingTheCardFor8SecondsChangesNeitherTimeNorReward) {
  const std::string betik = Oku(std::string(CP_TEST_FIXTURES) + "/surus/g1b1.txt");
  ASSERT_FALSE(betik.empty());
  Ayarla("gordu", "ilk_ipucu", "1");  // saw the card in an earlier visit
  Sur("gordu", betik, 40);
  Sur("okudu", Geciktir(betik, 8.0), 48);
  ASSERT_EQ(Al("gordu", "d:g1b1"), "3");
  ASSERT_EQ(Al("okudu", "d:g1b1"), "3");
  EXPECT_EQ(Al("okudu", "ilk_ipucu"), "1");  // the card was up
  const float gordu = std::stof(Al("gordu", "s:g1b1")), okudu = std::stof(Al("okudu", "s:g1b1"));
  EXPECT_NEAR(okudu, gordu, 0.02f);
  EXPECT_EQ(Al("okudu", "kupa"), Al("gordu", "kupa"));
  EXPECT_NE(Al("gordu", "kupa"), "0");
}

}  // namespace
