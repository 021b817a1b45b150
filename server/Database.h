#pragma once
// The server's database, SQLite or PostgreSQL behind one small interface: statements
// with "?" placeholders run inside a transaction, rows come back as texts. The store
// (Store.h) holds every statement the server runs; it never sees which database it is.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace cps {

using DbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct DbRow {
  std::vector<std::optional<std::string>> cols;
  const std::string& text(std::size_t i) const;  // "" for NULL
  std::int64_t integer(std::size_t i) const;      // 0 for NULL
  double number(std::size_t i) const;
  bool null(std::size_t i) const { return !cols.at(i).has_value(); }
};

class DbError : public std::runtime_error {
 public:
  enum class Kind {
    Constraint,  // a unique or check constraint refused the statement
    Transient,   // the connection went or the transaction must be retried
    Fatal,       // anything else: a bad statement, a damaged file, a full disk
  };
  DbError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class DbTransaction {
 public:
  virtual ~DbTransaction() = default;
  virtual std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& params = {}) = 0;
  // Rows the last statement changed.
  virtual std::int64_t Changes() = 0;
  // Runs `sql` as one statement; a constraint refusal returns false and leaves the
  // transaction usable (a savepoint around the statement), anything else throws.
  virtual bool TryExec(const std::string& sql, const std::vector<DbValue>& params) = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  // "sqlite" or "postgresql": picks the migration dialect.
  virtual std::string dialect() const = 0;
  // Runs `work` in one transaction and commits it; retries the whole of it on a
  // transient failure (a lost connection, a serialization failure, a busy file) a few
  // times with a growing pause, then throws. A throw from `work` rolls back.
  virtual void Transaction(const std::function<void(DbTransaction&)>& work) = 0;
  // The same for work that only reads: it may run beside other reads and a write, on a
  // snapshot of what was committed when it began.
  virtual void Read(const std::function<void(DbTransaction&)>& work) { Transaction(work); }
};

// SQLite in WAL mode with full sync: a committed transaction survives a kill and a
// power cut. Writes one at a time on one connection; reads on a pool of read-only ones.
std::unique_ptr<Database> OpenSqlite(const std::string& path);
// A pool of connections to one PostgreSQL database ("postgresql://..." or a libpq
// keyword string). Lost connections are made again on the next use.
std::unique_ptr<Database> OpenPostgres(const std::string& conninfo, int poolSize);

}  // namespace cps
