// The developer tools under tools/, each run briefly for real: their output must be
// what a developer relies on, not merely an exit status of 0.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sonuc {
  int status = -1;
  std::string out;  // stdout
  std::string err;  // stderr
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Araclar : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cakarpark-araclar-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  Sonuc Calistir(const std::string& command) {
    const fs::path errFile = dir_ / "stderr.txt";
    Sonuc r;
    FILE* p = popen((command + " 2>" + errFile.string()).c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = ReadAll(errFile);
    return r;
  }

  fs::path dir_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Width and height from a PNG's header; {0, 0} for anything that is not a PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& p) {
  const std::string b = ReadAll(p);
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be = [&](std::size_t at) {
    return (unsigned(static_cast<unsigned char>(b[at])) << 24) | (unsigned(static_cast<unsigned char>(b[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(b[at + 2])) << 8) | unsigned(static_cast<unsigned char>(b[at + 3]));
  };
  return {be(16), be(20)};
}

// The handling table: every measure has a value and meets its target.
TEST_F(Araclar, AracOlcumPrintsAHandlingTableThatMeetsItsTargets) {
  const Sonuc r = Calistir(CP_ARAC_OLCUM);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("| measure ", 0), 0u) << lines[0];
  const std::regex row(R"(\| (\S(?:.*\S)?) +\| (\S(?:.*\S)?) +\| (\S(?:.*\S)?) +\| (ok|NO) \|)");
  int rows = 0;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, row)) << "not a table row: " << lines[i];
    EXPECT_EQ(m[4], "ok") << lines[i];
    ++rows;
  }
  // The measures a handling change is judged by are all there.
  for (const char* measure : {"0-50 km/h, full throttle (body speed)", "full brake from 50 km/h: distance",
                              "turning circle, full lock left (outer front wheel)", "at rest, no input, 10 s"})
    EXPECT_NE(r.out.find(measure), std::string::npos) << measure;
  EXPECT_GE(rows, 20);
}

// The drive writer steers through the waypoints into the bay; the script it writes is a
// valid input script that wins the level when the game plays it.
TEST_F(Araclar, ParkSurucuWritesADriveThatWinsTheLevelInTheGame) {
  const Sonuc r = Calistir(std::string(CP_PARK_SURUCU) + " 1 1 \"0,8;0,15\"");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("parked=1 collisions=0 status=3"), std::string::npos) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "# Mission 1, level 1: follows the author's waypoints, three stars");
  EXPECT_EQ(lines[2], "0.10 press B_G1_B1");
  const std::regex event(R"((\d+\.\d\d) axis (Direksiyon|Gaz|Fren) (-?[0-9.]+))");
  double last = 0;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, event)) << lines[i];
    const double t = std::stod(m[1]);
    EXPECT_GE(t, last) << lines[i];
    last = t;
  }
  std::ofstream(dir_ / "g1b1.txt") << r.out;

  const std::string game = std::string(CP_BINARY) + " --data-dir " + (dir_ / "veri").string();
  const Sonuc play = Calistir(game + " --headless --scene Oyun_Park --mission 1 --seconds 25 --input " +
                            (dir_ / "g1b1.txt").string());
  ASSERT_EQ(play.status, 0) << play.err;
  EXPECT_EQ(Calistir(game + " prefs get d:g1b1").out, "3\n");  // three stars

  EXPECT_EQ(Calistir(std::string(CP_PARK_SURUCU) + " 1").status, 2);
  EXPECT_EQ(Calistir(std::string(CP_PARK_SURUCU) + " 1 99").status, 2);  // no such level
  // Without waypoints it plans the way itself, and keeps the drive only when it wins.
  const Sonuc plan = Calistir(std::string(CP_PARK_SURUCU) + " 1 2");
  ASSERT_EQ(plan.status, 0) << plan.err;
  EXPECT_NE(plan.err.find("parked=1 collisions=0 status=3"), std::string::npos) << plan.err;
  EXPECT_NE(plan.out.find("# Mission 1, level 2: planned with"), std::string::npos) << plan.out;
}

