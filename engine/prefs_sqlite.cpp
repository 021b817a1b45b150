// The on-disk preference store: one SQLite table in WAL mode with synchronous=FULL,
// so every write is committed (and fsynced) before SetString returns true.
//
// The table is small (a few dozen rows) and nobody else writes it while we hold the
// lock, so it is read whole at the open and reads are answered from memory. That
// copy is also what keeps the game going when the disk refuses a write: the change
// stays in force, waits in `pending_`, and goes out with the next write or Save().
//
// SQLite happily lets two processes open the same file, so a second running copy
// of the game is kept out by an exclusive flock() on prefs.lock, held for the
// store's lifetime. The kernel drops the lock when the holder dies, so a crash
// never leaves the store locked.
//
// Repairs never lose what could be read: the rows are scanned without the key
// index (which may be the damaged part), written into prefs.db.repair-tmp, which is
// renamed to prefs.db.repair once complete; then the damaged files move aside and
// the repaired file takes their place. An open that finds prefs.db.repair finishes
// that last step, so a crash in the middle of a repair loses nothing either.
#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include "sqlite/sqlite_use.h"
#include "platform/prefs.h"

namespace cp {
namespace fs = std::filesystem;
namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::IsDamage;
using sqlite::UtcStamp;
using sqlite::Use;

using Rows = std::map<std::string, std::string>;

// The file's contents are damaged; the rows read so far travel with the caller.
struct Damaged {
  std::string reason;
};
// The device or a lock failed, not the file's contents; the file is left alone.
struct Unavailable {
  std::string message;
};

PrefSaveProblem ProblemOf(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_FULL:
      return PrefSaveProblem::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return PrefSaveProblem::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
      return PrefSaveProblem::ReadOnly;
    default:
      return PrefSaveProblem::IoError;
  }
}

