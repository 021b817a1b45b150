// The on-disk preference store: one SQLite table in WAL mode with synchronous=FULL,
// so every write is committed (and fsynced) before SetString returns true.
//
// The table is small (a few dozen rows) and nobody else writes it while we hold the
// lock, so it is read whole at the open and reads are answered from memory. That
// copy is also what keeps the game going when the disk refuses a write: the change
// stays in force, waits in `pending_`, and goes out with the next write or Save().
//
// SQLite happily lets two processes open the same file, so a second running copy
// of the game is kept out by an exclusive flock() on prefs.lock and on prefs.db
// itself (a deleted lock file lets nobody in), held for the store's lifetime. The kernel drops the lock when the holder dies, so a crash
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
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  bool lockedByOther = false;  // another program held the file's lock for the whole wait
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
    // No frame waits on the last write: it may wait for a lock as the open does.
    Flush(options_.busyTimeoutMs);
    CloseDb(false);
    Unlock();
  }

  bool SetString(const std::string& key, const std::string& value) override {
    cache_[key] = value;
    pending_[key] = value;
    return Write();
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
    return Write();
  }

  bool DeleteAll() override {
    cache_.clear();
    pending_.clear();
    clearAll_ = true;
    return Write();
  }

  bool Save() override {
    if (!Flush(failing_ ? 0 : options_.writeWaitMs)) return false;
    // Committed already; this only folds the WAL back into the database.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return true;
  }

  std::vector<std::pair<std::string, std::string>> All() override { return {cache_.begin(), cache_.end()}; }

  void BeginBatch() override { ++batch_; }

  bool EndBatch() override {
    if (batch_ > 0) --batch_;
    return Write();
  }

  PrefStoreStatus Status() const override {
    PrefStoreStatus s = status_;
    s.pending = needsRepair_ ? cache_.size() + 1 : pending_.size() + (clearAll_ ? 1 : 0);
    return s;
  }

 private:
  // ---- opening --------------------------------------------------------------------

  void OpenStore(std::vector<std::string>* notes) {
    std::error_code ec;
    if (fs::is_directory(dbPath_, ec))
      throw PrefStoreError(dbPath_ + " is a folder, not the store's file: the record cannot be read there; move the "
                                     "folder away to start a fresh record");
    FinishInterruptedRepair(notes);
    std::string why;
    bool lockedByOther = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      Rows rows;
      try {
        std::error_code ec;
        if (!fs::exists(dbPath_, ec)) {
          MoveStrayCompanions(notes);
          // A count left beside a store that is gone counts nothing.
          fs::remove(CountPath(), ec);
          writes_ = 0;
          // Built aside and renamed into place: a kill meanwhile leaves no empty
          // prefs.db behind for the next open to take for damage.
          std::string err;
          int rc = WriteFreshFile(NewPath(), {}, err);
          if (rc == SQLITE_OK) {
            fs::rename(NewPath(), dbPath_, ec);
            if (ec) {
              fs::remove(NewPath(), ec);
              throw Unavailable{"cannot create a fresh store: " + dbPath_ + ": " + ec.message()};
            }
            SyncFolder(dir_);
            LockDbFile(true);
          }
          if (rc != SQLITE_OK) throw Unavailable{"cannot create a fresh store: " + err};
        } else if (std::string why = TooShort(); !why.empty()) {
          throw Damaged{why};
        } else if (std::string bad = HeaderDamage(); !bad.empty()) {
          ReadMendedCopy(rows);
          throw Damaged{bad};
        } else if (std::string odd = OddCompanion(); !odd.empty()) {
          ReadMendedCopy(rows);
          throw Damaged{odd};
        }
        // A second try may fail where the first did for want of room for the shared-
        // memory index; in exclusive mode SQLite keeps that index in memory. We hold
        // the only lock on the store anyway.
        Connect(attempt > 0);
        Load(rows);
        Setup();
        cache_ = std::move(rows);
        CheckWriteCount(notes);
        if (sqlite3_db_readonly(db_, "main") == 1) {
          // SQLite opened the file for reading only (it or its folder cannot be
          // written): play on with what was read, changes wait for the folder.
          CloseDb(true);
          PlayOnReadOnly(notes);
        }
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
        lockedByOther = u.lockedByOther;
      }
    }
    if (lockedByOther)
      throw PrefStoreError(dbPath_ + ": cannot be read: another program holds a lock on it and kept it for the whole " +
                           std::to_string(options_.busyTimeoutMs) + " ms wait (" + why +
                           "); close that program and start again");
    // A folder the game may not write: the record is read from a copy and played on;
    // every change waits, with the save notice up, until the folder can be written.
    if (!Writable()) {
      Rows rows;
      if (ReadCopy(rows, false)) {
        cache_ = std::move(rows);
        PlayOnReadOnly(notes);
        return;
      }
    }
    throw PrefStoreError(dbPath_ + ": cannot be read: " + why);
  }

  void PlayOnReadOnly(std::vector<std::string>* notes) {
    readOnlyOpen_ = true;
    failing_ = true;
    status_.problem = PrefSaveProblem::ReadOnly;
    status_.lastError = dbPath_ + ": cannot write: the file or its folder is read-only";
    if (notes)
      notes->push_back(dbPath_ + " cannot be written (the file or its folder is read-only); read " +
                       std::to_string(cache_.size()) + " entries, and changes wait until it can be written");
  }

  bool Writable() const {
    return ::access(dir_.c_str(), W_OK) == 0 && (::access(dbPath_.c_str(), F_OK) != 0 || ::access(dbPath_.c_str(), W_OK) == 0);
  }

  // A -wal or -shm that is not a plain file (a symbolic link, a folder) is not one
  // SQLite made; it is damage, moved aside like a damaged store, and whatever a
  // link points to is left alone.
  std::string OddCompanion() const {
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ec;
      const fs::file_status st = fs::symlink_status(dbPath_ + suffix, ec);
      if (ec || !fs::exists(st) || fs::is_regular_file(st)) continue;
      return std::string("prefs.db") + suffix + (fs::is_symlink(st) ? " is a symbolic link" : " is not a file");
    }
    return {};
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

  // Reads the rows of a damaged file from a copy (with its log, when that is a
  // plain file) whose header fields are set back to what the store writes.
  void ReadMendedCopy(Rows& rows) { ReadCopy(rows, true); }

  // Reads the rows from a copy of the file and its log, beside it or, when the data
  // folder cannot be written, in the system's temporary folder; `mend` sets the
  // header fields back first. The file itself is not touched; the copy is removed
  // again. False when no copy could be read at all.
  bool ReadCopy(Rows& rows, bool mend) {
    std::string copy = dbPath_ + ".salvage";
    std::error_code ec;
    std::string tmpDir;
    if (::access(dir_.c_str(), W_OK) != 0) {
      std::string tmpl = (fs::temp_directory_path(ec) / "cakarpark-prefs-XXXXXX").string();
      if (::mkdtemp(tmpl.data()) == nullptr) return false;
      tmpDir = tmpl;
      copy = (fs::path(tmpDir) / "prefs.db").string();
    }
    auto clean = [&] {
      for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
      if (!tmpDir.empty()) fs::remove_all(tmpDir, ec);
    };
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
    if (!CopyFile(dbPath_, copy)) return clean(), false;
    if (fs::is_regular_file(fs::symlink_status(dbPath_ + "-wal", ec)) && !CopyFile(dbPath_ + "-wal", copy + "-wal"))
      return clean(), false;
    if (mend) {
      int fd = ::open(copy.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) return clean(), false;
      unsigned char h[100];
      bool ok = ::pread(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
      if (ok) {
        h[18] = h[19] = 2;
        if (Be32(h + 44) > 4) h[44] = h[45] = h[46] = 0, h[47] = 4;
        if ((Be32(h + 56) & 3) > 1) h[56] = h[57] = h[58] = 0, h[59] = 1;
        ok = ::pwrite(fd, h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
      }
      ::close(fd);
      if (!ok) return clean(), false;
    }
    sqlite3* db = nullptr;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    bool read = false;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, vfs) == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      try {
        read = Scan(db, rows).empty() || !rows.empty();
      } catch (const Unavailable&) {
      } catch (const Damaged&) {
      }
    }
    sqlite3_close_v2(db);
    clean();
    return read;
  }

  // A copy the store may write, whatever the original's permissions.
  static bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) || ec) return false;
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    return !ec;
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
    // The count of the store's commits, kept in the file and in prefs.count beside it.
    Check(Run(db_, "CREATE TABLE IF NOT EXISTS yazimlar(n INTEGER NOT NULL)"), "create the write count");
    count_ = Prepare("UPDATE yazimlar SET n = ?1");
    {
      sqlite3_stmt* q = nullptr;
      int rc = sqlite3_prepare_v2(db_, "SELECT max(n), count(*) FROM yazimlar", -1, &q, nullptr);
      if (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        fileWrites_ = sqlite3_column_int64(q, 0);
        hasCountRow_ = sqlite3_column_int64(q, 1) > 0;
      }
      sqlite3_finalize(q);
      if (rc != SQLITE_ROW) Throw(rc, "read the write count");
    }
    if (!hasCountRow_) {
      Check(Run(db_, "INSERT INTO yazimlar VALUES(0)"), "start the write count");
      hasCountRow_ = true;
    }
  }

  // ---- the write count --------------------------------------------------------------
  //
  // SQLite drops the frames of its log whose checksums fail, with the commits in them
  // and every later one: a damaged -wal loses writes that were reported done, without
  // a word. Every commit therefore also counts itself, in the database and, once it
  // is done, in prefs.count (not synced: a crash may leave it behind, never ahead). A
  // file that counts fewer commits than prefs.count lost the difference.

  std::string CountPath() const { return (fs::path(dir_) / "prefs.count").string(); }

  // The count prefs.count holds; -1 when there is none or it does not read.
  long long SideCount() const {
    int fd = ::open(CountPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char buf[32];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return -1;
    buf[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(buf, &end, 10);
    if (errno != 0 || end == buf || (*end != '\n' && *end != '\0') || v < 0) return -1;
    return v;
  }

  void WriteSideCount(long long n) {
    int fd = ::open(CountPath().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string text = std::to_string(n) + "\n";
    if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()))
      (void)!::ftruncate(fd, static_cast<off_t>(text.size()));
    ::close(fd);
  }

  // After the open: commits the file lost from its log are told as a repair, and the
  // count goes on from the higher of the two so it is told once.
  void CheckWriteCount(std::vector<std::string>* notes) {
    const long long side = SideCount();
    writes_ = fileWrites_;
    if (side <= fileWrites_) return;
    const long long lost = side - fileWrites_;
    writes_ = side;
    std::string aside = "(none)";
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(dbPath_ + "-wal", ec))) {
      aside = dbPath_ + ".corrupt-" + UtcStamp() + "-wal";
      for (int n = 1; Present(aside); ++n) aside = dbPath_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n) + "-wal";
      if (!CopyFile(dbPath_ + "-wal", aside)) aside = "(could not be copied)";
    }
    const std::string reason = "its log " + dbPath_ + "-wal was damaged and the last " + std::to_string(lost) +
                               " saved change(s) could not be read back";
    status_.repairs.push_back(PrefRepair{reason, dbPath_ + "-wal", aside, cache_.size()});
    if (notes)
      notes->push_back(dbPath_ + ": " + reason + "; playing on with the " + std::to_string(cache_.size()) +
                       " entries that read, and kept a copy of the log as " + aside);
    // The file counts on from here, so the next open does not tell it again.
    Use c(count_);
    sqlite3_bind_int64(*c, 1, writes_);
    if (StepDone(*c) == SQLITE_OK) fileWrites_ = writes_;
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
    throw Unavailable{msg, (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED};
  }

  // Closes the connection; `keepFiles` leaves the WAL as it is (no checkpoint, no
  // delete), for files that are damaged or about to move aside.
  void CloseDb(bool keepFiles) {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    statements_.clear();
    upsert_ = delete_ = deleteAll_ = count_ = nullptr;
    if (db_ == nullptr) return;
    if (keepFiles) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // ---- writing ----------------------------------------------------------------------

  // A change was made: written now, or with the rest of its batch.
  bool Write() {
    if (batch_ > 0) return false;
    return Flush(failing_ ? 0 : options_.writeWaitMs);
  }

  // Writes every pending change in one transaction, letting a lock held by another
  // program hold us up for at most `waitMs`.
  bool Flush(int waitMs) {
    if (needsRepair_) return Repair(repairReason_, cache_, nullptr);
    if (pending_.empty() && !clearAll_) return true;
    if (readOnlyOpen_ && !Reconnect()) return false;
    if (db_ == nullptr) return false;
    sqlite3_busy_timeout(db_, waitMs);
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
    if (rc == SQLITE_OK) {
      Use c(count_);
      sqlite3_bind_int64(*c, 1, writes_ + 1);
      rc = StepDone(*c);
    }
    if (rc == SQLITE_OK) rc = Run(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      const std::string msg = Message(db_, rc);
      if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
      return Failed(rc, msg);
    }
    ++writes_;
    fileWrites_ = writes_;
    WriteSideCount(writes_);
    pending_.clear();
    clearAll_ = false;
    Succeeded();
    return true;
  }

  // The folder that could not be written at the open may be writable now: the
  // record in force (everything read plus this run's changes) goes out whole.
  bool Reconnect() {
    if (!Writable()) return false;
    try {
      Connect(false);
      Rows onDisk;
      Load(onDisk);
      Setup();
    } catch (const Damaged& d) {
      readOnlyOpen_ = false;
      needsRepair_ = true;
      repairReason_ = d.reason;
      return false;
    } catch (const Unavailable& u) {
      CloseDb(true);
      status_.lastError = dbPath_ + ": cannot write: " + u.message;
      return false;
    }
    readOnlyOpen_ = false;
    writes_ = std::max(writes_, fileWrites_);
    // Everything in force, not only this run's changes, so the file matches the record.
    for (const auto& [k, v] : cache_) pending_.emplace(k, v);
    LockDbFile();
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
  std::string NewPath() const { return dbPath_ + ".new"; }

  // Replaces the damaged store by a fresh one holding `rows`. False when the fresh
  // file cannot be written; the damaged file then stays where it is, untouched.
  bool Repair(std::string reason, Rows rows, std::vector<std::string>* notes) {
    CloseDb(true);
    // The fresh file counts on from every commit known so far.
    writes_ = std::max({writes_, fileWrites_, SideCount()});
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
      rc = Run(db, ("CREATE TABLE yazimlar(n INTEGER NOT NULL); INSERT INTO yazimlar VALUES(" +
                    std::to_string(writes_) + ")").c_str());
    }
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

  // There as a name, whatever it is (a link is moved, never followed).
  static bool Present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
  }

  // Moves prefs.db and its -wal and -shm files aside under one new name.
  bool MoveAside(std::string& aside, std::string& err) {
    std::string base = dbPath_ + ".corrupt-" + UtcStamp();
    aside = base;
    std::error_code ec;
    for (int n = 1; Present(aside) || Present(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (!Present(dbPath_ + suffix)) continue;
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
    LockDbFile();
    return true;
  }

  // A repaired file left by a repair that did not finish is complete (it is renamed
  // to that name only once written): it replaces whatever prefs.db is there.
  void FinishInterruptedRepair(std::vector<std::string>* notes) {
    std::error_code ec;
    fs::remove(RepairTmpPath(), ec);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(NewPath() + suffix, ec);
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
    if (!Present(dbPath_ + "-wal") && !Present(dbPath_ + "-shm")) return;
    std::string aside, err;
    if (!MoveAside(aside, err)) throw Unavailable{err};
    if (notes) notes->push_back(dbPath_ + " was missing; kept its leftover log files as " + aside + "-wal/-shm");
  }

  // ---- the lock ---------------------------------------------------------------------

  // The lock file, and the store's own file as well: a copy of the game started
  // after someone deleted prefs.lock still finds prefs.db locked. In a folder the
  // game may not write, a lock file that is there is locked through a descriptor
  // opened for reading (flock needs no more), and one that is not is done without.
  void Lock(const std::string& lockPath) {
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      lockFd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
      if (lockFd_ < 0 && errno == ENOENT && ::access(dir_.c_str(), W_OK) != 0) {
        LockDbFile(true);
        return;
      }
    }
    if (lockFd_ < 0) throw PrefStoreError(lockPath + ": cannot open the lock file: " + std::strerror(errno));
    if (!TakeFlock(lockFd_)) {
      int err = errno;
      Unlock();
      if (err == EWOULDBLOCK)
        throw PrefStoreError(dbPath_ + " is in use by another running copy of the game (lock " + lockPath + ")");
      throw PrefStoreError(lockPath + ": cannot lock: " + std::strerror(err));
    }
    LockDbFile(true);
  }

  static bool TakeFlock(int fd) {
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  }

  // Locks prefs.db as it is now (after a repair put a new file in its place, that
  // one). The descriptor stays open for the store's lifetime: closing a descriptor
  // of the file would drop SQLite's own locks on it. `refuse`: another holder is a
  // running copy of the game, and the open fails.
  void LockDbFile(bool refuse = false) {
    struct stat now {}, held {};
    if (::stat(dbPath_.c_str(), &now) != 0) return;  // no file yet: locked once it is made
    if (dbLockFd_ >= 0 && ::fstat(dbLockFd_, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino)
      return;  // this very file is locked already
    int fd = ::open(dbPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (!TakeFlock(fd)) {
      const int err = errno;
      ::close(fd);
      if (refuse && err == EWOULDBLOCK) {
        Unlock();
        throw PrefStoreError(dbPath_ + " is in use by another running copy of the game (the file is locked)");
      }
      return;
    }
    if (dbLockFd_ >= 0) ::close(dbLockFd_);
    dbLockFd_ = fd;
  }

  void Unlock() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing the descriptor drops the flock
    lockFd_ = -1;
    if (dbLockFd_ >= 0) ::close(dbLockFd_);
    dbLockFd_ = -1;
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
  int batch_ = 0;                                       // open batches: writes wait for the last to end
  bool readOnlyOpen_ = false;                           // read from a copy: the folder could not be written
  int dbLockFd_ = -1;                                   // the flock on prefs.db itself
  sqlite3_stmt* count_ = nullptr;
  long long writes_ = 0;                                // commits counted, this run's included
  long long fileWrites_ = 0;                            // the count the connected file holds
  bool hasCountRow_ = false;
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
