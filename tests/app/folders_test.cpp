// Where the player's files go: the XDG folders (absolute paths only), a clear error
// without a home, and the files of earlier versions moved over once, never lost.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/player_folders.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayerFolders, FollowTheXdgRulesAndIgnoreRelativePaths) {
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    std::string accountHome, data, state;
  } cases[] = {
      {"the defaults under the home", {{"HOME", "/home/ali"}}, "/x", "/home/ali/.local/share/cakarpark",
       "/home/ali/.local/state/cakarpark"},
      {"both XDG folders", {{"HOME", "/home/ali"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}}, "",
       "/d/cakarpark", "/s/cakarpark"},
      {"relative XDG folders are ignored",
       {{"HOME", "/home/ali"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_STATE_HOME", "./s"}}, "",
       "/home/ali/.local/share/cakarpark", "/home/ali/.local/state/cakarpark"},
      {"empty XDG folders are ignored", {{"HOME", "/home/ali"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}}, "",
       "/home/ali/.local/share/cakarpark", "/home/ali/.local/state/cakarpark"},
      {"no HOME: the account's home", {}, "/home/veli", "/home/veli/.local/share/cakarpark",
       "/home/veli/.local/state/cakarpark"},
      {"a relative HOME: the account's home", {{"HOME", "ev"}}, "/home/veli", "/home/veli/.local/share/cakarpark",
       "/home/veli/.local/state/cakarpark"},
      {"no home, but both XDG folders", {{"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}}, "", "/d/cakarpark",
       "/s/cakarpark"},
  };
  for (const auto& c : cases) {
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string error;
    auto f = cp::FindPlayerFolders("", env, c.accountHome, error);
    ASSERT_TRUE(f) << c.what << ": " << error;
    EXPECT_EQ(f->data, c.data) << c.what;
    EXPECT_EQ(f->state, c.state) << c.what;
  }
}

TEST(PlayerFolders, NoHomeIsAClearErrorAndDataDirHoldsEverything) {
  for (const char* home : {"", "relative"}) {
    auto env = [&](const char* name) -> const char* {
      if (std::string(name) == "HOME" && *home) return home;
      if (std::string(name) == "XDG_DATA_HOME") return "/d";  // the state folder still needs a home
      return nullptr;
    };
    std::string error;
    EXPECT_FALSE(cp::FindPlayerFolders("", env, "", error));
    EXPECT_NE(error.find("cannot find the home folder"), std::string::npos) << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;

    auto given = cp::FindPlayerFolders("/tmp/mine", env, "", error);
    ASSERT_TRUE(given);
    EXPECT_EQ(given->data, "/tmp/mine");
    EXPECT_EQ(given->state, "/tmp/mine");
  }
}

class DesktopRun : public ::testing::Test {
 public:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cakarpark-folders-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  fs::path dir_;
};

TEST_F(DesktopRun, TheLogsAndTheWindowOfAnEarlierVersionMoveOverOnceAndNothingIsOverwritten) {
  const cp::PlayerFolders f{(dir_ / "share/cakarpark").string(), (dir_ / "state/cakarpark").string()};
  Write(dir_ / "share/cakarpark/window.txt", "1600 900 0\n");
  Write(dir_ / "share/cakarpark/cakarpark.log", "last run\n");
  Write(dir_ / "share/cakarpark/cakarpark.log.3", "older run\n");
  Write(dir_ / "share/cakarpark/prefs.db", "the store\n");
  EXPECT_TRUE(cp::MoveOldStateFiles(f).empty());
  EXPECT_EQ(Read(dir_ / "state/cakarpark/window.txt"), "1600 900 0\n");
  EXPECT_EQ(Read(dir_ / "state/cakarpark/cakarpark.log"), "last run\n");
  EXPECT_EQ(Read(dir_ / "state/cakarpark/cakarpark.log.3"), "older run\n");
  EXPECT_FALSE(fs::exists(dir_ / "share/cakarpark/window.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "share/cakarpark/cakarpark.log"));
  EXPECT_EQ(Read(dir_ / "share/cakarpark/prefs.db"), "the store\n");  // data stays
  EXPECT_FALSE(fs::exists(dir_ / "state/cakarpark/prefs.db"));

  // An older version run since left a file of its own: the newer one in the state
  // folder is kept, and so is the older one, where it is.
  Write(dir_ / "share/cakarpark/window.txt", "800 600 1\n");
  EXPECT_TRUE(cp::MoveOldStateFiles(f).empty());
  EXPECT_EQ(Read(dir_ / "state/cakarpark/window.txt"), "1600 900 0\n");
  EXPECT_EQ(Read(dir_ / "share/cakarpark/window.txt"), "800 600 1\n");
}

struct GameRun {
  int status = -1;
  std::string err;
  double seconds = 0;
};

// The game as a player starts it: a clean environment with only what `env` adds.
GameRun Game(const std::string& env, const std::string& args, const fs::path& scratch) {
  const fs::path err = scratch / "stderr.txt";
  // The sanitizer build's settings (its leak suppressions) pass through.
  std::string sanitizers;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(name)) sanitizers += std::string(name) + "='" + v + "' ";
  const std::string cmd = "env -i PATH=/usr/bin:/bin SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 " + sanitizers +
                          "CAKARPARK_ASSETS=" + std::string(CP_SOURCE_ASSETS) + " " + env + " " + CP_BINARY + " " +
                          args + " >/dev/null 2>" + err.string();
  const auto start = std::chrono::steady_clock::now();
  const int st = std::system(cmd.c_str());
  GameRun r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = DesktopRun::Read(err);
  return r;
}

TEST_F(DesktopRun, TheGameKeepsItsDataAndStateApartAndWantsAHome) {
  const std::string home = "HOME=" + dir_.string();
  GameRun headless = Game(home + " XDG_DATA_HOME=relative", "--headless --seconds 0.2", dir_);
  ASSERT_EQ(headless.status, 0) << headless.err;
  EXPECT_TRUE(fs::exists(dir_ / ".local/share/cakarpark/prefs.db"));
  EXPECT_TRUE(fs::exists(dir_ / ".local/state/cakarpark/cakarpark.log"));
  EXPECT_FALSE(fs::exists(dir_ / ".local/share/cakarpark/cakarpark.log"));
  EXPECT_FALSE(fs::exists(dir_ / "relative"));
  const std::string log = Read(dir_ / ".local/state/cakarpark/cakarpark.log");
  EXPECT_EQ(log.rfind("cakarpark log, started ", 0), 0u) << log;
  EXPECT_NE(log.find("data folder " + (dir_ / ".local/share/cakarpark").string()), std::string::npos) << log;

  // Without a HOME the XDG folders alone serve, and nothing is written where the game
  // was started (the no-home error itself is the case above: the test may run as an
  // account that has a home in the user database).
  const std::string xdg = "XDG_DATA_HOME=" + (dir_ / "d").string() + " XDG_STATE_HOME=" + (dir_ / "s").string();
  GameRun homeless = Game(xdg, "--headless --seconds 0.2", dir_);
  EXPECT_EQ(homeless.status, 0) << homeless.err;
  EXPECT_TRUE(fs::exists(dir_ / "d/cakarpark/prefs.db"));
  EXPECT_TRUE(fs::exists(dir_ / "s/cakarpark/cakarpark.log"));
  EXPECT_FALSE(fs::exists(fs::current_path() / ".cakarpark"));
}

// Without a display a window run ends at once with status 5 and one line, instead of
// running on unseen; the off-screen driver named outright still serves.
TEST_F(DesktopRun, AWindowWithoutADisplayEndsAtOnceWithOneLine) {
  const std::string data = "--data-dir " + (dir_ / "data").string();
  for (const char* env : {"", "DISPLAY=:93", "WAYLAND_DISPLAY=cakarpark-none-93 XDG_RUNTIME_DIR=/tmp"}) {
    SCOPED_TRACE(env);
    GameRun r = Game(env, data + " --seconds 3", dir_);
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_LT(r.seconds, 2.0);
    EXPECT_EQ(r.err.rfind("cakarpark: cannot open a window: no display", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // that one line alone
  }
  GameRun offscreen = Game("SDL_VIDEODRIVER=offscreen", data + " --seconds 0.5 --size 320x200", dir_);
  EXPECT_EQ(offscreen.status, 0) << offscreen.err;
  const std::string log = Read(dir_ / "data/cakarpark.log");
  EXPECT_NE(log.find("video driver: offscreen"), std::string::npos) << log;
  EXPECT_NE(log.find("GL renderer: "), std::string::npos) << log;
}

}  // namespace

// What the sound libraries print on their own while the device is looked for (ALSA's
// probes on a machine without a card) goes to the log file; the terminal shows at most
// the game's own line about it.
TEST_F(DesktopRun, LibraryNoiseGoesToTheLogFileNotTheTerminal) {
  const std::string data = "--data-dir " + (dir_ / "data").string();
  GameRun r = Game("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa",
                   data + " --seconds 0.3 --size 320x200", dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
  for (std::size_t from = 0, end; from < r.err.size(); from = end + 1) {
    end = r.err.find('\n', from);
    const std::string line = r.err.substr(from, end - from);
    EXPECT_TRUE(line.rfind("[warning] audio: ", 0) == 0 || line.rfind("cakarpark: ", 0) == 0) << line;
  }
  // Where there is no card, what ALSA said is in the log with the game's own line.
  const std::string log = Read(dir_ / "data/cakarpark.log");
  if (r.err.find("[warning] audio: ") != std::string::npos) {
    EXPECT_NE(log.find("[warning] audio: "), std::string::npos) << log;
    if (log.find("ALSA lib") != std::string::npos) {
      EXPECT_NE(log.find("library: ALSA lib"), std::string::npos) << log;
    }
  }
}

// The start mends a record torn by an interrupted result (a level won and the next one
// still locked) while the window opens; whichever way the start then goes, with no
// window, in one, or not at all for want of a display, the record is mended once, the
// player is told, and the run's log holds what the start said, its banner first.
TEST_F(DesktopRun, ATornRecordIsMendedWhicheverWayTheStartGoes) {
  const std::string data = "--data-dir " + (dir_ / "data").string();
  const struct {
    const char* what;
    const char* env;
    const char* args;
    int status;
    const char* logged;  // a line the run's log holds
  } cases[] = {
      {"headless", "", "--headless --seconds 0.2", 0, "headless: no window"},
      {"in a window", "SDL_VIDEODRIVER=offscreen", "--seconds 0.3 --size 320x200", 0, "audio driver: none"},
      {"no display", "", "--seconds 3", 5, "[error] cannot open a window: no display"},
  };
  const std::string torn = "cakarpark: the record was torn by an interrupted result; mended: level 1-2 is opened";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* set : {"prefs set d:g1b1 2", "prefs set d:g1b2 4"})
      ASSERT_EQ(Game("", data + " " + set, dir_).status, 0);
    GameRun r = Game(c.env, data + " " + c.args, dir_);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(torn, 0), 0u) << r.err;
    const std::string log = Read(dir_ / "data/cakarpark.log");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    if (c.status == 0) {
      const std::size_t second = log.find('\n') + 1;
      EXPECT_NE(log.substr(second, log.find('\n', second) - second).find(" cakarpark 1.0.0; data folder "),
                std::string::npos)
          << log;
    }
    GameRun again = Game("", data + " --headless --seconds 0.1", dir_);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.find("record was torn"), std::string::npos) << again.err;
  }
}
