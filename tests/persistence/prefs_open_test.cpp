// Opening the store in odd surroundings: a folder the game may not write, a log
// file that is a link, a folder where the file should be, a lock held by another
// program, a lock file deleted under a running copy.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/prefs.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cp::PrefStore;
using cp::test::TempDir;

constexpr uid_t kNobody = 65534;

// Runs `check` where `dir` cannot be written: as another user when the tests run as
// root (who may write anything), in a child process. `check` returns what went
// wrong ("" for nothing); the folder is handed to that user, who may make it
// writable again in the middle of the check.
std::string WhereFolderIsReadOnly(const TempDir& dir, const std::function<std::string()>& check) {
  if (::geteuid() == 0) {
    for (const auto& e : fs::recursive_directory_iterator(dir.str())) (void)!::chown(e.path().c_str(), kNobody, kNobody);
    (void)!::chown(dir.str().c_str(), kNobody, kNobody);
  }
  for (const auto& e : fs::directory_iterator(dir.str())) ::chmod(e.path().c_str(), 0444);
  ::chmod(dir.str().c_str(), 0555);
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(3);
    const std::string what = check();
    (void)!::write(fds[1], what.data(), what.size());
    std::_Exit(0);
  }
  ::close(fds[1]);
  std::string what;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) what.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod(dir.str().c_str(), 0755);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check did not run to its end";
  return what;
}

TEST(PrefsOpen, AReadOnlyFolderIsReadAndPlayedOnUntilItCanBeWritten) {
  TempDir dir;
  PrefStore::OpenSqlite(dir.str())->SetString("kupa", "1168");
  const std::string result = WhereFolderIsReadOnly(dir, [&]() -> std::string {
    std::vector<std::string> notes;
    std::unique_ptr<PrefStore> store;
    try {
      store = PrefStore::OpenSqlite(dir.str(), &notes);
    } catch (const cp::PrefStoreError& e) {
      return std::string("refused: ") + e.what();
    }
    if (store->Find("kupa") != "1168") return "the record was not read";
    if (notes.empty() || notes[0].find("read-only") == std::string::npos) return "no note says why nothing is saved";
    if (store->SetString("kupa", "1200")) return "a write to a read-only folder was reported done";
    if (store->Find("kupa") != "1200") return "the change is not in force";
    const cp::PrefStoreStatus st = store->Status();
    if (st.problem != cp::PrefSaveProblem::ReadOnly || st.pending == 0) return "the save notice would not show";
    if (st.lastError.find(dir / "prefs.db") == std::string::npos) return "the notice does not name the file";
    // The folder becomes writable again: the next try writes the record whole.
    ::chmod(dir.str().c_str(), 0755);
    ::chmod((dir / "prefs.db").c_str(), 0644);
    if (!store->Save() || store->Status().pending != 0) return "the write was not retried: " + store->Status().lastError;
    store.reset();
    store = PrefStore::OpenSqlite(dir.str(), &notes);
    if (store->Find("kupa") != "1200") return "the retried write is not on disk";
    return "";
  });
  EXPECT_EQ(result, "");
}

TEST(PrefsOpen, ALogFileThatIsALinkIsMovedAsideAndItsTargetLeftAlone) {
  TempDir dir;
  PrefStore::OpenSqlite(dir.str())->SetString("kupa", "1168");
  cp::test::WriteFile(dir / "hedef.txt", "someone else's file");
  fs::create_symlink(dir / "hedef.txt", dir / "prefs.db-wal");
  std::vector<std::string> notes;
  auto store = PrefStore::OpenSqlite(dir.str(), &notes);
  EXPECT_EQ(store->Find("kupa"), "1168");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("symbolic link"), std::string::npos) << notes[0];
  EXPECT_TRUE(store->SetString("yeni", "1"));
  EXPECT_EQ(cp::test::ReadFile(dir / "hedef.txt"), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / "prefs.db-wal")));
  int links = 0;
  for (const auto& e : fs::directory_iterator(dir.str()))
    if (fs::is_symlink(e.symlink_status()) && e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++links;
  EXPECT_EQ(links, 1) << "the link is kept aside as it was";
}

