// The PostgreSQL back end of Database: a pool of libpqxx connections. A connection that
// breaks is dropped and a fresh one made on the next transaction, so a restarted
// database is found again without restarting the server.
#include <pqxx/pqxx>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/Database.h"

namespace cps {

namespace {

// "?" placeholders become "$1", "$2", ...: the store's statements hold no "?" in text.
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  // PostgreSQL counts parameters from 1, hence the increment before use: "a = ? AND b = ?" becomes
  // "a = $1 AND b = $2".
  for (char c : sql) {
    if (c == '?') out += "$" + std::to_string(++n);
    else out.push_back(c);
  }
  return out;
}

std::vector<std::optional<std::string>> Texts(const std::vector<DbValue>& params) {
  std::vector<std::optional<std::string>> out;
  for (const DbValue& v : params) {
    if (std::holds_alternative<std::monostate>(v)) out.emplace_back(std::nullopt);
    else if (auto* n = std::get_if<std::int64_t>(&v)) out.emplace_back(std::to_string(*n));
    else if (auto* d = std::get_if<double>(&v)) {
      char buf[40];
      // Seventeen significant digits bring the same double back when parsed: 0.1 goes out as
      // 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", *d);
      out.emplace_back(buf);
    } else out.emplace_back(std::get<std::string>(v));
  }
  return out;
}

std::vector<DbRow> Rows(const pqxx::result& r) {
  std::vector<DbRow> rows;
  rows.reserve(r.size());
  for (const auto& row : r) {
    DbRow out;
    for (const auto& f : row) out.cols.emplace_back(f.is_null() ? std::nullopt : std::optional<std::string>(f.c_str()));
    rows.push_back(std::move(out));
  }
  return rows;
}

// Lends the work one open pqxx transaction; it holds only a reference, so it must not be kept
// after the work returns.
class PgTx : public DbTransaction {
 public:
  explicit PgTx(pqxx::work& w) : w_(w) {}

  std::vector<DbRow> Query(const std::string& sql, const std::vector<DbValue>& params) override {
    const auto texts = Texts(params);
    pqxx::result r = w_.exec_params(Numbered(sql), pqxx::prepare::make_dynamic_params(texts));
    changes_ = static_cast<std::int64_t>(r.affected_rows());
    return Rows(r);
  }

  std::int64_t Changes() override { return changes_; }

  bool TryExec(const std::string& sql, const std::vector<DbValue>& params) override {
    const auto texts = Texts(params);
    try {
      // The subtransaction is a savepoint: PostgreSQL refuses further statements in a transaction
      // after an error, and leaving this block by an exception rolls back to the savepoint only.
      // changes_ then keeps the count of the statement before.
      pqxx::subtransaction sub(w_, "try_exec");
      pqxx::result r = sub.exec_params(Numbered(sql), pqxx::prepare::make_dynamic_params(texts));
      changes_ = static_cast<std::int64_t>(r.affected_rows());
      sub.commit();
      return true;
    } catch (const pqxx::integrity_constraint_violation&) {
      return false;
    }
  }

 private:
  pqxx::work& w_;
  std::int64_t changes_ = 0;
};

class PgDb : public Database {
 public:
  PgDb(std::string conninfo, int poolSize) : conninfo_(std::move(conninfo)), poolSize_(poolSize) {
    // Fails at once on a database that is not there, rather than on the first request.
    Give(Make());
  }

  std::string dialect() const override { return "postgresql"; }

  // The work runs again from the start on each retry, up to six times in all, so whatever it
  // changes outside the database must bear repeating.
  void Transaction(const std::function<void(DbTransaction&)>& work) override {
    for (int attempt = 0;; ++attempt) {
      std::unique_ptr<pqxx::connection> c;
      try {
        c = Take();
        {
          pqxx::work w(*c);
          PgTx tx(w);
          work(tx);
          w.commit();
        }
        // The inner block has ended the pqxx transaction by now; it refers to the connection,
        // which another thread may take as soon as it is back in the pool.
        Give(std::move(c));
        return;
      } catch (const pqxx::broken_connection& e) {
        Lost();  // dropped: the next transaction connects afresh
        if (attempt >= 5) throw DbError(DbError::Kind::Transient, std::string("postgresql: ") + e.what());
      } catch (const pqxx::transaction_rollback& e) {
        // A serialization failure or a deadlock leaves the connection usable. This handler and the
        // next must stand before the one for sql_error, their base class, which would otherwise
        // report them as Fatal.
        Give(std::move(c));
        if (attempt >= 5) throw DbError(DbError::Kind::Transient, std::string("postgresql: ") + e.what());
      } catch (const pqxx::integrity_constraint_violation& e) {
        Give(std::move(c));
        throw DbError(DbError::Kind::Constraint, std::string("postgresql: ") + e.what());
      } catch (const pqxx::sql_error& e) {
        Give(std::move(c));
        throw DbError(DbError::Kind::Fatal, std::string("postgresql: ") + e.what());
      } catch (const pqxx::failure& e) {
        // A commit whose outcome is unknown also lands here; it is not retried, as the first run
        // may have been stored.
        Lost();
        throw DbError(DbError::Kind::Fatal, std::string("postgresql: ") + e.what());
      } catch (...) {
        // Thrown by the work itself: the transaction rolled back, the connection is good.
        if (c && c->is_open()) Give(std::move(c));
        else Lost();
        throw;
      }
      // The pause doubles: 50, 100, 200, 400, then 800 ms; a sixth failure throws above instead of
      // waiting.
      std::this_thread::sleep_for(std::chrono::milliseconds(50 << attempt));
    }
  }

 private:
  std::string conninfo_;
  int poolSize_;
  std::mutex mu_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  int out_ = 0;  // connections made and not lost, idle or in use

  std::unique_ptr<pqxx::connection> Make() { return std::make_unique<pqxx::connection>(conninfo_); }

  // Hands out an idle connection, or makes one while there is room; otherwise the thread blocks,
  // with no time limit, until Give or Lost wakes it.
  std::unique_ptr<pqxx::connection> Take() {
    std::unique_lock<std::mutex> lock(mu_);
    freed_.wait(lock, [&] { return !idle_.empty() || out_ < poolSize_; });
    if (!idle_.empty()) {
      auto c = std::move(idle_.back());
      idle_.pop_back();
      return c;
    }
    // The slot is counted before the lock goes, since connecting is slow and done outside it: with
    // poolSize 4, three counted and none idle, a second thread sees four and waits instead of
    // opening a fifth.
    ++out_;
    lock.unlock();
    try {
      return Make();
    } catch (...) {
      Lost();
      throw;
    }
  }

  void Give(std::unique_ptr<pqxx::connection> c) {
    std::lock_guard<std::mutex> lock(mu_);
    if (c) {
      if (out_ == 0) ++out_;  // the first one, made by the constructor
      idle_.push_back(std::move(c));
    }
    freed_.notify_one();
  }

  void Lost() {
    std::lock_guard<std::mutex> lock(mu_);
    if (out_ > 0) --out_;
    freed_.notify_one();
  }
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& conninfo, int poolSize) {
  try {
    // The constructor already connects, so a wrong conninfo shows here, without retries, as a
    // DbError rather than a pqxx exception.
    return std::make_unique<PgDb>(conninfo, poolSize);
  } catch (const pqxx::failure& e) {
    throw DbError(DbError::Kind::Fatal, std::string("postgresql: ") + e.what());
  }
}

}  // namespace cps
