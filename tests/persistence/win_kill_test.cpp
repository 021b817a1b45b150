// A won level's result reaches the disk whole or not at all: the game itself,
// playing a winning drive headless, is killed with SIGKILL just before each of its
// syncs and at random moments around the win, and the record it leaves is read
// back: exactly as before the result, or exactly as after it, never in between,
// and never in need of a repair.
//
// tools/sync_kill.c (preloaded) counts the game's syncs and kills it before the
// chosen one. CI kills before the last syncs of the run (the result, the exit)
// and at a few random moments; CP_WIN_KILL_ROUNDS=N kills before every sync of the
// run and at N random moments (tools/win_kill_loop.sh prints the figures).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/prefs.h"
#include "support/prefs_support.h"
#include "temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using cp::test::TempDir;

// One run of the game on a fresh record: level 1 of mission 1, won with three stars.
struct Oyun {
  bool killed = false;
  int exitCode = -1;
};

Oyun PlayTheWin(const std::string& dataDir, const std::vector<std::string>& extraEnv, double killAfterSeconds) {
  // The variables set below replace the test's own: a second entry of the same name
  // would be ignored (the first one wins), and the sanitizer would refuse the shim.
  std::vector<std::string> overridden = {"LD_PRELOAD=", "ASAN_OPTIONS=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER="};
  for (const auto& e : extraEnv) overridden.push_back(e.substr(0, e.find('=') + 1));
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& name : overridden) replaced = replaced || entry.rfind(name, 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  env.push_back(std::string("LD_PRELOAD=") + CP_SYNC_KILL);
  // The shim comes before the sanitizer's runtime in a sanitized build.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  for (const auto& e : extraEnv) env.push_back(e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {CP_BINARY,   "--data-dir", dataDir, "--headless", "--scene",
                                   "Oyun_Park", "--mission",  "1",     "--seconds",  "14",
                                   "--input",   std::string(CP_TEST_FIXTURES) + "/surus/g1b1.txt"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, CP_BINARY, &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  Oyun run;
  if (rc != 0) return run;
  if (killAfterSeconds >= 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(killAfterSeconds));
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  // The run takes well under a second; a minute means it hangs.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The result's keys as the record holds them ("" for absent).
struct Result {
  std::map<std::string, std::string> values;
  std::string note;  // what the store had to mend at the open; empty: nothing
};

const std::vector<std::string>& ResultKeys() {
  static const std::vector<std::string> keys = {kayit::kKupa,         kayit::BolumDurumu(1, 1), kayit::EnIyiSure(1, 1),
                                                kayit::GorevYildiz(1), kayit::kTumYildiz,       kayit::BolumDurumu(1, 2),
                                                kayit::Hayalet(1, 1)};
  return keys;
}

Result ReadResult(const std::string& dataDir) {
  Result r;
  std::vector<std::string> notes;
  auto store = cp::PrefStore::OpenSqlite(dataDir, &notes);
  if (!notes.empty()) r.note = notes.front();
  const auto& s = cp::test::GameSettings();
  Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
  for (const std::string& k : ResultKeys()) r.values[k] = Myprefs::GetString(k);
  Myprefs::Coz();
  return r;
}

// Before the result: nothing of it, the level box's first values at most.
bool IsBefore(const Result& r) {
  auto either = [&](const std::string& k, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
      if (r.values.at(k) == a) return true;
    return false;
  };
  return either(kayit::kKupa, {""}) && either(kayit::BolumDurumu(1, 1), {"", "0"}) &&
         either(kayit::EnIyiSure(1, 1), {"", "0"}) && either(kayit::GorevYildiz(1), {""}) &&
         either(kayit::kTumYildiz, {""}) && either(kayit::BolumDurumu(1, 2), {"", "4"}) &&
         either(kayit::Hayalet(1, 1), {""});
}

std::string Describe(const Result& r) {
  std::string out;
  for (const auto& [k, v] : r.values) out += k + "=" + (k.rfind("hayalet", 0) == 0 && !v.empty() ? "<run>" : v) + " ";
  return out;
}

struct Sync {
  long number = 0;
  double seconds = 0;
  std::string file;
};

std::vector<Sync> ReadSyncLog(const std::string& path) {
  std::vector<Sync> out;
  std::ifstream in(path);
  Sync s;
  while (in >> s.number >> s.seconds >> s.file) out.push_back(s);
  return out;
}

TEST(WinKill, TheRecordIsBeforeOrAfterTheResultWheneverTheGameIsKilled) {
  // The run as it goes when nothing stops it: its syncs, and the record after it.
  TempDir calib;
  const std::string log = calib / "syncs.txt";
  const Oyun whole = PlayTheWin(calib / "data", {"CP_SYNC_LOG=" + log}, -1);
  ASSERT_EQ(whole.exitCode, 0);
  const Result after = ReadResult(calib / "data");
  ASSERT_TRUE(after.note.empty()) << after.note;
  ASSERT_EQ(after.values.at(kayit::BolumDurumu(1, 1)), "3") << Describe(after);
  ASSERT_FALSE(after.values.at(kayit::kKupa).empty());
  ASSERT_FALSE(after.values.at(kayit::Hayalet(1, 1)).empty());
  ASSERT_FALSE(IsBefore(after));
  const std::vector<Sync> syncs = ReadSyncLog(log);
  ASSERT_GE(syncs.size(), 4u);

  const char* roundsVar = std::getenv("CP_WIN_KILL_ROUNDS");
  const bool longRun = roundsVar != nullptr;
  const int randomKills = longRun ? std::max(1, std::atoi(roundsVar)) : 4;
  // The last syncs hold the result, the double-checked exit and the log's fold-back.
  const long firstSync = longRun ? 1 : std::max<long>(1, static_cast<long>(syncs.size()) - 9);

  long kills = 0, before = 0, afterKills = 0, torn = 0, missed = 0;
  auto check = [&](const std::string& dir, const std::string& what) {
    const Result r = ReadResult(dir);
    EXPECT_TRUE(r.note.empty()) << what << ": the store had to mend: " << r.note;
    const bool isAfter = r.values == after.values;
    const bool isBefore = IsBefore(r);
    if (isAfter) ++afterKills;
    if (isBefore) ++before;
    if (!isAfter && !isBefore) {
      ++torn;
      ADD_FAILURE() << what << ": half a result: " << Describe(r);
    }
  };

  for (long k = firstSync; k <= static_cast<long>(syncs.size()) && !HasFailure(); ++k) {
    TempDir dir;
    const Oyun run = PlayTheWin(dir / "data", {"CP_SYNC_KILL_AT=" + std::to_string(k)}, -1);
    EXPECT_TRUE(run.killed) << "sync " << k << " (" << syncs[static_cast<std::size_t>(k - 1)].file
                            << "): the run was not killed, exit " << run.exitCode;
    ++kills;
    check(dir / "data", "killed before sync " + std::to_string(k) + " of " +
                            syncs[static_cast<std::size_t>(k - 1)].file);
  }

  // Random moments around the level's end: the run's pace varies by half from run to
  // run, so from half the time of its eighth-last sync to half again the time of
  // its last one (a kill that comes after the run ended checks the whole result).
  const std::size_t winFrom = syncs.size() > 8 ? syncs.size() - 8 : 0;
  const double from = syncs[winFrom].seconds * 0.5;
  const double to = syncs.back().seconds * 1.5;
  std::mt19937 rng(20270103);
  std::uniform_real_distribution<double> when(from, to);
  for (int i = 0; i < randomKills && !HasFailure(); ++i) {
    TempDir dir;
    const double t = when(rng);
    const Oyun run = PlayTheWin(dir / "data", {}, t);
    if (!run.killed) ++missed;  // the run ended before the kill came
    ++kills;
    check(dir / "data", "killed after " + std::to_string(t) + " s");
  }
  std::printf("win kills: %ld (%ld before syncs %ld..%zu, %d at random moments, %ld of them after the run "
              "ended), record before the result: %ld, after it: %ld, torn: %ld\n",
              kills, static_cast<long>(syncs.size()) - firstSync + 1, firstSync, syncs.size(), randomKills, missed,
              before, afterKills, torn);
}

}  // namespace
