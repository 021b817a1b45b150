/*
 * Runs the server's SQL through `db_`: writes go through Transaction, lookups through Read, and
 * each body hands its result back through variables captured by reference. Migrate creates the
 * tables, so it has to run before the other operations. Rows become structs through LevelRow,
 * OverallRow and SaveRow, which read columns by position, so a changed SELECT list needs its
 * reader changed with it. Races between requests are settled by the tables' keys through TryExec,
 * or by TakeTurnOnAccount where a write depends on what was read first.
 */
#include "server/Store.h"

#include <chrono>

namespace cps {

namespace {

// Wall-clock time for the created_at, applied_at and saved_at columns. The clock can be set back,
// so no query here orders rows by these: saves go by revision, boards by seq.
std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Fills best.seq, the tie-break of the boards: of two equal results the one stored earlier ranks
// higher. Two servers may still produce the same value, which is why the ranking falls back on
// account_id last.
std::int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One step of the schema. The two dialects differ only where their types do.
struct Migration {
  // Has to grow along the list: Migrate applies the steps in list order and LatestVersion takes
  // the last one's number.
  int version;
  std::vector<std::string> statements;
};

// A database that has recorded a version skips its statements from then on. Editing an old step
// therefore changes new databases only; a schema change belongs in a further step at the end, with
// a higher number.
const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> m{
      {1,
       {"CREATE TABLE accounts (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT, name_key TEXT UNIQUE,"
        " created_at BIGINT NOT NULL)",
        "CREATE TABLE submissions (account_id TEXT NOT NULL REFERENCES accounts(id), request_id TEXT NOT NULL,"
        " request_hash TEXT NOT NULL, status INTEGER NOT NULL, answer TEXT NOT NULL, created_at BIGINT NOT NULL,"
        " PRIMARY KEY (account_id, request_id))",
        "CREATE TABLE drives (drive_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL REFERENCES accounts(id),"
        " request_id TEXT NOT NULL, mission INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL,"
        " time_s DOUBLE PRECISION NOT NULL, hits INTEGER NOT NULL, frames INTEGER NOT NULL, reward INTEGER NOT NULL,"
        " game_version TEXT NOT NULL, catalogue TEXT NOT NULL, created_at BIGINT NOT NULL)",
        "CREATE TABLE best (account_id TEXT NOT NULL REFERENCES accounts(id), mission INTEGER NOT NULL,"
        " level INTEGER NOT NULL, time_s DOUBLE PRECISION NOT NULL, hits INTEGER NOT NULL, stars INTEGER NOT NULL,"
        " reward INTEGER NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (account_id, mission, level))",
        "CREATE INDEX best_board ON best (mission, level, time_s, hits, seq)",
        "CREATE TABLE saves (account_id TEXT NOT NULL REFERENCES accounts(id), revision BIGINT NOT NULL,"
        " play_seconds DOUBLE PRECISION NOT NULL, backup TEXT NOT NULL, record TEXT NOT NULL,"
        " description TEXT NOT NULL, saved_at BIGINT NOT NULL, is_current INTEGER NOT NULL,"
        " PRIMARY KEY (account_id, revision))"}},
      // The overall board sums each account's rows.
      {2, {"CREATE INDEX best_account ON best (account_id)"}},
  };
  return m;
}

// Follows the column order of LevelBoard's query, with the rank last. The trophies and levels
// fields stay 0 on these rows.
BoardRow LevelRow(const DbRow& r) {
  BoardRow b;
  b.accountId = r.text(0);
  b.name = r.text(1);
  b.time = r.number(2);
  b.hits = static_cast<int>(r.integer(3));
  b.stars = static_cast<int>(r.integer(4));
  b.rank = static_cast<int>(r.integer(5));
  return b;
}

// Follows the column order of OverallBoard's query; time, hits and stars stay 0 on these rows.
BoardRow OverallRow(const DbRow& r) {
  BoardRow b;
  b.accountId = r.text(0);
  b.name = r.text(1);
  b.trophies = r.integer(2);
  b.levels = static_cast<int>(r.integer(3));
  b.rank = static_cast<int>(r.integer(4));
  return b;
}

// The rows of a ranked query `ranked` (columns ending in the rank "rk"): the top ones,
// mine, and the ones within `around` of mine.
Board RankedBoard(DbTransaction& tx, const std::string& ranked, const std::vector<DbValue>& params,
                  const std::string& accountId, int top, int around, BoardRow (*row)(const DbRow&)) {
  // `ranked` is wrapped as a subquery each time, so that ranks are computed over the whole board
  // before a WHERE picks rows. It has to expose the columns account_id and rk, which the filters
  // below name.
  Board b;
  auto count = tx.Query("SELECT COUNT(*) FROM (" + ranked + ") t", params);
  b.entries = count.empty() ? 0 : static_cast<int>(count[0].integer(0));
  // The placeholders inside `ranked` come first in the final text, so each query starts from a
  // fresh copy of `params` and appends its own values after them.
  auto p = params;
  p.emplace_back(std::int64_t{top});
  for (const DbRow& r : tx.Query("SELECT * FROM (" + ranked + ") t WHERE rk <= ? ORDER BY rk", p))
    b.top.push_back(row(r));
  // Without an account only the top rows and the entry count are filled.
  if (accountId.empty()) return b;
  p = params;
  p.emplace_back(accountId);
  auto mine = tx.Query("SELECT * FROM (" + ranked + ") t WHERE account_id = ?", p);
  // An account with no result on this board gets no `me` and an empty `around`.
  if (mine.empty()) return b;
  b.me = row(mine[0]);
  p = params;
  // With `around` 2, rank 7 gives rows 5 to 9. Rank 1 asks for -1 to 3 and gets 1 to 3, since
  // ranks start at 1; the range needs no clamping.
  p.emplace_back(std::int64_t{b.me->rank - around});
  p.emplace_back(std::int64_t{b.me->rank + around});
  for (const DbRow& r : tx.Query("SELECT * FROM (" + ranked + ") t WHERE rk BETWEEN ? AND ? ORDER BY rk", p))
    b.around.push_back(row(r));
  return b;
}

// Reads the columns in the order of kSaveColumns; the two have to change together.
SaveRecord SaveRow(const DbRow& r) {
  SaveRecord s;
  s.revision = r.integer(0);
  s.playSeconds = r.number(1);
  s.backup = r.text(2);
  s.record = r.text(3);
  s.description = r.text(4);
  s.savedAt = r.integer(5);
  s.current = r.integer(6) != 0;
  return s;
}

// Writes of one account at once (two devices, a request sent again while the first is
// still under way, two server processes) take turns on the account's row, so that each
// decides on what the other committed: PostgreSQL reads every statement afresh and would
// otherwise judge a save or a best time on what it read before the other's commit.
// SQLite has one writer at a time anyway.
void TakeTurnOnAccount(DbTransaction& tx, const std::string& accountId) {
  // Writing the column back to itself changes no value but locks the row until the transaction
  // ends. It has to come before the reads a decision rests on, or those could be out of date by
  // the time the lock is held.
  tx.Query("UPDATE accounts SET created_at = created_at WHERE id = ?", {accountId});
}

constexpr const char* kSaveColumns = "revision, play_seconds, backup, record, description, saved_at, is_current";

}  // namespace