// The free-drive photographer: every picture it names exists at the size asked for and
// shows something, and the road check finds the segments end to end throughout.
TEST_F(Araclar, SurusGoruntuSavesEveryViewAndFindsTheRoadWhole) {
  const Sonuc r = Calistir(std::string(CP_SURUS_GORUNTU) + " " + dir_.string() + " 320x180");
  if (r.status == 5) GTEST_SKIP() << "no GL context: " << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  int saved = 0, checks = 0;
  for (const std::string& line : Lines(r.out)) {
    if (line.rfind("saved ", 0) == 0) {
      const fs::path png = line.substr(6);
      EXPECT_EQ(png.parent_path(), dir_);
      EXPECT_EQ(PngSize(png), std::make_pair(320u, 180u)) << png;
      // A frame of one colour packs into a few hundred bytes; a drawn scene does not.
      EXPECT_GT(fs::file_size(png), 4000u) << png;
      ++saved;
    } else if (line.rfind("t=", 0) == 0) {
      EXPECT_EQ(line.substr(line.size() - 3), " ok") << line;
      ++checks;
    }
  }
  EXPECT_EQ(saved, 10);
  EXPECT_GE(checks, 30);
}

// The icon drawer writes the theme's folder layout, each PNG at its size with alpha.
TEST_F(Araclar, SimgeWritesAnIconPerSizeInTheThemeLayout) {
  const Sonuc r = Calistir(std::string(CP_SIMGE) + " " + dir_.string() + " oyun 16 48 256");
  ASSERT_EQ(r.status, 0) << r.err;
  for (unsigned size : {16u, 48u, 256u}) {
    const fs::path png = dir_ / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "oyun.png";
    EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
    EXPECT_EQ(ReadAll(png)[25], '\x06') << png << ": colour type RGBA";
  }
  for (const char* bad : {"0", "12px", "5000"})
    EXPECT_EQ(Calistir(std::string(CP_SIMGE) + " " + dir_.string() + " oyun " + bad).status, 2) << bad;
}

// The cipher's known answers come from OpenSSL's command line alone; running the script
// again must give the committed fixture back (its first line names the OpenSSL version).
TEST_F(Araclar, MakePrefsKatReproducesTheCommittedKnownAnswers) {
  if (Calistir("command -v openssl").status != 0) GTEST_SKIP() << "no openssl command";
  const fs::path out = dir_ / "kat.txt";
  const Sonuc r = Calistir("bash " CP_MAKE_PREFS_KAT " " + out.string());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> made = Lines(ReadAll(out));
  std::vector<std::string> kept = Lines(ReadAll(CP_TEST_FIXTURES "/prefs_kat.txt"));
  ASSERT_GT(made.size(), 10u);
  ASSERT_FALSE(kept.empty());
  made.erase(made.begin());
  kept.erase(kept.begin());
  EXPECT_EQ(made, kept);
}

}  // namespace

namespace {
// A disk-driver capture: `seconds` of a steady tone with the given silent stretches
// (start, length in samples) cut into it.
void WriteCapture(const fs::path& p, double seconds, std::vector<std::pair<std::size_t, std::size_t>> zeros) {
  const std::size_t n = static_cast<std::size_t>(seconds * 48000);
  std::vector<float> s(2 * n);
  for (std::size_t i = 0; i < n; ++i) s[2 * i] = s[2 * i + 1] = 0.25f + 0.1f * float(i % 7);
  for (auto [at, len] : zeros)
    for (std::size_t i = at; i < std::min(n, at + len); ++i) s[2 * i] = s[2 * i + 1] = 0.f;
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size() * 4));
}

