// A writer killed with SIGKILL at random moments loses nothing it reported as
// written, and leaves a store that opens cleanly. The writer is this very test
// program, started again with an environment variable that selects the child
// case below.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "persistence/Myprefs.h"
#include "platform/prefs.h"
#include "support/prefs_support.h"
#include "temp_dir.h"

extern char** environ;

namespace {

constexpr char kDirVar[] = "CP_PREFS_KILL_DIR";
constexpr char kFromVar[] = "CP_PREFS_KILL_FROM";
constexpr int kReportFd = 3;

std::string Key(int i) { return "yazim:" + std::to_string(i); }

// The child: SetInt(key i, i), then "done i" on the report pipe, until killed.
TEST(PrefsKillChild, Writer) {
  const char* dir = std::getenv(kDirVar);
  const char* from = std::getenv(kFromVar);
  if (dir == nullptr || from == nullptr) GTEST_SKIP() << "runs only as the child of PrefsKill.ReportedWritesSurvive";
  auto store = cp::PrefStore::OpenSqlite(dir);
  Myprefs::Bagla(store.get(), cp::test::GameSettings().prefsPassword, cp::test::GameSettings().prefsSalt);
  for (int i = std::atoi(from); i < std::atoi(from) + 1000000; ++i) {
    Myprefs::SetInt(Key(i), i);
    // Only what the store reports on disk counts as written.
    if (Myprefs::Durum().pending != 0) std::_Exit(4);
    const std::string line = "done " + std::to_string(i) + "\n";
    if (::write(kReportFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
  }
  std::_Exit(0);
}

struct Child {
  pid_t pid = -1;
  int report = -1;  // read end of the pipe
};

Child StartWriter(const std::string& dir, int from) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kDirVar) + "=" + dir);
  env.push_back(std::string(kFromVar) + "=" + std::to_string(from));
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=PrefsKillChild.Writer";
  char* argv[] = {exe.data(), filter.data(), nullptr};

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], kReportFd);  // dup2 clears close-on-exec
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Child c;
  int rc = posix_spawn(&c.pid, exe.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return {};
  }
  c.report = fds[0];
  return c;
}

// Reads whole "done i" lines into `done`; returns false at end of file.
bool ReadReports(int fd, std::string& pending, std::set<int>& done) {
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  pending.append(buf, static_cast<std::size_t>(n));
  std::size_t nl;
  while ((nl = pending.find('\n')) != std::string::npos) {
    const std::string line = pending.substr(0, nl);
    pending.erase(0, nl + 1);
    if (line.rfind("done ", 0) == 0) done.insert(std::stoi(line.substr(5)));
  }
  return true;
}

// CP_PREFS_KILL_ROUNDS sets the number of kills (6 by default; tools/kill_loop.sh
// runs a long loop and prints the figures).
TEST(PrefsKill, ReportedWritesSurvive) {
  cp::test::TempDir dir;
  const auto& settings = cp::test::GameSettings();
  std::mt19937 rng(20240611);
  std::set<int> reported;
  int next = 0;
  const char* roundsVar = std::getenv("CP_PREFS_KILL_ROUNDS");
  const int rounds = roundsVar ? std::max(1, std::atoi(roundsVar)) : 6;
  long midWrite = 0;  // kills that landed after a write began and before it was reported
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Child child = StartWriter(dir.str(), next);
    ASSERT_GT(child.pid, 0);
    std::string pending;
    std::set<int> done;
    const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(1, 250)(rng);
    bool open = true;
    while (open && done.size() < killAfter) open = ReadReports(child.report, pending, done);
    ASSERT_TRUE(open) << "the writer ended on its own";

    // While the writer runs, the store is refused to everyone else.
    EXPECT_THROW(cp::PrefStore::OpenSqlite(dir.str()), cp::PrefStoreError);

    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(child.pid, SIGKILL);
    while (ReadReports(child.report, pending, done)) {
    }
    ::close(child.report);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    reported.insert(done.begin(), done.end());
    next = *done.rbegin() + 1;

    std::vector<std::string> notes;
    auto store = cp::PrefStore::OpenSqlite(dir.str(), &notes);
    EXPECT_TRUE(notes.empty()) << notes.front();
    Myprefs::Bagla(store.get(), settings.prefsPassword, settings.prefsSalt);
    // This round's reports every time, all of them now and then and at the end.
    const bool all = round % 100 == 99 || round + 1 == rounds;
    int missing = 0;
    for (int i : all ? reported : done)
      if (Myprefs::GetInt(Key(i), -1, false) != i) ++missing;
    EXPECT_EQ(missing, 0) << "of " << (all ? reported.size() : done.size()) << " reported writes";
    // The write the kill interrupted either made it whole or not at all.
    if (Myprefs::HasKey(Key(next))) {
      ++midWrite;
      EXPECT_EQ(Myprefs::GetInt(Key(next), -1, false), next);
    }
    Myprefs::Coz();
    if (HasFailure()) break;
  }
  std::printf("kills: %d, writes reported: %zu, lost: %d, kills after an unreported write reached the disk: %ld\n",
              rounds, reported.size(), HasFailure() ? -1 : 0, midWrite);
}

}  // namespace
