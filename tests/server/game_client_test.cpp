// The game as a client of the server, judged from outside: the cakarpark program played
// headless from its boot screen through the menu to a won level, pointed at a server
// on a loopback port. Its drive shows on the server's board with the time the game
// stored; a win while the server is down waits in online.db and goes out on the next
// start; with no server the game keeps to the machine.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "server_fixture.h"

namespace cptest {
namespace {

// The shipped winning drive of level 4 of mission 1, played as a player would come to
// it: the boot screen, the menu's first mission box at 2 s, then the drive itself. (Not
// the first level: its how-to-play card holds the clock until the car moves, which would
// hide a drive cut a frame off its start.)
std::string FromTheMenu(const ScratchDir& dir) {
  std::istringstream in(Drive("g1b4"));
  std::string out = "2.0 press Gorev_1\n", line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto sp = line.find(' ');
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", std::stod(line.substr(0, sp)) + 2.43);
    out += t + line.substr(sp) + "\n";
  }
  const std::string path = dir / "from_the_menu.txt";
  std::ofstream(path) << out;
  return path;
}

// Level 4 won as above, then, from its result panel, "next level" and level 5's shipped
// drive: a level started without a tap on its box.
std::string ThenTheNextLevel(const ScratchDir& dir) {
  std::vector<std::pair<double, std::string>> lines;
  auto add = [&](const std::string& drive, double offset) {
    std::istringstream in(drive);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#' || line.find(" press B_G") != std::string::npos) continue;
      const auto sp = line.find(' ');
      lines.emplace_back(std::stod(line.substr(0, sp)) + offset, line.substr(sp + 1));
    }
  };
  lines.emplace_back(2.0, "press Gorev_1");
  lines.emplace_back(2.53, "press B_G1_B4");
  add(Drive("g1b4"), 2.43);
  for (const char* axis : {"Gaz", "Direksiyon", "Fren"}) lines.emplace_back(17.0, std::string("axis ") + axis + " 0");
  lines.emplace_back(17.0, "press B_sonraki");
  add(Drive("g1b5"), 16.9);
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string out;
  for (auto& [t, what] : lines) {
    char ts[32];
    std::snprintf(ts, sizeof ts, "%.2f ", t);
    out += ts + what + "\n";
  }
  const std::string path = dir / "then_the_next_level.txt";
  std::ofstream(path) << out;
  return path;
}