// The held-controls sweep prints a row a level with how close its closest drive came,
// and fails, naming the setting, on a level that a held drive wins.
TEST_F(Araclar, SabitTaramaTellsALevelThatAHeldDriveWins) {
  const Sonuc r = Calistir(std::string(CP_SABIT_TARAMA) + " --gorev 1 --bolum 2 --direksiyon 1 --gaz 1 --fren 0 -j 2");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::regex row(R"(\| 1-2 \| 9 \| \d+ \| (\d+\.\d\d) \| \S+ \S+ \S+ \| none \|)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, row)) << r.out;
  EXPECT_GT(std::stod(m[1]), 0.2);
  EXPECT_NE(r.out.find("1 levels x 9 settings in"), std::string::npos) << r.out;

  // A copy of the assets whose first level has its bay straight ahead of the car.
  const fs::path assets = dir_ / "assets";
  fs::copy(CP_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  std::ofstream(assets / "levels" / "gorev1.json") << R"({"gorev": 1, "bolumler": [
    {"bolum": 1, "oyuncu": {"konum": [0, 0, -1], "yon": 0},
     "park": {"merkez": [0, 0, 14], "boyut": [3.4, 6.6], "yon": 0},
     "sinirlar": [{"konum": [-12, 0, 10], "boyut": [0.5, 1.2, 40.5]}, {"konum": [12, 0, 10], "boyut": [0.5, 1.2, 40.5]},
                  {"konum": [0, 0, -10], "boyut": [24.5, 1.2, 0.5]}, {"konum": [0, 0, 30], "boyut": [24.5, 1.2, 0.5]}]}]})";
  const Sonuc w = Calistir(std::string(CP_SABIT_TARAMA) + " --assets " + assets.string() +
                           " --gorev 1 --direksiyon 1 --gaz 1 --fren 0");
  EXPECT_EQ(w.status, 1) << w.out << w.err;
  EXPECT_NE(w.out.find("(0 1 0)"), std::string::npos) << w.out;

  EXPECT_EQ(Calistir(std::string(CP_SABIT_TARAMA) + " --fren 2").status, 2);
  EXPECT_EQ(Calistir(std::string(CP_SABIT_TARAMA) + " --gorev 1 --bolum 99").status, 2);
}

}  // namespace

// The analyser counts only holes of a millisecond or more after the first sound, and its
// limit decides the exit status.
TEST_F(Araclar, SesBoslukCountsOnlyHolesAfterTheFirstSound) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> zeros;
    const char* max;
    int status;
    const char* line;
  } cases[] = {
      {"whole", {}, "0", 0, "seconds 1.00 holes 0 inserted 0.000% longest 0.0 ms"},
      {"lead", {{0, 4800}}, "0", 0, "seconds 0.90 holes 0 inserted 0.000% longest 0.0 ms"},
      {"short", {{1000, 47}, {9000, 20}}, "0", 0, "seconds 1.00 holes 0 inserted 0.000% longest 0.0 ms"},
      {"two", {{1000, 96}, {20000, 480}}, "2", 0, "seconds 1.00 holes 2 inserted 1.200% longest 10.0 ms"},
      {"over", {{1000, 96}, {20000, 480}}, "0.1", 1, "seconds 1.00 holes 2 inserted 1.200% longest 10.0 ms"},
      {"tail", {{47520, 480}}, "5", 0, "seconds 1.00 holes 1 inserted 1.000% longest 10.0 ms"},
  };
  for (const Case& c : cases) {
    const fs::path f = dir_ / (std::string(c.name) + ".raw");
    WriteCapture(f, 1.0, c.zeros);
    Sonuc r = Calistir(std::string(CP_SES_BOSLUK) + " " + f.string() + " --max-percent " + c.max);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, std::string(c.line) + "\n") << c.name;
  }
  Sonuc bad = Calistir(std::string(CP_SES_BOSLUK) + " " + (dir_ / "none.raw").string());
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("cannot read"), std::string::npos) << bad.err;
}

// The script plays the game in a window with the disk driver as its device and hands the
// capture to the analyser. How much silence a loaded machine lets through is the script's
// measurement to report, not this test's to judge (AudioOutput's own test holds the mixer
// to playing on alone); here the whole chain must work and hear the game.
TEST_F(Araclar, SoundUnderLoadPlaysTheGameAndMeasuresWhatTheDeviceGot) {
  if (Calistir("command -v xvfb-run").status != 0) GTEST_SKIP() << "no xvfb-run";
  Sonuc r = Calistir(std::string(CP_SOUND_UNDER_LOAD) + " --game " + CP_GAME +
                     " --loops 1 --cores 0-" + std::to_string(std::max(1u, std::thread::hardware_concurrency()) - 1) +
                     " --scene Menu --seconds 6");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(seconds ([0-9.]+) holes [0-9]+ inserted [0-9.]+% longest [0-9.]+ ms)")))
      << r.out;
  // How much is heard depends on how fast the machine boots the game; some must be.
  EXPECT_GT(std::stod(m[1]), 0.0) << r.out;
}
