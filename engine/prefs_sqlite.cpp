// The on-disk preference store: one SQLite table in WAL mode with synchronous=FULL,
// so every write is committed (and fsynced) before SetString returns.
//
// SQLite happily lets two processes open the same file, so a second running copy
// of the game is kept out by an exclusive flock() on prefs.lock, held for the
// store's lifetime. The kernel drops the lock when the holder dies, so a crash
// never leaves the store locked.
#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "sqlite/sqlite_use.h"
#include "platform/prefs.h"

namespace cp {
namespace fs = std::filesystem;
namespace {

// Thrown while opening when the file is damaged; the caller moves it aside.
struct Damaged {
  std::string reason;
};

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
      std::string msg = sqlite3_errmsg(db);
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      throw Damaged{std::string("cannot prepare \"") + sql + "\": " + msg};
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept {
    std::swap(stmt_, o.stmt_);
    return *this;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

using sqlite::Use;

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

class SqlitePrefStore final : public PrefStore {
 public:
  SqlitePrefStore(const std::string& dataDir, std::vector<std::string>* notes) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) throw PrefStoreError(dataDir + ": cannot create the data folder: " + ec.message());
    dbPath_ = (fs::path(dataDir) / "prefs.db").string();
    Lock((fs::path(dataDir) / "prefs.lock").string());
    try {
      try {
        Open();
      } catch (const Damaged& d) {
        // Move the files while the connection is still open: closing it would
        // make SQLite delete the -wal file, the very data one may want to rescue.
        MoveAside(d.reason, notes);
        Close();
        try {
          Open();
        } catch (const Damaged& again) {
          throw PrefStoreError(dbPath_ + ": a fresh store cannot be created: " + again.reason);
        }
      }
    } catch (...) {
      Close();
      Unlock();
      throw;
    }
  }

  ~SqlitePrefStore() override {
    Close();
    Unlock();
  }

  void SetString(const std::string& key, const std::string& value) override {
    Use s(upsert_.get());
    Bind(*s, key, value);
    Done(sqlite3_step(*s), "write");
  }

  std::optional<std::string> Find(const std::string& key) override {
    Use s(select_.get());
    Bind(*s, key);
    int rc = sqlite3_step(*s);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("read");
    return Text(*s, 0);
  }

  bool HasKey(const std::string& key) override {
    Use s(select_.get());
    Bind(*s, key);
    int rc = sqlite3_step(*s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
    return rc == SQLITE_ROW;
  }

  void DeleteKey(const std::string& key) override {
    Use s(delete_.get());
    Bind(*s, key);
    Done(sqlite3_step(*s), "delete");
  }

  void DeleteAll() override {
    Use s(deleteAll_.get());
    Done(sqlite3_step(*s), "delete");
  }

  void Save() override {
    // Writes are committed already; this only folds the WAL back into the database.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

  std::vector<std::pair<std::string, std::string>> All() override {
    Use s(all_.get());
    std::vector<std::pair<std::string, std::string>> out;
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) out.emplace_back(Text(*s, 0), Text(*s, 1));
    if (rc != SQLITE_DONE) Fail("read");
    return out;
  }

 private:
  void Lock(const std::string& lockPath) {
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) throw PrefStoreError(lockPath + ": cannot open the lock file: " + std::strerror(errno));
    int rc;
    do {
      rc = ::flock(lockFd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      int err = errno;
      Unlock();
      if (err == EWOULDBLOCK)
        throw PrefStoreError(dbPath_ + " is in use by another running copy of the game (lock " + lockPath + ")");
      throw PrefStoreError(lockPath + ": cannot lock: " + std::strerror(err));
    }
  }

  void Unlock() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing the descriptor drops the flock
    lockFd_ = -1;
  }