// The game on a data folder where level 4 is open, as after a win of level 3.
struct Game {
  std::string cmd;
  explicit Game(const ScratchDir& data)
      : cmd(std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy CAKARPARK_SERVER= '") + CP_BINARY +
            "' --data-dir '" + data.str() + "'") {
    Shell(cmd + " prefs set d:g1b4 0 2>&1");
  }
  // The exit status of a headless run.
  int Play(const std::string& args) const {
    const int st = std::system((cmd + " --headless " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string Pref(const std::string& key) const { return Shell(cmd + " prefs get " + key + " 2>/dev/null"); }
};

// A shipped drive played from the menu as FromTheMenu plays it, with `extra` events (on
// the drive's own clock) and everything after the tap on the level's box held back by
// `wait` seconds: a player who waits once the start cover has lifted.
std::string FromTheMenuWith(const ScratchDir& dir, const std::string& drive,
                            const std::vector<std::pair<double, std::string>>& extra, double wait = 0) {
  std::vector<std::pair<double, std::string>> lines{{2.0, "press Gorev_1"}};
  std::istringstream in(Drive(drive));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto sp = line.find(' ');
    const bool tap = line.find(" press B_G") != std::string::npos;
    lines.emplace_back(std::stod(line.substr(0, sp)) + 2.43 + (tap ? 0 : wait), line.substr(sp + 1));
  }
  for (const auto& [t, what] : extra) lines.emplace_back(t + 2.43 + wait, what);
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string out;
  for (auto& [t, what] : lines) {
    char ts[32];
    std::snprintf(ts, sizeof ts, "%.2f ", t);
    out += ts + what + "\n";
  }
  const std::string path = dir / ("from_the_menu_" + drive + ".txt");
  std::ofstream(path) << out;
  return path;
}

// Items waiting in online.db's queue (-1: no such file or table).
int Queued(const ScratchDir& data, const std::string& kind) {
  sqlite3* db = nullptr;
  const std::string path = data / "online.db";
  if (!std::filesystem::exists(path) || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_stmt* st = nullptr;
  int n = -1;
  if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM queue WHERE kind = ?", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A script of taps at the given times.
std::string Taps(const ScratchDir& dir, const std::string& name, const std::vector<std::pair<double, std::string>>& taps) {
  std::string out;
  for (const auto& [t, button] : taps) out += std::to_string(t) + " press " + button + "\n";
  const std::string path = dir / name;
  std::ofstream(path) << out;
  return path;
}

TEST(GameClient, AWonDriveIsOnTheServersBoardWithTheTimeTheGameStored) {
  TestServer server(TestConfig());
  ScratchDir data;
  const Game game(data);
  ASSERT_EQ(game.Play("--input '" + FromTheMenu(data) + "' --seconds 25 --server " + Url(server)), 0);
  const std::string stored = game.Pref("s:g1b4");
  ASSERT_FALSE(stored.empty()) << "the drive did not win the level";
  Reply board = server.Call("GET", "/v1/boards/1/4");
  ASSERT_EQ(board.status, 200);
  ASSERT_EQ(board.body["entries"], 1) << board.body.dump();
  EXPECT_NEAR(board.body["top"][0]["time"].get<double>(), std::stod(stored), 1e-5);
  EXPECT_EQ(board.body["top"][0]["stars"], std::stoi(game.Pref("d:g1b4")));
  EXPECT_EQ(Queued(data, "score"), 0) << "an answered claim leaves the queue";
  // The trophies of the verified drive are the player's on the overall board.
  Reply overall = server.Call("GET", "/v1/boards/overall");
  ASSERT_EQ(overall.body["top"].size(), 1u);
  EXPECT_EQ(overall.body["top"][0]["trophies"], std::stoi(game.Pref("kupa")));
}

// Drives whose keys do what the player's own settings make them do, and a first level
// whose card was read in an earlier run, with a wait after the cover lifts: each replays
// on the server as the game played it (each of these parks a frame or more off the
// time the same keys give with the controls file's keys and steering speed 1, or with
// the card shown).
TEST(GameClient, ADriveMadeWithThePlayersOwnControlSettingsIsOnTheBoard) {
  struct Case {
    const char* what;
    const char* drive;
    int level;
    std::vector<std::pair<std::string, std::string>> prefs;
    std::vector<std::pair<double, std::string>> extra;
    double wait;
  };
  const std::vector<Case> cases = {
      {"steering left given to J", "g1b4", 4, {{"tus_klavye:direksiyon_sol", "J"}},
       {{2.5, "key J down"}, {2.56, "key J up"}}, 0},
      {"keyboard steering speed 2", "g1b4", 4, {{"yardim_direksiyon", "2"}},
       {{2.5, "key Left down"}, {2.56, "key Left up"}}, 0},
      {"the card read before, a wait after the cover", "g1b1", 1, {{"ilk_ipucu", "1"}}, {}, 1.5},
      {"the card up in this drive, a wait after the cover", "g1b1", 1, {}, {}, 1.5},
  };
  for (const Case& c : cases) [&] {
    SCOPED_TRACE(c.what);
    TestServer server(TestConfig());
    ScratchDir data;
    const Game game(data);
    for (const auto& [key, value] : c.prefs) Shell(game.cmd + " prefs set " + key + " " + value + " 2>&1");
    ASSERT_EQ(game.Play("--input '" + FromTheMenuWith(data, c.drive, c.extra, c.wait) + "' --seconds 30 --server " +
                        Url(server)),
              0);
    const std::string level = std::to_string(c.level);
    const std::string stored = game.Pref("s:g1b" + level);
    ASSERT_FALSE(stored.empty()) << "the drive did not win the level";
    Reply board = server.Call("GET", "/v1/boards/1/" + level);
    ASSERT_EQ(board.body["entries"], 1) << board.body.dump() << "\n" << ReadAll(data / "cakarpark.log");
    EXPECT_NEAR(board.body["top"][0]["time"].get<double>(), std::stod(stored), 1e-5);
  }();
}

TEST(GameClient, ALevelStartedByNextLevelCountsToo) {
  TestServer server(TestConfig());
  ScratchDir data;
  const Game game(data);
  ASSERT_EQ(game.Play("--input '" + ThenTheNextLevel(data) + "' --seconds 45 --server " + Url(server)), 0);
  const std::string stored = game.Pref("s:g1b5");
  ASSERT_FALSE(stored.empty()) << "level 5 was not won";
  Reply board = server.Call("GET", "/v1/boards/1/5");
  ASSERT_EQ(board.body["entries"], 1) << board.body.dump();
  EXPECT_NEAR(board.body["top"][0]["time"].get<double>(), std::stod(stored), 1e-5);
  EXPECT_EQ(server.Call("GET", "/v1/boards/1/4").body["entries"], 1);
}

// The name asked for on the command line is the board's, whether the run came through
// the boot screen (which signs in) or went straight into a level, whose first drive sent
// makes the account.
TEST(GameClient, ThePlayersNameIsOnTheBoardHoweverTheRunStarted) {
  TestServer server(TestConfig());
  struct Case {
    const char* how;
    const char* name;
    bool fromTheMenu;
  } cases[] = {{"from the boot screen", "Menuden", true}, {"straight into the level", "Dogrudan", false}};
  for (const Case& c : cases) {
    ScratchDir data;
    const Game game(data);
    const std::string start = c.fromTheMenu ? "--input '" + FromTheMenu(data) + "' --seconds 25"
                                            : "--scene Oyun_Park --mission 1 --input '" + std::string(CP_TEST_FIXTURES) +
                                                  "/surus/g1b4.txt' --seconds 20";
    ASSERT_EQ(game.Play(start + " --player-name " + c.name + " --server " + Url(server)), 0) << c.how;
    ASSERT_FALSE(game.Pref("s:g1b4").empty()) << c.how << ": the drive did not win the level";
    const Reply board = server.Call("GET", "/v1/boards/1/4");
    bool named = false;
    for (const auto& row : board.body["top"]) named = named || row["name"] == c.name;
    EXPECT_TRUE(named) << c.how << ": " << board.body.dump();
  }
}

TEST(GameClient, AWinWhileTheServerIsDownWaitsInOnlineDbAndGoesOutOnTheNextStart) {
  ScratchDir data;
  const Game game(data);
  ASSERT_EQ(game.Play("--input '" + FromTheMenu(data) + "' --seconds 25 --server " + Nowhere()), 0);
  const std::string stored = game.Pref("s:g1b4");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(Queued(data, "score"), 1);

  TestServer server(TestConfig());
  // The next start, with the server there: a moment on the boot screen is enough.
  ASSERT_EQ(game.Play("--seconds 1 --server " + Url(server)), 0);
  EXPECT_EQ(Queued(data, "score"), 0);
  Reply board = server.Call("GET", "/v1/boards/1/4");
  ASSERT_EQ(board.body["entries"], 1) << board.body.dump();
  EXPECT_NEAR(board.body["top"][0]["time"].get<double>(), std::stod(stored), 1e-5);
  // Once out, it is not sent again.
  ASSERT_EQ(game.Play("--seconds 1 --server " + Url(server)), 0);
  EXPECT_EQ(server.Call("GET", "/v1/boards/1/4").body["entries"], 1);
  EXPECT_EQ(server.logText().find("drive_reused"), std::string::npos);
}

TEST(GameClient, ADriveTheServerRefusesIsNamedToThePlayerUntilSeen) {
  cps::ServerConfig other = TestConfig();
  other.gameVersion = "0.0.1";  // a server that replays another version of the game
  TestServer server(other);
  ScratchDir data;
  const Game game(data);
  ASSERT_EQ(game.Play("--input '" + FromTheMenu(data) + "' --seconds 25 --server " + Url(server)), 0);
  EXPECT_NE(ReadAll(data / "cakarpark.log").find("online: the server refused the score of level 1-4: game_version"),
            std::string::npos)
      << ReadAll(data / "cakarpark.log");
  EXPECT_EQ(Queued(data, "score"), 0) << "a refused claim is answered: it leaves the queue";
  EXPECT_EQ(server.Call("GET", "/v1/boards/1/4").body["entries"], 0);
  // Not tapped away, so the next start shows it again.
  ASSERT_EQ(game.Play("--seconds 1 --server " + Url(server)), 0);
  EXPECT_NE(ReadAll(data / "cakarpark.log").find("not yet seen by the player: the server turned down the score of level 1-4: game_version"),
            std::string::npos);
}

TEST(GameClient, TheBackupPanelBacksUpToTheServerAndRestoresOnAnotherMachineOfTheSameAccount) {
  TestServer server(TestConfig());
  ScratchDir first, second;
  const Game a(first), b(second);
  Shell(a.cmd + " prefs set kupa 777 2>&1");
  Shell(a.cmd + " prefs set d:g1b2 3 2>&1");
  // The home panel's backup button opens the signed-in panel; back up.
  ASSERT_EQ(a.Play("--input '" + Taps(first, "yedekle.txt", {{2.0, "B_Yedek"}, {2.5, "B_Yedekle"}}) +
                   "' --seconds 4 --server " + Url(server)),
            0);
  EXPECT_EQ(Queued(first, "save"), 0);
  EXPECT_NE(ReadAll(first / "cakarpark.log").find("Veri başarıyla kaydedildi."), std::string::npos);
  // The same account on another machine: its online.db, a fresh record.
  std::filesystem::copy_file(first / "online.db", second / "online.db");
  ASSERT_EQ(b.Play("--input '" + Taps(second, "yukle.txt", {{2.0, "B_Yedek"}, {2.5, "B_YedektenYukle"}}) +
                   "' --seconds 4 --server " + Url(server)),
            0);
  EXPECT_EQ(b.Pref("kupa"), "777");
  EXPECT_EQ(b.Pref("d:g1b2"), "3");
  EXPECT_EQ(b.Pref("d:g1b3"), "0") << "a level with stars opens the next one";
}

TEST(GameClient, WithNoServerTheGameKeepsToTheMachine) {
  ScratchDir data;
  const Game game(data);
  ASSERT_EQ(game.Play("--input '" + FromTheMenu(data) + "' --seconds 25"), 0);
  EXPECT_FALSE(game.Pref("s:g1b4").empty());
  EXPECT_FALSE(std::filesystem::exists(data / "online.db"));
  EXPECT_TRUE(std::filesystem::exists(data / "games.db"));
}

TEST(GameClient, AServerAddressThatIsNotAWebAddressIsRefusedAtTheCommandLine) {
  ScratchDir data;
  const Game game(data);
  EXPECT_EQ(game.Play("--seconds 1 --server file:///etc/passwd"), 2);
  EXPECT_FALSE(std::filesystem::exists(data / "online.db"));
  // Nor from the environment, nor one without a host.
  for (const char* bad : {"file:///etc/passwd", "http://", "https://:8080"}) {
    std::string cmd = game.cmd;
    cmd.replace(cmd.find("CAKARPARK_SERVER= "), 18, std::string("CAKARPARK_SERVER='") + bad + "' ");
    const int st = std::system((cmd + " --headless --seconds 1 > /dev/null 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 2) << bad;
  }
  EXPECT_EQ(game.Play("--seconds 1 --server http://"), 2);
  EXPECT_FALSE(std::filesystem::exists(data / "online.db"));
}

}  // namespace
}  // namespace cptest
