// The headless replay of one level, from outside: cakarpark-sim links no device library,
// and on every shipped drive its outcome is the game's own headless run's, to the frame.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/InputScript.h"
#include "sim/drive_replay.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

struct ShResult {
  int status = -1;
  std::string out;
};

ShResult Sh(const std::string& cmd) {
  ShResult r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 512> buf;
  while (p && fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  const int st = p ? pclose(p) : -1;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string t = (fs::temp_directory_path() / "cakarpark-sim-XXXXXX").string();
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    path = t;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// A shipped drive: tests/fixtures/surus/g<G>b<B>[_what].txt.
struct Drive {
  std::string file;
  int mission = 0, level = 0;
};
void PrintTo(const Drive& d, std::ostream* os) { *os << d.file; }

std::vector<Drive> ShippedDrives() {
  std::vector<Drive> out;
  const std::regex name("g([0-9]+)b([0-9]+)(_[a-z]+)?\\.txt");
  for (const auto& e : fs::directory_iterator(std::string(CP_TEST_FIXTURES) + "/surus")) {
    std::smatch m;
    const std::string f = e.path().filename().string();
    if (std::regex_match(f, m, name)) out.push_back({f, std::stoi(m[1]), std::stoi(m[2])});
  }
  std::sort(out.begin(), out.end(), [](const Drive& a, const Drive& b) { return a.file < b.file; });
  return out;
}

std::string DrivePath(const Drive& d) { return std::string(CP_TEST_FIXTURES) + "/surus/" + d.file; }

class ShippedDrive : public ::testing::TestWithParam<Drive> {};

// The program's outcome line against the record the game leaves after playing the same
// script headless from its level panel (the level opened beforehand, as a player who
// won the one before would have it).
TEST_P(ShippedDrive, TheSimulatorGivesTheGamesOutcome) {
  const Drive& d = GetParam();
  const std::string g = std::to_string(d.mission), b = std::to_string(d.level);
  const ShResult sim = Sh(std::string(CP_SIM) + " --mission " + g + " --level " + b + " --input " + DrivePath(d) + " 2>&1");
  ASSERT_EQ(sim.status, 0) << sim.out;
  ASSERT_EQ(std::count(sim.out.begin(), sim.out.end(), '\n'), 1) << sim.out;
  const nlohmann::json o = nlohmann::json::parse(sim.out);
  for (const char* field : {"parked", "stars", "time", "reward", "hits", "frames"}) ASSERT_TRUE(o.contains(field)) << field;

  ScratchDir dir;
  const std::string game = std::string(CP_BINARY) + " --data-dir " + dir.path.string();
  if (d.level > 1) {
    ASSERT_EQ(Sh(game + " prefs set d:g" + g + "b" + b + " 0 2>&1").status, 0);
  }
  // Well past the result the simulator saw (the level panel's taps come first); a game
  // whose result came later would show none.
  const std::string seconds = std::to_string(o["frames"].get<long long>() / 60 + 10);
  const ShResult play = Sh(game + " --scene Oyun_Park --headless --seed 1 --mission " + g + " --seconds " + seconds +
                           " --input " + DrivePath(d) + " 2>&1");
  ASSERT_EQ(play.status, 0) << play.out;
  const ShResult list = Sh(game + " prefs list 2>&1");
  ASSERT_EQ(list.status, 0) << list.out;
  std::map<std::string, std::string> record;
  std::stringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    if (auto eq = line.find('='); eq != std::string::npos) record[line.substr(0, eq)] = line.substr(eq + 1);
  }

  const std::string lvl = "g" + g + "b" + b;
  EXPECT_EQ(o["stars"].get<int>(), std::stoi(record["d:" + lvl])) << sim.out;
  // The same clock to the last bit: the same frame.
  EXPECT_EQ(o["time"].get<float>(), std::stof(record["s:" + lvl])) << sim.out << " game: " << record["s:" + lvl];
  EXPECT_EQ(o["reward"].get<int>(), record.count("kupa") ? std::stoi(record["kupa"]) : 0) << sim.out;
  EXPECT_EQ(o["parked"].get<bool>(), std::stoi(record["d:" + lvl]) > 0) << sim.out;
  EXPECT_EQ(o["failed"].get<bool>(), !o["parked"].get<bool>());
  // At 60 frames a second the recorded clock counts the frames since the level's start.
  EXPECT_NEAR(o["frames"].get<double>() / 60.0, o["time"].get<double>(), 1.5 / 60) << sim.out;
}

// Under the sanitizers a replay costs ten times as much: there one level in five and
// every drive that is not a plain win stand for the rest (the ordinary build takes all).
std::vector<Drive> ComparedDrives() {
  std::vector<Drive> all = ShippedDrives();
#if defined(__SANITIZE_ADDRESS__)
  std::erase_if(all, [](const Drive& d) { return d.level % 5 != 1 && d.file.find('_') == std::string::npos; });
#endif
  return all;
}

INSTANTIATE_TEST_SUITE_P(Surus, ShippedDrive, ::testing::ValuesIn(ComparedDrives()),
                         [](const ::testing::TestParamInfo<Drive>& i) {
                           return i.param.file.substr(0, i.param.file.size() - 4);
                         });

TEST(ShippedDrives, ThereAreDrivesOfBothMissions) {
  std::map<int, int> perMission;
  for (const Drive& d : ShippedDrives()) ++perMission[d.mission];
  EXPECT_GE(perMission[1], 20);
  EXPECT_GE(perMission[2], 20);
}

// The program needs no window, GL driver, font library or audio device.
TEST(SimProgram, LinksNoDeviceLibrary) {
  const ShResult ldd = Sh(std::string("ldd ") + CP_SIM + " 2>&1");
  ASSERT_EQ(ldd.status, 0) << ldd.out;
  ASSERT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
  for (const char* lib : {"libSDL", "libGL", "libEGL", "libOpenGL", "libGLX", "libfreetype", "libasound", "libpulse",
                          "libopenal", "libX11", "libwayland", "libdrm"})
    EXPECT_EQ(ldd.out.find(lib), std::string::npos) << lib << " in\n" << ldd.out;
}

TEST(SimProgram, BadCommandLinesAndScriptsAreRefusedWithTheReason) {
  ScratchDir dir;
  const std::string bad = (dir.path / "bad.txt").string();
  {
    FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("0.5 axis Gaz 1\n1.0 axis Gaz 7\n", f);
    std::fclose(f);
  }
  const std::string sim = CP_SIM;
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--mission 1 --level 1", 2, "--input"},
      {"--mission x --level 1 --input " + bad, 2, "--mission"},
      {"--mission 1 --level 1 --input " + (dir.path / "none.txt").string(), 2, "cannot be read"},
      {"--mission 1 --level 1 --input " + bad, 3, "bad.txt:2:"},
      {"--mission 1 --level 999 --input " + bad, 3, "no level 999"},
      {"--mission 1 --level 1 --frobnicate 2 --input " + bad, 2, "unknown option"},
  };
  for (const Case& c : cases) {
    const ShResult r = Sh(sim + " " + c.args + " 2>&1");
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

// ---- the library's function, as a server calls it ----

cp::sim::ReplayOptions Options() {
  cp::sim::ReplayOptions o;
  o.assetDir = cptest::AssetDir();
  return o;
}

std::string Script(const std::string& file) {
  std::ifstream in(std::string(CP_TEST_FIXTURES) + "/surus/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The level panel's taps decide nothing: the level asked for is the one played, from the
// moment its box would have been tapped; a script without any tap starts at once.
TEST(ReplayDrive, TheLevelAskedForIsPlayedWhateverThePanelTaps) {
  const std::string drive = Script("g1b1.txt");
  const cp::sim::DriveOutcome base = cp::sim::ReplayDrive(1, 1, drive, Options());
  ASSERT_TRUE(base.error.empty()) << base.error;
  ASSERT_TRUE(base.parked);
  EXPECT_EQ(base.stars, 3);

  std::string otherBox = std::regex_replace(drive, std::regex("press B_G1_B1"), "press B_G1_sayfa_ileri\n0.10 press B_G1_B7");
  const cp::sim::DriveOutcome other = cp::sim::ReplayDrive(1, 1, otherBox, Options());
  ASSERT_TRUE(other.error.empty()) << other.error;
  EXPECT_EQ(other.time, base.time);
  EXPECT_EQ(other.frames, base.frames);
  EXPECT_EQ(other.reward, base.reward);
  EXPECT_TRUE(other.missedPresses.empty());

  // Without a tap the level starts a few frames earlier than at 0.10 s: the same drive
  // comes out differently, but it still plays on level 1.
  std::string noTap = std::regex_replace(drive, std::regex("0.10 press B_G1_B1\n"), "");
  const cp::sim::DriveOutcome early = cp::sim::ReplayDrive(1, 1, noTap, Options());
  ASSERT_TRUE(early.error.empty()) << early.error;
  EXPECT_GE(early.started, 0);
  EXPECT_LT(early.started, base.started);

  // The same drive on another level does not win it.
  const cp::sim::DriveOutcome wrong = cp::sim::ReplayDrive(1, 2, drive, Options());
  ASSERT_TRUE(wrong.error.empty()) << wrong.error;
  EXPECT_FALSE(wrong.parked && wrong.time == base.time);
}

TEST(ReplayDrive, ARunWithoutResultEndsAfterTheScriptAndSaysSo) {
  const cp::sim::DriveOutcome o = cp::sim::ReplayDrive(1, 1, "0.1 press B_G1_B1\n1 axis Gaz 0\n", Options());
  ASSERT_TRUE(o.error.empty()) << o.error;
  EXPECT_FALSE(o.parked);
  EXPECT_FALSE(o.failed);
  EXPECT_EQ(o.time, 0.f);
  EXPECT_EQ(o.reward, 0);
  EXPECT_GT(o.frames, 29 * 60);  // left to stand half a minute after the last event
  EXPECT_EQ(cp::sim::OutcomeJson(o),
            "{\"parked\":false,\"failed\":false,\"stars\":0,\"time\":0,\"reward\":0,\"hits\":0,\"frames\":" +
                std::to_string(o.frames) + "}");
}

// A shipped drive with a key held from `at` for `seconds`, its events moved on by `wait`
// after the tap on the level's box, under `header`.
std::string WithKey(const std::string& drive, const char* key, double at, double seconds, double wait = 0,
                    const std::string& header = "") {
  cp::InputScript s = cp::ParseInputScript(drive, "drive");
  for (cp::InputEvent& e : s.events)
    if (e.kind != cp::InputEvent::Kind::Press) e.time += wait;
  if (key) {
    for (bool down : {true, false}) {
      cp::InputEvent e;
      e.kind = cp::InputEvent::Kind::Key;
      e.name = key;
      e.value = down ? 1.f : 0.f;
      e.time = at + (down ? 0 : seconds) + wait;
      s.events.push_back(e);
    }
  }
  std::stable_sort(s.events.begin(), s.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return header + cp::FormatInputScript(s);
}

// The settings a drive opens with make its keys do what they did for the player: the
// keyboard steering speed, keys given to other actions, the first level's card read
// before. Each here moves the result by a frame or more, and none stays behind for the
// next replay.
TEST(ReplayDrive, TheDrivesSettingsMakeItsKeysDoWhatTheyDidForThePlayer) {
  const std::string g1b4 = Script("g1b4.txt");
  auto time = [](const std::string& script) {
    const cp::sim::DriveOutcome o = cp::sim::ReplayDrive(1, 4, script, Options());
    EXPECT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.parked) << script.substr(0, 200);
    return o.time;
  };
  const float plain = time(g1b4);
  const float left = time(WithKey(g1b4, "Left", 2.5, 0.06));
  ASSERT_NE(left, plain) << "the key tap must matter for this test to mean anything";
  const float faster = time(WithKey(g1b4, "Left", 2.5, 0.06, 0, "set steering-speed 2\n"));
  EXPECT_NE(faster, left);
  // J steers left only once it is given to the action.
  EXPECT_EQ(time(WithKey(g1b4, "J", 2.5, 0.06)), plain);
  EXPECT_EQ(time(WithKey(g1b4, "J", 2.5, 0.06, 0, "set keys direksiyon_sol J\n")), left);
  // ... and Left, taken from it, no longer does.
  EXPECT_EQ(time(WithKey(g1b4, "Left", 2.5, 0.06, 0, "set keys direksiyon_sol J\n")), plain);
  // Nothing of the settings is left for the next drive.
  EXPECT_EQ(time(WithKey(g1b4, "Left", 2.5, 0.06)), left);

  // The first level, waited on after the cover lifts: the card holds the clock unless
  // it was read before.
  const std::string waited = WithKey(Script("g1b1.txt"), nullptr, 0, 0, 1.5);
  const cp::sim::DriveOutcome shown = cp::sim::ReplayDrive(1, 1, waited, Options());
  const cp::sim::DriveOutcome seen = cp::sim::ReplayDrive(1, 1, "set hint seen\n" + waited, Options());
  ASSERT_TRUE(shown.parked && seen.parked) << shown.error << seen.error;
  EXPECT_GT(seen.time, shown.time + 1.0f) << "the clock ran through the wait";
}

TEST(ReplayDrive, ErrorsComeBackInTheOutcome) {
  EXPECT_NE(cp::sim::ReplayDrive(1, 1, "1 axis Gaz 2\n", Options()).error.find("script:1:"), std::string::npos);
  const cp::sim::DriveOutcome fast = cp::sim::ReplayDrive(1, 1, "set steering-speed 3\n0.1 axis Gaz 1\n", Options());
  EXPECT_TRUE(fast.badSetting);
  EXPECT_NE(fast.error.find("the steering speed 3 is out of its range (0.5 to 2)"), std::string::npos) << fast.error;
  EXPECT_FALSE(cp::sim::ReplayDrive(1, 1, "1 axis Gaz 2\n", Options()).badSetting);
  EXPECT_NE(cp::sim::ReplayDrive(3, 1, "", Options()).error.find("no level"), std::string::npos);
  EXPECT_NE(cp::sim::ReplayDrive(1, 0, "", Options()).error.find("no level"), std::string::npos);
  cp::sim::ReplayOptions none;
  EXPECT_FALSE(cp::sim::ReplayDrive(1, 1, "", none).error.empty());
  cp::sim::ReplayOptions missing = Options();
  missing.assetDir = "/nonexistent/assets";
  EXPECT_FALSE(cp::sim::ReplayDrive(1, 1, "", missing).error.empty());
}

}  // namespace