Store::Store(std::unique_ptr<Database> db) : db_(std::move(db)) {}

int Store::LatestVersion() { return Migrations().back().version; }

int Store::Migrate() {
  // Two tries at most: a constraint error on the first is taken as the race and tried again, while
  // the same error on the second, or another kind on either, goes to the caller.
  for (int attempt = 0;; ++attempt) {
    try {
      db_->Transaction([](DbTransaction& tx) {
        tx.Query(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)");
      });
      break;
    } catch (const DbError& e) {
      // Two processes creating the table at once: PostgreSQL refuses the second's type
      // name; the table is there when it tries again.
      if (e.kind() != DbError::Kind::Constraint || attempt > 0) throw;
    }
  }
  // With a transaction per step, a failure in step 2 leaves step 1 applied and recorded, and the
  // next start resumes at step 2.
  for (const Migration& m : Migrations()) {
    db_->Transaction([&](DbTransaction& tx) {
      // Claiming the version first makes a second process wait here for the first to
      // commit, then find the step taken.
      if (!tx.Query("SELECT version FROM schema_migrations WHERE version = ?", {std::int64_t{m.version}}).empty()) return;
      // The version row and the step's statements commit together, so a recorded version means its
      // statements ran. False means another process has taken the version, and this one leaves the
      // step alone.
      if (!tx.TryExec("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)",
                      {std::int64_t{m.version}, NowSeconds()}))
        return;
      for (const std::string& s : m.statements) tx.Query(s);
    });
  }
  // Read from the table, not from the list: a database already migrated by a newer program reports
  // its own higher version.
  int v = 0;
  db_->Transaction([&](DbTransaction& tx) {
    auto r = tx.Query("SELECT MAX(version) FROM schema_migrations");
    v = r.empty() ? 0 : static_cast<int>(r[0].integer(0));
  });
  return v;
}