  // Opens and checks the database. Damage (not a database, corrupt pages, a
  // foreign schema) throws Damaged; anything else (permissions, I/O) is not the
  // file's fault and throws PrefStoreError without touching the file.
  void Open() {
    int rc = sqlite3_open_v2(dbPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Classify(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // Checks first, while nothing has been written: a damaged file is moved aside
    // exactly as it was found.
    CheckIntegrity();
    if (HasPrefsTable()) Prepare();
    Exec("PRAGMA journal_mode=WAL", "WAL");
    Exec("PRAGMA synchronous=FULL", nullptr);
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT)", nullptr);
    Prepare();
  }

  bool HasPrefsTable() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &s,
                                nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(s);
      Classify(rc, "schema");
    }
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Classify(rc, "schema");
    return rc == SQLITE_ROW;
  }

  // Preparing the statements also checks the table's shape (the upsert needs the
  // key to be the primary key); a foreign table counts as damage.
  void Prepare() {
    upsert_ = Statement(db_,
                        "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    select_ = Statement(db_, "SELECT value FROM prefs WHERE key = ?1");
    delete_ = Statement(db_, "DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = Statement(db_, "DELETE FROM prefs");
    all_ = Statement(db_, "SELECT key, value FROM prefs ORDER BY key");
  }

  // Runs a pragma or statement; when `expect` is given the first column of the
  // first row must equal it (case-insensitively).
  void Exec(const char* sql, const char* expect) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(s);
      Classify(rc, sql);
    }
    std::string first;
    bool got = false;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (!got && sqlite3_column_text(s, 0) != nullptr)
        first = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      got = true;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Classify(rc, sql);
    if (expect != nullptr && strcasecmp(first.c_str(), expect) != 0)
      throw PrefStoreError(dbPath_ + ": \"" + sql + "\" gave \"" + first + "\", expected \"" + expect + "\"");
  }

  void CheckIntegrity() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(s);
      Classify(rc, "quick_check");
    }
    std::string report;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s, 0);
      if (!report.empty()) report += "; ";
      report += t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Classify(rc, "quick_check");
    if (report != "ok") throw Damaged{"quick_check: " + report};
  }

  [[noreturn]] void Classify(int rc, const std::string& what) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    int primary = rc & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) throw Damaged{what + ": " + msg};
    throw PrefStoreError(dbPath_ + ": " + what + " failed: " + msg);
  }

  void Close() {
    upsert_ = Statement();
    select_ = Statement();
    delete_ = Statement();
    deleteAll_ = Statement();
    all_ = Statement();
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  void MoveAside(const std::string& reason, std::vector<std::string>* notes) {
    std::string base = dbPath_ + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 1; fs::exists(target) || fs::exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(dbPath_, target, ec);
    if (ec) throw PrefStoreError(dbPath_ + " is damaged (" + reason + ") and cannot be moved aside: " + ec.message());
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(dbPath_ + suffix)) {
        fs::rename(dbPath_ + suffix, target + suffix, ec);
        if (ec) throw PrefStoreError(dbPath_ + suffix + ": cannot be moved aside: " + ec.message());
      }
    }
    if (notes != nullptr)
      notes->push_back(dbPath_ + " was damaged (" + reason + "); moved it to " + target +
                       " and started a fresh store");
  }

  void Bind(sqlite3_stmt* s, const std::string& key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  }
  void Bind(sqlite3_stmt* s, const std::string& key, const std::string& value) {
    Bind(s, key);
    sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  }
  static std::string Text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
             : std::string();
  }
  void Done(int rc, const char* what) {
    if (rc != SQLITE_DONE) Fail(what);
  }
  [[noreturn]] void Fail(const char* what) {
    throw PrefStoreError(dbPath_ + ": " + what + " failed: " + sqlite3_errmsg(db_));
  }

  std::string dbPath_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  Statement upsert_, select_, delete_, deleteAll_, all_;
};

}  // namespace

std::unique_ptr<PrefStore> PrefStore::OpenSqlite(const std::string& dataDir, std::vector<std::string>* notes) {
  return std::make_unique<SqlitePrefStore>(dataDir, notes);
}

}  // namespace cp
