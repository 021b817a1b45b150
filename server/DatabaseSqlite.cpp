// The SQLite back end of Database.
#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Database.h"

namespace cps {

namespace {

class SqliteDb;

class SqliteTx : public DbTransaction {
 public:
  explicit SqliteTx(sqlite3* db) : db_(db) {}

  std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& params) override {
    sqlite3_stmt* st = Prepare(sql, params);
    std::vector<DbRow> rows;
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // Finalized first because Fail throws and nothing else would free the statement.
        sqlite3_finalize(st);
        Fail(rc, sql);
      }
      DbRow row;
      const int n = sqlite3_column_count(st);
      for (int i = 0; i < n; ++i) {
        // The type is asked before the text, because reading the text may convert the value and
        // SQLite leaves the type undefined after that.
        if (sqlite3_column_type(st, i) == SQLITE_NULL) {
          row.cols.emplace_back(std::nullopt);
        } else {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          // Copied with its byte count, since the pointer dies at the next step and the text may
          // hold a zero byte.
          row.cols.emplace_back(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i))));
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
  }

  // A SELECT does not reset this: it still tells the rows of the last INSERT, UPDATE or DELETE on
  // the connection.
  std::int64_t Changes() override { return sqlite3_changes(db_); }

  bool TryExec(const std::string& sql, const std::vector<DbValue>& params) override {
    sqlite3_stmt* st = Prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE) return true;
    // A statement that fails a constraint undoes only itself in SQLite.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) return false;
    Fail(rc, sql);
  }

  [[noreturn]] void Fail(int rc, const std::string& sql) {
    // The low byte is the primary code, whether or not extended codes are on: 2067, a unique
    // constraint, gives 19, which is SQLITE_CONSTRAINT.
    const int primary = rc & 0xFF;
    const std::string what = std::string("sqlite: ") + sqlite3_errmsg(db_) + " (in: " + sql.substr(0, 80) + ")";
    if (primary == SQLITE_CONSTRAINT) throw DbError(DbError::Kind::Constraint, what);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw DbError(DbError::Kind::Transient, what);
    throw DbError(DbError::Kind::Fatal, what);
  }

 private:
  sqlite3* db_;

  // The caller must finalize the statement this returns. A placeholder beyond the given params
  // stays NULL.
  sqlite3_stmt* Prepare(const std::string& sql, const std::vector<DbValue>& params) {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) Fail(rc, sql);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      const DbValue& v = params[i];
      if (std::holds_alternative<std::monostate>(v)) sqlite3_bind_null(st, k);
      else if (auto* n = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(st, k, *n);
      else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(st, k, *d);
      else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(st, k, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    return st;
  }
};

class SqliteDb : public Database {
 public:
  explicit SqliteDb(const std::string& path) : path_(path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
      std::string what = path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
      // Even a failed open can leave a handle to close, and the destructor does not run when the
      // constructor throws.
      sqlite3_close(db_);
      throw DbError(DbError::Kind::Fatal, what);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    // SQLite keeps this setting per connection, off by default; the readers go without it as they
    // cannot write.
    Exec("PRAGMA foreign_keys=ON");
  }
  // Closes only the idle readers, so every Read must have returned before this runs.
  ~SqliteDb() override {
    for (sqlite3* r : readers_) sqlite3_close(r);
    sqlite3_close(db_);
  }

  void Read(const std::function<void(DbTransaction&)>& work) override {
    sqlite3* r = TakeReader();
    if (!r) return Transaction(work);  // no reader could be opened: the writer serves
    struct Back {
      SqliteDb* db;
      sqlite3* r;
      ~Back() { db->GiveReader(r); }
    } back{this, r};
    RunTransaction(r, "BEGIN", work);
  }

  std::string dialect() const override { return "sqlite"; }

  void Transaction(const std::function<void(DbTransaction&)>& work) override {
    // Held through the retries and their pauses, so writers queue here. The work must not call
    // Transaction on the same object: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(mu_);
    // IMMEDIATE takes the write lock at once, so a busy file shows before the work has run, not at
    // its first write.
    RunTransaction(db_, "BEGIN IMMEDIATE", work);
  }

 private:
  sqlite3* db_ = nullptr;
  std::mutex mu_;

  std::string path_;
  std::mutex readersMu_;
  std::vector<sqlite3*> readers_;  // idle read-only connections

  sqlite3* TakeReader() {
    {
      std::lock_guard<std::mutex> lock(readersMu_);
      if (!readers_.empty()) {
        sqlite3* r = readers_.back();
        readers_.pop_back();
        return r;
      }
    }
    sqlite3* r = nullptr;
    // NOMUTEX is enough because a reader belongs to one thread at a time. The pool lock is already
    // released, so a slow open holds nobody up.
    if (sqlite3_open_v2(path_.c_str(), &r, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(r);
      return nullptr;
    }
    sqlite3_busy_timeout(r, 5000);
    return r;
  }

  void GiveReader(sqlite3* r) {
    std::lock_guard<std::mutex> lock(readersMu_);
    // As many as threads have read at once; a burst's extra ones are closed.
    if (readers_.size() < 64) readers_.push_back(r);
    else sqlite3_close(r);
  }

  void Exec(const char* sql) { RunOn(db_, sql); }

  // Runs `work` in one transaction on connection `c`, opened by `begin`; a transient
  // failure (the file busy) is tried again a few times, a little later each time.
  void RunTransaction(sqlite3* c, const char* begin, const std::function<void(DbTransaction&)>& work) {
    // Up to five runs of the work, with pauses of 20, 40, 80 and 160 ms, on top of the busy
    // timeout's own wait.
    for (int attempt = 0;; ++attempt) {
      try {
        RunOn(c, begin);
        // Separate from the outer try, so that ROLLBACK follows only a BEGIN that succeeded.
        try {
          SqliteTx tx(c);
          work(tx);
          RunOn(c, "COMMIT");
          return;
        } catch (...) {
          // The result is ignored: SQLite may have rolled back by itself, and the first error is
          // the one to pass on.
          sqlite3_exec(c, "ROLLBACK", nullptr, nullptr, nullptr);
          throw;
        }
      } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::Transient || attempt >= 4) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 << attempt));
      }
    }
  }

  void RunOn(sqlite3* c, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(c, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string what = std::string("sqlite: ") + (err ? err : "error") + " (in: " + sql + ")";
      sqlite3_free(err);
      const int primary = rc & 0xFF;
      // A constraint refused here, such as a deferred foreign key at COMMIT, counts as Fatal,
      // unlike in SqliteTx::Fail.
      throw DbError(primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? DbError::Kind::Transient : DbError::Kind::Fatal,
                    what);
    }
  }
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDb>(path); }

}  // namespace cps