void Store::CreateAccount(const std::string& id, const std::string& tokenHash) {
  db_->Transaction([&](DbTransaction& tx) {
    // name and name_key stay NULL until SetName. The UNIQUE on name_key permits any number of
    // NULLs, so unnamed accounts do not collide.
    tx.Query("INSERT INTO accounts (id, token_hash, created_at) VALUES (?, ?, ?)", {id, tokenHash, NowSeconds()});
  });
}

std::optional<Account> Store::FindAccount(const std::string& id) {
  std::optional<Account> a;
  db_->Read([&](DbTransaction& tx) {
    auto r = tx.Query("SELECT id, token_hash, name FROM accounts WHERE id = ?", {id});
    if (!r.empty()) a = Account{r[0].text(0), r[0].text(1), r[0].text(2)};
  });
  return a;
}

// Only `nameKey` decides whether a name is taken. The database checks it within the UPDATE itself,
// so two accounts asking for one name at once cannot both get it, as they could with a lookup
// beforehand.
bool Store::SetName(const std::string& id, const std::string& name, const std::string& nameKey) {
  bool ok = false;
  db_->Transaction([&](DbTransaction& tx) {
    ok = tx.TryExec("UPDATE accounts SET name = ?, name_key = ? WHERE id = ?", {name, nameKey, id});
  });
  return ok;
}

// The key is the account and the request id together, so two accounts may use the same id. The
// stored body hash is returned, not compared: telling a retry from a different request under the
// same id is left to the caller.
std::optional<StoredAnswer> Store::FindAnswer(const std::string& accountId, const std::string& requestId) {
  std::optional<StoredAnswer> a;
  db_->Read([&](DbTransaction& tx) {
    auto r = tx.Query("SELECT request_hash, status, answer FROM submissions WHERE account_id = ? AND request_id = ?",
                      {accountId, requestId});
    if (!r.empty()) a = StoredAnswer{r[0].text(0), static_cast<int>(r[0].integer(1)), r[0].text(2)};
  });
  return a;
}

// Looks across all accounts, since drive_hash alone is the key. False holds only for the moment of
// the read; the insert in RecordAccepted has the final say.
bool Store::DriveKnown(const std::string& driveHash) {
  bool known = false;
  db_->Read([&](DbTransaction& tx) {
    known = !tx.Query("SELECT 1 FROM drives WHERE drive_hash = ?", {driveHash}).empty();
  });
  return known;
}

// Inserts first and reads only if the key was taken, so of two racing requests one stores its
// answer and the other receives it. Nullopt means that `body` was stored and is the answer to
// give.
std::optional<StoredAnswer> Store::RecordRefusal(const std::string& accountId, const std::string& requestId,
                                                 const std::string& requestHash, int status, const std::string& body) {
  std::optional<StoredAnswer> earlier;
  db_->Transaction([&](DbTransaction& tx) {
    // Reset inside the body, so that the result is right even if the body is run more than once.
    earlier.reset();
    if (tx.TryExec("INSERT INTO submissions (account_id, request_id, request_hash, status, answer, created_at)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
                   {accountId, requestId, requestHash, std::int64_t{status}, body, NowSeconds()}))
      return;
    auto r = tx.Query("SELECT request_hash, status, answer FROM submissions WHERE account_id = ? AND request_id = ?",
                      {accountId, requestId});
    if (!r.empty()) earlier = StoredAnswer{r[0].text(0), static_cast<int>(r[0].integer(1)), r[0].text(2)};
  });
  return earlier;
}