TEST(PrefsOpen, AFolderWhereTheFileShouldBeIsAClearError) {
  TempDir dir;
  fs::create_directories(dir / "prefs.db");
  try {
    PrefStore::OpenSqlite(dir.str());
    FAIL() << "opened";
  } catch (const cp::PrefStoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(dir / "prefs.db"), std::string::npos) << what;
    EXPECT_NE(what.find("is a folder"), std::string::npos) << what;
  }
  EXPECT_TRUE(fs::is_directory(dir / "prefs.db"));
}

TEST(PrefsOpen, ALockAnotherProgramHoldsForTheWholeWaitIsSaidSo) {
  TempDir dir;
  PrefStore::OpenSqlite(dir.str())->SetString("kupa", "1168");
  sqlite3* h = nullptr;
  sqlite3_open((dir / "prefs.db").c_str(), &h);
  ASSERT_EQ(sqlite3_exec(h, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  cp::SqliteStoreOptions o;
  o.busyTimeoutMs = 30;
  try {
    PrefStore::OpenSqlite(dir.str(), nullptr, o);
    ADD_FAILURE() << "opened while another program held the file";
  } catch (const cp::PrefStoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("another program holds a lock"), std::string::npos) << what;
    EXPECT_NE(what.find(dir / "prefs.db"), std::string::npos) << what;
  }
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  EXPECT_EQ(PrefStore::OpenSqlite(dir.str())->Find("kupa"), "1168");
}

TEST(PrefsOpen, ADeletedLockFileStillKeepsASecondCopyOut) {
  TempDir dir;
  auto first = PrefStore::OpenSqlite(dir.str());
  first->SetString("kupa", "1168");
  fs::remove(dir / "prefs.lock");
  EXPECT_THROW(PrefStore::OpenSqlite(dir.str()), cp::PrefStoreError);
  // Also after a repair put a new file in the store's place.
  EXPECT_TRUE(first->SetString("kupa", "1169"));
  first.reset();
  EXPECT_EQ(PrefStore::OpenSqlite(dir.str())->Find("kupa"), "1169");
}

}  // namespace

namespace {

// SQLite drops the frames of a damaged log without a word; the store counts its
// commits beside the file and tells when some are missing.
TEST(PrefsOpen, ADamagedLogThatLostSavedWritesIsTold) {
  TempDir dir;
  const pid_t pid = ::fork();
  if (pid == 0) {
    auto store = PrefStore::OpenSqlite(dir.str());
    for (int i = 0; i < 10; ++i)
      if (!store->SetString("k" + std::to_string(i), std::string(100, 'a' + static_cast<char>(i)))) std::_Exit(2);
    std::_Exit(0);  // killed, as it were: the log is not folded back
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string wal = cp::test::ReadFile(dir / "prefs.db-wal");
  ASSERT_GT(wal.size(), 4096u * 10);
  wal[wal.size() - 200] = static_cast<char>(~wal[wal.size() - 200]);  // the last commit's page
  cp::test::WriteFile(dir / "prefs.db-wal", wal);

  std::vector<std::string> notes;
  auto store = PrefStore::OpenSqlite(dir.str(), &notes);
  EXPECT_EQ(store->Find("k8"), std::string(100, 'i'));
  EXPECT_EQ(store->Find("k9"), std::nullopt);  // SQLite did drop it
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("saved change(s) could not be read back"), std::string::npos) << notes[0];
  const cp::PrefStoreStatus st = store->Status();
  ASSERT_EQ(st.repairs.size(), 1u);
  EXPECT_EQ(st.repairs[0].damagedPath, dir / "prefs.db-wal");
  EXPECT_TRUE(fs::exists(st.repairs[0].asidePath)) << st.repairs[0].asidePath;
  EXPECT_TRUE(store->SetString("k9", "yeniden"));
  store.reset();
  notes.clear();
  store = PrefStore::OpenSqlite(dir.str(), &notes);
  EXPECT_TRUE(notes.empty()) << notes.front();  // told once
  EXPECT_EQ(store->Find("k9"), "yeniden");
}

}  // namespace