// Makes renames in `dir` durable.
void SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string Message(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// Runs SQL that returns no rows the caller needs; the result code.
int Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

class SqlitePrefStore final : public PrefStore {
 public:
  SqlitePrefStore(const std::string& dataDir, std::vector<std::string>* notes, SqliteOptions options)
      : options_(std::move(options)) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) throw PrefStoreError(dataDir + ": cannot create the data folder: " + ec.message());
    dir_ = dataDir;
    dbPath_ = (fs::path(dataDir) / "prefs.db").string();
    Lock((fs::path(dataDir) / "prefs.lock").string());
    try {
      OpenStore(notes);
    } catch (...) {
      CloseDb(true);
      Unlock();
      throw;
    }
  }

  ~SqlitePrefStore() override {
    Flush(false);
    CloseDb(false);
    Unlock();
  }

  bool SetString(const std::string& key, const std::string& value) override {
    cache_[key] = value;
    pending_[key] = value;
    return Flush(!failing_);
  }

  std::optional<std::string> Find(const std::string& key) override {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
  }

  bool HasKey(const std::string& key) override { return cache_.count(key) != 0; }

  bool DeleteKey(const std::string& key) override {
    cache_.erase(key);
    pending_[key] = std::nullopt;
    return Flush(!failing_);
  }

  bool DeleteAll() override {
    cache_.clear();
    pending_.clear();
    clearAll_ = true;
    return Flush(!failing_);
  }

  bool Save() override {
    if (!Flush(!failing_)) return false;
    // Committed already; this only folds the WAL back into the database.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return true;
  }

  std::vector<std::pair<std::string, std::string>> All() override { return {cache_.begin(), cache_.end()}; }

  PrefStoreStatus Status() const override {
    PrefStoreStatus s = status_;
    s.pending = needsRepair_ ? cache_.size() + 1 : pending_.size() + (clearAll_ ? 1 : 0);
    return s;
  }

 private:
  // ---- opening --------------------------------------------------------------------

  void OpenStore(std::vector<std::string>* notes) {
    FinishInterruptedRepair(notes);
    std::string why;
    for (int attempt = 0; attempt < 3; ++attempt) {
      Rows rows;
      try {
        std::error_code ec;
        if (!fs::exists(dbPath_, ec)) {
          MoveStrayCompanions(notes);
          std::string err;
          int rc = WriteFreshFile(dbPath_, {}, err);
          if (rc != SQLITE_OK) throw Unavailable{"cannot create a fresh store: " + err};
        } else if (std::string why = TooShort(); !why.empty()) {
          throw Damaged{why};
        } else if (std::string bad = HeaderDamage(); !bad.empty()) {
          ReadMendedCopy(rows);
          throw Damaged{bad};
        }
        // A second try may fail where the first did for want of room for the shared-
        // memory index; in exclusive mode SQLite keeps that index in memory. We hold
        // the only lock on the store anyway.
        Connect(attempt > 0);
        Load(rows);
        Setup();
        cache_ = std::move(rows);
        return;
      } catch (const Damaged& d) {
        if (Repair(d.reason, rows, notes)) return;
        // The repaired file cannot be written (the disk is full, say): play on with
        // what was read and write it out when the disk lets us.
        CloseDb(true);
        cache_ = std::move(rows);
        needsRepair_ = true;
        repairReason_ = d.reason;
        if (notes)
          notes->push_back(dbPath_ + " is damaged (" + d.reason + "); read " + std::to_string(cache_.size()) +
                           " entries but cannot write the repaired store yet: " + status_.lastError);
        return;
      } catch (const Unavailable& u) {
        CloseDb(true);
        why = u.message;
      }
    }
    throw PrefStoreError(dbPath_ + ": cannot be read: " + why);
  }

  // SQLite takes a file shorter than its header for an empty database and would
  // quietly start over in it; we never leave such a file (fresh stores are built
  // aside and renamed into place), so one is damage. A log file beside an empty main
  // file may still hold everything: SQLite reads it.
  std::string TooShort() const {
    std::error_code ec;
    const auto size = fs::file_size(dbPath_, ec);
    if (ec || size >= 512) return {};
    const auto wal = fs::file_size(dbPath_ + "-wal", ec);
    if (!ec && wal > 0 && size == 0) return {};
    return size == 0 ? "the file is empty" : "the file is " + std::to_string(size) + " bytes, too short to be a store";
  }

  // The header fields that make SQLite refuse a file it could otherwise read, or
  // keep it read-only for good, or read its texts in the wrong encoding. The store
  // writes its files in WAL mode (both version bytes 2) and in UTF-8. Empty when
  // the header is sound (or not a database header at all: SQLite says so itself).
  std::string HeaderDamage() const {
    unsigned char h[100];
    int fd = ::open(dbPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t n = ::pread(fd, h, sizeof h, 0);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return {};
    const std::string head = "the file header is damaged: ";
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2 || h[18] != h[19])
      return head + "file format versions " + std::to_string(h[18]) + " and " + std::to_string(h[19]);
    const std::uint32_t schema = Be32(h + 44);
    if (schema > 4) return head + "schema format " + std::to_string(schema);
    const std::uint32_t encoding = Be32(h + 56);
    if ((encoding & 3) > 1) return head + "text encoding " + std::to_string(encoding);
    return {};
  }

  static std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }

  // Reads the rows of a file whose header is damaged from a copy (with its log)
  // whose header fields are set back to what the store writes. The file itself is
  // not touched; the copy is removed again.
  void ReadMendedCopy(Rows& rows) {
    const std::string copy = dbPath_ + ".salvage";
    std::error_code ec;
    auto clean = [&] {
      for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
    };
    clean();
    if (!CopyFile(dbPath_, copy)) return clean();
    if (fs::exists(dbPath_ + "-wal", ec) && !CopyFile(dbPath_ + "-wal", copy + "-wal")) return clean();
    {
      int fd = ::open(copy.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) return clean();
      unsigned char h[100];
      bool ok = ::pread(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
      if (ok) {
        h[18] = h[19] = 2;
        if (Be32(h + 44) > 4) h[44] = h[45] = h[46] = 0, h[47] = 4;
        if ((Be32(h + 56) & 3) > 1) h[56] = h[57] = h[58] = 0, h[59] = 1;
        ok = ::pwrite(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
      }
      ::close(fd);
      if (!ok) return clean();
    }
    sqlite3* db = nullptr;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, vfs) == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      try {
        Scan(db, rows);
      } catch (const Unavailable&) {
      } catch (const Damaged&) {
      }
    }
    sqlite3_close_v2(db);
    clean();
  }

  static bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
  }

  void Connect(bool exclusive) {
    CloseDb(true);
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(dbPath_.c_str(), &db_, SQLITE_OPEN_READWRITE, vfs);
    if (rc != SQLITE_OK) Throw(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    if (exclusive) Check(Run(db_, "PRAGMA locking_mode=EXCLUSIVE"), "locking mode");
  }

  // Checks the file and reads every row into `rows`. Damage throws Damaged after
  // reading what can be read; a failing device throws Unavailable.
  void Load(Rows& rows) {
    std::string damage = IntegrityReport();
    bool hasTable = false;
    {
      sqlite3_stmt* s = nullptr;
      int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                                  &s, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_step(s);
      sqlite3_finalize(s);
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) Throw(rc, "schema");
      hasTable = rc == SQLITE_ROW;
    }
    if (hasTable) {
      std::string scan = Scan(db_, rows);
      if (damage.empty()) damage = scan;
    }
    if (!damage.empty()) throw Damaged{damage};
  }

  std::string IntegrityReport() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr);
    std::string report;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (!report.empty()) report += "; ";
        report += ColumnText(s, 0);
      }
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
      if (IsDamage(rc)) return "integrity check: " + Message(db_, rc);
      Throw(rc, "integrity check");
    }
    if (report != "ok") return "integrity check: " + report;
    return {};
  }

  // Reads the table in rowid order without the key index. A page that cannot be
  // read is stepped over: the scan seeks again just past the last row it read, then
  // rowid by rowid and in growing strides until it finds readable rows or runs past
  // any rowid the table can hold. A damaged page can also hand back rows that are
  // not rows (a raised cell count shows whatever bytes follow the real cells): the
  // position only ever moves forwards, and only rows whose key and value are texts
  // (all the store writes) are kept. When damage was met the table is read once
  // more from the top down, so rows past a junk row with a huge rowid are not lost;
  // rows read on the way up win. The work is bounded whatever the file holds.
  // Returns the damage found ("" for none).
  std::string Scan(sqlite3* db, Rows& rows) {
    std::string damage = ScanOneWay(db, true, rows);
    if (damage.empty()) return damage;
    Rows down;
    const std::string more = ScanOneWay(db, false, down);
    if (more.rfind("the table is not the store's", 0) == 0) return damage;
    rows.merge(down);  // keeps the rows read upwards where both have a key
    return damage;
  }

  std::string ScanOneWay(sqlite3* db, bool up, Rows& rows) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                up ? "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid"
                                   : "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid <= ?1 "
                                     "ORDER BY rowid DESC",
                                -1, &s, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = Message(db, rc);
      sqlite3_finalize(s);
      if ((rc & 0xFF) == SQLITE_ERROR || IsDamage(rc)) return "the table is not the store's: " + msg;
      Throw(rc, "read");
    }
    constexpr sqlite3_int64 kLowest = 1;  // the store's rows are numbered from 1
    constexpr sqlite3_int64 kHighest = std::numeric_limits<sqlite3_int64>::max();
    // Rows and seeks together; a sound table of the store's size needs a tiny part.
    constexpr long kSteps = 1L << 20;
    std::string damage;
    sqlite3_int64 next = up ? kLowest : kHighest;  // the nearest rowid not read past yet
    sqlite3_int64 stride = 1;
    int misses = 0;
    bool finished = false;
    long steps = 0;
    while (!finished && steps < kSteps) {
      sqlite3_reset(s);
      sqlite3_bind_int64(s, 1, next);
      bool progress = false;
      while (++steps < kSteps && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(s, 0);
        if (up ? rowid < next : rowid > next) {
          if (damage.empty()) damage = "reading the table: rows out of order";
          continue;
        }
        if (sqlite3_column_type(s, 1) == SQLITE_TEXT && sqlite3_column_type(s, 2) == SQLITE_TEXT)
          rows[ColumnText(s, 1)] = ColumnText(s, 2);
        else if (damage.empty())
          damage = "reading the table: a row that is not a key and a value";
        progress = true;
        if (up ? rowid == kHighest : rowid == kLowest) {
          finished = true;
          break;
        }
        next = up ? rowid + 1 : rowid - 1;
        if (!up && next < kLowest) {
          finished = true;
          break;
        }
      }
      if (finished || rc == SQLITE_DONE) break;
      if (steps >= kSteps) {
        if (damage.empty()) damage = "reading the table: it does not end";
        break;
      }
      if (!IsDamage(rc)) {
        sqlite3_finalize(s);
        Throw(rc, "read");
      }
      if (damage.empty()) damage = "reading the table: " + Message(db, rc);
      // A fresh seek to just past the last row read may pass where stepping on from
      // it failed; only when that fails too is the next rowid given up.
      if (progress) {
        misses = 0;
        stride = 1;
        continue;
      }
      // Rowid by rowid through a bad page, then in growing strides.
      if (++misses > 4096) stride *= 2;
      if (misses > 4096 + 62) break;
      if (up ? next > kHighest - stride : next < kLowest + stride) break;
      next = up ? next + stride : next - stride;
    }
    sqlite3_finalize(s);
    return damage;
  }

  void Setup() {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &s, nullptr);
    std::string mode;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) mode = ColumnText(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) Throw(rc, "WAL");
    if (strcasecmp(mode.c_str(), "wal") != 0) throw Unavailable{"\"PRAGMA journal_mode=WAL\" gave \"" + mode + "\""};
    Check(Run(db_, "PRAGMA synchronous=FULL"), "synchronous");
    Check(Run(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT)"), "create the table");
    // The upsert needs the key to be the primary key: a foreign table fails here.
    upsert_ = Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    delete_ = Prepare("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = Prepare("DELETE FROM prefs");
  }

  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = Message(db_, rc);
      sqlite3_finalize(s);
      if ((rc & 0xFF) == SQLITE_ERROR || IsDamage(rc)) throw Damaged{"the table is not the store's: " + msg};
      throw Unavailable{std::string("cannot prepare \"") + sql + "\": " + msg};
    }
    statements_.push_back(s);
    return s;
  }

  void Check(int rc, const char* what) {
    if (rc != SQLITE_OK) Throw(rc, what);
  }

  [[noreturn]] void Throw(int rc, const std::string& what) {
    std::string msg = what + ": " + Message(db_, rc);
    if (IsDamage(rc)) throw Damaged{msg};
    throw Unavailable{msg};
  }

  // Closes the connection; `keepFiles` leaves the WAL as it is (no checkpoint, no
  // delete), for files that are damaged or about to move aside.
  void CloseDb(bool keepFiles) {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    statements_.clear();
    upsert_ = delete_ = deleteAll_ = nullptr;
    if (db_ == nullptr) return;
    if (keepFiles) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // ---- writing ----------------------------------------------------------------------

  // Writes every pending change in one transaction. `wait`: let a lock held by
  // another program hold us up for the busy timeout.
  bool Flush(bool wait) {
    if (needsRepair_) return Repair(repairReason_, cache_, nullptr);
    if (pending_.empty() && !clearAll_) return true;
    if (db_ == nullptr) return false;
    sqlite3_busy_timeout(db_, wait ? options_.busyTimeoutMs : 0);
    int rc = Run(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && clearAll_) rc = StepDone(deleteAll_);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
      if (it->second) {
        Use s(upsert_);
        BindText(*s, 1, it->first);
        BindText(*s, 2, *it->second);
        rc = StepDone(*s);
      } else {
        Use s(delete_);
        BindText(*s, 1, it->first);
        rc = StepDone(*s);
      }
    }
    if (rc == SQLITE_OK) rc = Run(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      const std::string msg = Message(db_, rc);
      if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
      return Failed(rc, msg);
    }
    pending_.clear();
    clearAll_ = false;
    Succeeded();
    return true;
  }

  static int StepDone(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_reset(s);
    return rc;
  }

  bool Failed(int rc, const std::string& msg) {
    if (IsDamage(rc)) {
      // The file went bad under us: everything in force is in the cache.
      needsRepair_ = true;
      repairReason_ = "writing: " + msg;
      return Repair(repairReason_, cache_, nullptr);
    }
    status_.problem = ProblemOf(rc);
    status_.lastError = dbPath_ + ": cannot write: " + msg;
    failing_ = true;
    return false;
  }

  void Succeeded() {
    status_.problem = PrefSaveProblem::None;
    status_.lastError.clear();
    failing_ = false;
  }

  // ---- repairing --------------------------------------------------------------------

  std::string RepairPath() const { return dbPath_ + ".repair"; }
  std::string RepairTmpPath() const { return dbPath_ + ".repair-tmp"; }

  // Replaces the damaged store by a fresh one holding `rows`. False when the fresh
  // file cannot be written; the damaged file then stays where it is, untouched.
  bool Repair(std::string reason, Rows rows, std::vector<std::string>* notes) {
    CloseDb(true);
    std::string err;
    int rc = WriteFreshFile(RepairTmpPath(), rows, err);
    std::error_code ec;
    if (rc == SQLITE_OK) {
      fs::rename(RepairTmpPath(), RepairPath(), ec);
      if (ec) {
        rc = SQLITE_IOERR;
        err = RepairTmpPath() + ": " + ec.message();
      }
    }
    if (rc != SQLITE_OK) {
      fs::remove(RepairTmpPath(), ec);
      status_.problem = ProblemOf(rc);
      status_.lastError = dbPath_ + " is damaged and the repaired store cannot be written: " + err;
      failing_ = true;
      return false;
    }
    SyncFolder(dir_);
    std::string aside;
    if (!MoveAside(aside, err) || !PutRepairInPlace(err)) {
      status_.problem = PrefSaveProblem::IoError;
      status_.lastError = err;
      failing_ = true;
      return false;
    }
    needsRepair_ = false;
    repairReason_.clear();
    pending_.clear();
    clearAll_ = false;
    status_.repairs.push_back(PrefRepair{reason, dbPath_, aside, rows.size()});
    const std::string line = dbPath_ + " was damaged (" + reason + "); saved " + std::to_string(rows.size()) +
                             " entries into a fresh store and kept the damaged file as " + aside;
    if (notes) notes->push_back(line);
    try {
      Connect(false);
      Rows check;
      Load(check);
      Setup();
      cache_ = std::move(check);
    } catch (const Damaged& d) {
      return Failed(SQLITE_IOERR, "the repaired store does not read back: " + d.reason);
    } catch (const Unavailable& u) {
      // The repaired file is on disk; this run goes on with the rows in memory.
      CloseDb(true);
      cache_ = rows;
      return Failed(SQLITE_IOERR, u.message);
    }
    Succeeded();
    return true;
  }

  // Builds a complete store file at `path` holding `rows` (WAL mode, checkpointed,
  // no companions left). An SQLite result code; `err` says what failed.
  int WriteFreshFile(const std::string& path, const Rows& rows, std::string& err) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
    sqlite3* db = nullptr;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      sqlite3_busy_timeout(db, options_.busyTimeoutMs);
      rc = Run(db, "PRAGMA synchronous=FULL");
    }
    if (rc == SQLITE_OK) rc = Run(db, "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)");
    if (rc == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      rc = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2)", -1, &s, nullptr);
      for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
        BindText(s, 1, it->first);
        BindText(s, 2, it->second);
        rc = StepDone(s);
      }
      sqlite3_finalize(s);
    }
    if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
    if (rc == SQLITE_OK) rc = Run(db, "PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) err = path + ": " + Message(db, rc);
    if (db) {
      if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Run(db, "ROLLBACK");
      int closeRc = sqlite3_close_v2(db);
      if (rc == SQLITE_OK && closeRc != SQLITE_OK) {
        rc = closeRc;
        err = path + ": " + sqlite3_errstr(closeRc);
      }
    }
    if (rc == SQLITE_OK && (fs::exists(path + "-wal", ec) || fs::exists(path + "-journal", ec))) {
      // The close could not fold the log back in; the file alone would lack rows.
      rc = SQLITE_IOERR;
      err = path + ": the new store could not be completed";
    }
    if (rc == SQLITE_OK) {
      // The commit was synced; make the file's own metadata durable too.
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0) {
        if (::fsync(fd) != 0) rc = errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
        ::close(fd);
      }
    }
    if (rc != SQLITE_OK)
      for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(path + suffix, ec);
    if (rc == SQLITE_OK && path == dbPath_) SyncFolder(dir_);
    return rc;
  }

  // Moves prefs.db and its -wal and -shm files aside under one new name.
  bool MoveAside(std::string& aside, std::string& err) {
    std::string base = dbPath_ + ".corrupt-" + UtcStamp();
    aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = base + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (!fs::exists(dbPath_ + suffix, ec)) continue;
      fs::rename(dbPath_ + suffix, aside + suffix, ec);
      if (ec) {
        err = dbPath_ + suffix + ": cannot be moved aside: " + ec.message();
        return false;
      }
    }
    return true;
  }

  bool PutRepairInPlace(std::string& err) {
    std::error_code ec;
    fs::rename(RepairPath(), dbPath_, ec);
    if (ec) {
      err = RepairPath() + ": cannot take the damaged store's place: " + ec.message();
      return false;
    }
    SyncFolder(dir_);
    return true;
  }

  // A repaired file left by a repair that did not finish is complete (it is renamed
  // to that name only once written): it replaces whatever prefs.db is there.
  void FinishInterruptedRepair(std::vector<std::string>* notes) {
    std::error_code ec;
    fs::remove(RepairTmpPath(), ec);
    if (!fs::exists(RepairPath(), ec)) return;
    std::string aside, err;
    bool moved = false;
    if (fs::exists(dbPath_, ec) || fs::exists(dbPath_ + "-wal", ec)) {
      if (!MoveAside(aside, err)) throw PrefStoreError(err);
      moved = true;
    }
    if (!PutRepairInPlace(err)) throw PrefStoreError(err);
    if (notes)
      notes->push_back(dbPath_ + ": finished a repair that was interrupted" +
                       (moved ? "; kept the damaged file as " + aside : std::string()));
  }

  // A -wal or -shm file without its database belongs to nothing we can read; it
  // must not be replayed into a fresh store.
  void MoveStrayCompanions(std::vector<std::string>* notes) {
    std::error_code ec;
    if (!fs::exists(dbPath_ + "-wal", ec) && !fs::exists(dbPath_ + "-shm", ec)) return;
    std::string aside, err;
    if (!MoveAside(aside, err)) throw Unavailable{err};
    if (notes) notes->push_back(dbPath_ + " was missing; kept its leftover log files as " + aside + "-wal/-shm");
  }

  // ---- the lock ---------------------------------------------------------------------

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

  SqliteOptions options_;
  std::string dir_;
  std::string dbPath_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;

  Rows cache_;                                          // everything in force
  std::map<std::string, std::optional<std::string>> pending_;  // not on disk yet; nullopt: deleted
  bool clearAll_ = false;                               // a DeleteAll not on disk yet
  bool failing_ = false;                                // the latest write failed
  bool needsRepair_ = false;                            // damaged, and the repair is not written yet
  std::string repairReason_;
  PrefStoreStatus status_;
};

}  // namespace

std::unique_ptr<PrefStore> PrefStore::OpenSqlite(const std::string& dataDir, std::vector<std::string>* notes,
                                                 const SqliteOptions& options) {
  return std::make_unique<SqlitePrefStore>(dataDir, notes, options);
}

}  // namespace cp