// Under the account's lock, stores the submission, then the drive, then the best row. RequestTaken
// ends with nothing written, while DriveTaken rolls the submission back, which leaves the request
// id free for RecordRefusal.
Store::AcceptResult Store::RecordAccepted(const VerifiedDrive& d, int status, const std::string& answer) {
  // A type local to this function, so that the catch below takes only this case and database
  // errors pass through to the caller.
  struct DriveTaken {};
  AcceptResult result = AcceptResult::Stored;
  try {
  db_->Transaction([&](DbTransaction& tx) {
    result = AcceptResult::Stored;
    TakeTurnOnAccount(tx, d.accountId);
    const std::int64_t now = NowSeconds();
    if (!tx.TryExec("INSERT INTO submissions (account_id, request_id, request_hash, status, answer, created_at)"
                    " VALUES (?, ?, ?, ?, ?, ?)",
                    {d.accountId, d.requestId, d.requestHash, std::int64_t{status}, answer, now})) {
      result = AcceptResult::RequestTaken;
      return;
    }
    // The drive's hash is unique over all accounts, so a drive another player has already
    // submitted fails here too.
    if (!tx.TryExec("INSERT INTO drives (drive_hash, account_id, request_id, mission, level, stars, time_s, hits,"
                    " frames, reward, game_version, catalogue, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {d.driveHash, d.accountId, d.requestId, std::int64_t{d.mission}, std::int64_t{d.level},
                     std::int64_t{d.stars}, d.time, std::int64_t{d.hits}, std::int64_t{d.frames},
                     std::int64_t{d.reward}, d.gameVersion, d.catalogue, now})) {
      // Thrown to undo the submission row: the request is answered as a refusal.
      throw DriveTaken{};
    }
    auto best = tx.Query("SELECT time_s, hits FROM best WHERE account_id = ? AND mission = ? AND level = ?",
                         {d.accountId, std::int64_t{d.mission}, std::int64_t{d.level}});
    // One value list serves both statements below: the result columns first, the three key columns
    // last. Reordering the placeholders of either statement means reordering this.
    const std::vector<DbValue> row{d.time,  std::int64_t{d.hits}, std::int64_t{d.stars}, std::int64_t{d.reward},
                                   NowMicros(), d.accountId, std::int64_t{d.mission}, std::int64_t{d.level}};
    // With 41.5 s and 2 hits stored, 40.0 s with 5 hits replaces the row and so does 41.5 s with 1
    // hit. An equal 41.5 s with 2 hits changes nothing, so the earlier seq and its place in a tie
    // are kept. Stars and reward are written from the same drive as the time, not as separate
    // maximums.
    if (best.empty()) {
      tx.Query("INSERT INTO best (time_s, hits, stars, reward, seq, account_id, mission, level)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               row);
    } else if (d.time < best[0].number(0) || (d.time == best[0].number(0) && d.hits < best[0].integer(1))) {
      tx.Query("UPDATE best SET time_s = ?, hits = ?, stars = ?, reward = ?, seq = ?"
               " WHERE account_id = ? AND mission = ? AND level = ?",
               row);
    }
  });
  } catch (const DriveTaken&) {
    return AcceptResult::DriveTaken;
  }
  return result;
}

Board Store::LevelBoard(int mission, int level, const std::string& accountId, int top, int around) {
  // ROW_NUMBER gives each row its own rank even on equal results: less time, then fewer hits, then
  // the lower seq, then account_id, which makes the order total.
  const std::string ranked =
      "SELECT b.account_id, COALESCE(a.name, ''), b.time_s, b.hits, b.stars,"
      " ROW_NUMBER() OVER (ORDER BY b.time_s, b.hits, b.seq, b.account_id) AS rk"
      " FROM best b JOIN accounts a ON a.id = b.account_id WHERE b.mission = ? AND b.level = ?";
  Board b;
  db_->Read([&](DbTransaction& tx) {
    b = RankedBoard(tx, ranked, {std::int64_t{mission}, std::int64_t{level}}, accountId, top, around, LevelRow);
  });
  return b;
}

Board Store::OverallBoard(const std::string& accountId, int top, int around) {
  // Rewards of 3, 2 and 1 on three levels give 6 trophies and 3 levels. Equal sums are ordered by
  // the lowest seq among the account's rows; improving a level gives its row a new seq, so that
  // lowest value can move later.
  const std::string ranked =
      "SELECT s.account_id, COALESCE(a.name, ''), s.trophies, s.levels,"
      " ROW_NUMBER() OVER (ORDER BY s.trophies DESC, s.first_seq, s.account_id) AS rk"
      " FROM (SELECT account_id, SUM(reward) AS trophies, COUNT(*) AS levels, MIN(seq) AS first_seq"
      " FROM best GROUP BY account_id) s JOIN accounts a ON a.id = s.account_id";
  Board b;
  db_->Read([&](DbTransaction& tx) { b = RankedBoard(tx, ranked, {}, accountId, top, around, OverallRow); });
  return b;
}

// Play time decides. With 1200 s current, a save of 1300 s becomes current, one of 900 s is
// KeptAside, and one of 1200 s with other content is in Doubt. An account's first save becomes
// current. In each case `current` receives the save that is current afterwards.
SaveOutcome Store::PutSave(const std::string& accountId, const SaveRecord& save, int keep, SaveRecord& current) {
  SaveOutcome outcome = SaveOutcome::Current;
  db_->Transaction([&](DbTransaction& tx) {
    TakeTurnOnAccount(tx, accountId);
    auto cur = tx.Query(std::string("SELECT ") + kSaveColumns + " FROM saves WHERE account_id = ? AND is_current = 1",
                        {accountId});
    // COALESCE turns the NULL of an account without saves into 0, so revisions start at 1. The row
    // lock keeps two devices from computing the same next number.
    auto top = tx.Query("SELECT COALESCE(MAX(revision), 0) FROM saves WHERE account_id = ?", {accountId});
    const std::int64_t revision = top[0].integer(0) + 1;
    bool makeCurrent = true;
    if (!cur.empty()) {
      const SaveRecord c = SaveRow(cur[0]);
      // Has to come before the comparison of play times, which would report an identical save as
      // Doubt. The description is not compared, so a save differing only there counts as the same
      // and is not stored.
      if (save.playSeconds == c.playSeconds && save.backup == c.backup && save.record == c.record) {
        // The same save again (a retry): nothing new to keep.
        outcome = SaveOutcome::Current;
        current = c;
        return;
      }
      if (save.playSeconds > c.playSeconds) {
        outcome = SaveOutcome::Current;
      } else {
        outcome = save.playSeconds == c.playSeconds ? SaveOutcome::Doubt : SaveOutcome::KeptAside;
        makeCurrent = false;
      }
    }
    // The old flag is cleared before the new row goes in, so that one row per account has
    // is_current = 1, as the lookups here expect.
    if (makeCurrent) tx.Query("UPDATE saves SET is_current = 0 WHERE account_id = ?", {accountId});
    tx.Query("INSERT INTO saves (account_id, revision, play_seconds, backup, record, description, saved_at, is_current)"
             " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {accountId, revision, save.playSeconds, save.backup, save.record, save.description, NowSeconds(),
              std::int64_t{makeCurrent ? 1 : 0}});
    // The history keeps the newest `keep` saves; the current one stays whatever its age.
    tx.Query("DELETE FROM saves WHERE account_id = ? AND is_current = 0 AND revision <= ?",
             {accountId, revision - keep});
    // Read back so that the caller gets the revision and time as stored. A row is there in both
    // cases: either the new save took the flag or the old one kept it, and the DELETE spares it.
    auto now = tx.Query(std::string("SELECT ") + kSaveColumns + " FROM saves WHERE account_id = ? AND is_current = 1",
                        {accountId});
    current = SaveRow(now.at(0));
  });
  return outcome;
}

// Newest revision first. The current save is wherever its revision puts it, which need not be the
// front, so look at its `current` flag.
std::vector<SaveRecord> Store::Saves(const std::string& accountId) {
  std::vector<SaveRecord> out;
  db_->Read([&](DbTransaction& tx) {
    out.clear();
    for (const DbRow& r : tx.Query(std::string("SELECT ") + kSaveColumns +
                                       " FROM saves WHERE account_id = ? ORDER BY revision DESC",
                                   {accountId}))
      out.push_back(SaveRow(r));
  });
  return out;
}

}  // namespace cps
