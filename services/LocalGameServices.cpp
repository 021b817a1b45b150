/*
 * Keeps a local player's scores, level results, event counts and saved games in one SQLite file
 * and answers callers through queued callbacks. The constructor picks the player name and runs
 * Open, which checks the file, creates the tables and prepares the statements that later calls
 * share; a Damaged thrown there makes it set the file aside and try once more. A request does its
 * database work at once, then hands its status and results to Later in a closure that Pump runs.
 * Signing in happens inside such a closure, so calls made before it has run count as signed out.
 * Saved games also need Initialize with the feature enabled, and go through open, then read or
 * commit, with openGames_ holding the names in between.
 */
#include "services/LocalGameServices.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "sqlite/sqlite_use.h"

namespace cp {
namespace fs = std::filesystem;

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::IsDamage;
using sqlite::UtcStamp;
using sqlite::Use;

std::string LocalGameServices::OsPlayerName() {
  for (const char* var : {"USER", "LOGNAME"})
    if (const char* v = std::getenv(var); v && *v) return v;
  // getpwuid returns null when the user id has no entry, and its result lives in static storage,
  // so the name is copied into the returned string here.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return "Oyuncu";
}

namespace {

// The file's contents are damaged (as opposed to a device or permission failure).
struct Damaged {
  // Ends up in recoveryNote_ or in the text of a GameServicesError; Damaged itself does not leave
  // the constructor.
  std::string reason;
};

}  // namespace

LocalGameServices::LocalGameServices(const std::string& dataDir, Options options) : options_(std::move(options)) {
  // Fixed for the life of the object and part of the key of every row written, so another name
  // means other scores and saved games. playerName() hides it until sign-in.
  player_ = options_.playerName.empty() ? OsPlayerName() : options_.playerName;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  dbPath_ = (fs::path(dataDir) / "games.db").string();
  // Tested only after dbPath_ is set, so that the message can name the database file.
  if (ec) throw GameServicesError(dbPath_ + ": cannot create the data folder " + dataDir + ": " + ec.message());
  // Must be asked before Open, which creates a missing file; the outer handler uses it to tell a
  // half-made new file from one the player already had.
  const bool existed = fs::exists(dbPath_, ec);
  // The inner try turns damage into a fresh start; the outer one cleans up after whatever still
  // escapes, because the destructor does not run for an object whose constructor throws.
  try {
    try {
      Open();
    } catch (const Damaged& d) {
      // The services keep nothing the game cannot do without: start afresh and keep
      // the damaged file for whoever wants to look at it.
      Close(true);
      // Two recoveries within the same second would get the same stamp, so a taken name gets a
      // counter: first the plain stamp, then the stamp with -1, then -2.
      const std::string base = dbPath_ + ".corrupt-" + UtcStamp();
      std::string aside = base;
      for (int n = 1; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
      // The three files move together under matching names, because SQLite finds the log by the
      // database's name. A -wal left behind would be taken as part of the fresh games.db.
      for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!fs::exists(dbPath_ + suffix, ec)) continue;
        fs::rename(dbPath_ + suffix, aside + suffix, ec);
        if (ec)
          throw GameServicesError(dbPath_ + " is damaged (" + d.reason + ") and cannot be moved aside: " +
                                  ec.message());
      }
      recoveryNote_ = dbPath_ + " was damaged (" + d.reason + "); moved it to " + aside +
                      " and started the game services afresh";
      // One retry only. A second Damaged becomes GameServicesError, the type callers can catch.
      try {
        Open();
      } catch (const Damaged& again) {
        throw GameServicesError(dbPath_ + ": a fresh game-services database cannot be created: " + again.reason);
      }
    }
  } catch (...) {
    // Harmless when the inner handler has closed already: the statement list is empty and db_ is
    // null by then.
    Close(true);
    // A file we created and could not set up (a full disk) would read as damaged
    // next time.
    if (!existed)
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(dbPath_ + suffix, ec);
    throw;
  }
}

// Runs in a fixed order: size check, integrity check, table probes, then the first writes and the
// prepared statements. Bad contents throw Damaged, which moves the file aside; a lock, a
// permission or a device error throws GameServicesError, which leaves an existing file in place.
void LocalGameServices::Open() {
  std::error_code ec;
  if (fs::exists(dbPath_, ec)) {
    // SQLite would take a file shorter than its header for an empty database.
    const auto size = fs::file_size(dbPath_, ec);
    // The log gets its own error code, so that a missing -wal, the usual case, does not hide
    // whether reading the main file's size worked. An empty main file with a non-empty log is let
    // through, since content can wait in the log until a checkpoint; 0 bytes without a log, or 100
    // bytes with one, counts as damaged.
    std::error_code walEc;
    const auto wal = fs::file_size(dbPath_ + "-wal", walEc);
    if (!ec && size < 512 && !(size == 0 && !walEc && wal > 0))
      throw Damaged{size == 0 ? "the file is empty" : "the file is too short to be a database"};
  }
  const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
  // SQLite usually hands back a handle even when opening fails. It goes straight into db_, so the
  // constructor's Close releases it; db_ is null only when no handle could be allocated.
  int rc = sqlite3_open_v2(dbPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
  if (rc != SQLITE_OK)
    throw GameServicesError(dbPath_ + ": cannot open the game-services database: " +
                            (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
  // Result codes now carry detail above the low byte, which is why later checks mask with 0xFF
  // before comparing with SQLITE_ERROR.
  sqlite3_extended_result_codes(db_, 1);
  // Set before the first statement, so the integrity check also waits for another program's lock.
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  {
    sqlite3_stmt* s = nullptr;
    std::string report;
    // Opening does not read the contents, so a file that is no database at all shows up here. A
    // sound file yields the single row "ok"; otherwise there is a row for each problem, joined
    // with "; " in the report.
    rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &s, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(s)) == SQLITE_ROW) report += (report.empty() ? "" : "; ") + ColumnText(s, 0);
    sqlite3_finalize(s);
    // Damage is told apart from other failures first: a file that is merely locked must not be
    // moved aside.
    if (IsDamage(rc)) throw Damaged{std::string("integrity check: ") + sqlite3_errmsg(db_)};
    if (rc != SQLITE_DONE)
      throw GameServicesError(dbPath_ + ": cannot check the game-services database: " + sqlite3_errmsg(db_));
    if (report != "ok") throw Damaged{"integrity check: " + report};
  }
  // Tables of ours that another program made in another shape: found before
  // anything is written to the file.
  for (const char* probe : {"SELECT leaderboard, player, score FROM scores",
                            "SELECT player, event, count FROM events",
                            "SELECT player, mission, level, time, hits FROM level_results",
                            "SELECT player, name, description, play_seconds, data FROM saved_games"}) {
    sqlite3_stmt* s = nullptr;
    // Preparing is enough, as it resolves table and column names against the schema without
    // running the query.
    rc = sqlite3_prepare_v2(db_, probe, -1, &s, nullptr);
    // Copied before the finalize, since the message belongs to the connection and later calls may
    // replace it.
    const std::string msg = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    // A missing table is normal in a new file, and the CREATE statements below add it.
    if (rc == SQLITE_OK || msg.rfind("no such table", 0) == 0) continue;
    if (IsDamage(rc) || (rc & 0xFF) == SQLITE_ERROR) throw Damaged{"a table is not the game's: " + msg};
    throw GameServicesError(dbPath_ + ": cannot read the game-services database: " + msg);
  }
  // In WAL mode commits are appended to the -wal file, which is why recovery and cleanup handle
  // the side files too.
  Exec("PRAGMA journal_mode=WAL");
  // With FULL the log is synced at each commit, so a result reported as written outlasts a power
  // cut.
  Exec("PRAGMA synchronous=FULL");
  // IF NOT EXISTS leaves an existing table as it is, whatever its shape. The primary keys here are
  // the conflict targets of the upserts below: a table without them passes the probes but fails in
  // Prepare, and is then treated as damaged.
  Exec("CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
       "score INTEGER NOT NULL, PRIMARY KEY(leaderboard, player))");
  Exec("CREATE TABLE IF NOT EXISTS level_results(player TEXT NOT NULL, mission INTEGER NOT NULL, "
       "level INTEGER NOT NULL, time REAL NOT NULL, hits INTEGER NOT NULL, PRIMARY KEY(player, mission, level))");
  Exec("CREATE TABLE IF NOT EXISTS events(player TEXT NOT NULL, event TEXT NOT NULL, "
       "count INTEGER NOT NULL, PRIMARY KEY(player, event))");
  Exec("CREATE TABLE IF NOT EXISTS saved_games(player TEXT NOT NULL, name TEXT NOT NULL, "
       "description TEXT NOT NULL, play_seconds REAL NOT NULL, data BLOB NOT NULL, PRIMARY KEY(player, name))");
  // Keeps the best score: reporting 50 over a stored 80 leaves 80, and the statement still
  // succeeds.
  upsertScore_ = Prepare(
      "INSERT INTO scores(leaderboard, player, score) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(leaderboard, player) DO UPDATE SET score = max(score, excluded.score)");
  // LoadScores and LoadBoard compute ranks by comparing neighbours, so they depend on this order.
  // The player name only makes the order of ties stable.
  selectScores_ = Prepare("SELECT player, score FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, player");
  // A player's row on a level keeps the best drive: the faster time, then fewer hits.
  upsertLevel_ = Prepare(
      "INSERT INTO level_results(player, mission, level, time, hits) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(player, mission, level) DO UPDATE SET time = excluded.time, hits = excluded.hits "
      "WHERE excluded.time < time OR (excluded.time = time AND excluded.hits < hits)");
  // Sorts by the same rule as the upsert above, time first and then hits, so equal results come
  // out next to each other.
  selectLevel_ = Prepare(
      "SELECT player, time, hits FROM level_results WHERE mission = ?1 AND level = ?2 ORDER BY time, hits, player");
  // Adds to the counter but stops at the largest 64-bit integer. The limit is tested by
  // subtraction so that the test itself cannot overflow: with a count of 9223372036854775800 and
  // 10 more, the count exceeds 9223372036854775797 and the maximum is stored.
  addEvent_ = Prepare(
      "INSERT INTO events(player, event, count) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player, event) DO UPDATE SET count = CASE WHEN count > 9223372036854775807 - excluded.count "
      "THEN 9223372036854775807 ELSE count + excluded.count END");
  selectEvent_ = Prepare("SELECT count FROM events WHERE player = ?1 AND event = ?2");
  // Shared by OpenSavedGame, which reads columns 0 and 1, and ReadSavedGame, which reads column 2;
  // changing the column order affects both.
  selectGame_ = Prepare("SELECT description, play_seconds, data FROM saved_games WHERE player = ?1 AND name = ?2");
  upsertGame_ = Prepare(
      "INSERT INTO saved_games(player, name, description, play_seconds, data) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(player, name) DO UPDATE SET description = excluded.description, "
      "play_seconds = excluded.play_seconds, data = excluded.data");
}

// Statements go first, because sqlite3_close refuses to close a connection that still has any.
void LocalGameServices::Close(bool keepFiles) {
  for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
  statements_.clear();
  // Closing the last connection normally copies the log into the database and deletes it. With
  // keepFiles that is switched off, so damaged files are set aside as they were found.
  if (db_ != nullptr && keepFiles) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

LocalGameServices::~LocalGameServices() { Close(false); }

void LocalGameServices::Exec(const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    // err can be null, and the text has to be copied before sqlite3_free releases it.
    std::string msg = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    if (IsDamage(rc)) throw Damaged{msg};
    throw GameServicesError(dbPath_ + ": cannot set up the game-services database: " + msg);
  }
}

sqlite3_stmt* LocalGameServices::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    // A table of ours with other columns: not a file this game wrote.
    if (IsDamage(rc) || (rc & 0xFF) == SQLITE_ERROR) throw Damaged{"a table is not the game's: " + msg};
    throw GameServicesError(dbPath_ + ": cannot prepare a statement: " + msg);
  }
  // statements_ owns the statement and Close finalizes it from there; members such as upsertScore_
  // are borrowed copies and must not be finalized on their own.
  statements_.push_back(s);
  return s;
}

// Reads the connection's current message, so it has to be called right after the failing step.
// lastError_ is mutable so that EventCount, which is const, can report too.
void LocalGameServices::NoteError(const char* what) const {
  lastError_ = dbPath_ + ": " + what + ": " + sqlite3_errmsg(db_);
}

void LocalGameServices::Later(std::function<void()> f) { queue_.push_back(std::move(f)); }

void LocalGameServices::Pump() {
  // Only what was queued before this call: callbacks that call the service again see
  // their results in the next frame.
  std::vector<std::function<void()>> due;
  // Swapping also keeps the loop valid: a callback that calls Later appends to queue_, not to the
  // vector being walked.
  due.swap(queue_);
  for (auto& f : due) f();
}

void LocalGameServices::Initialize(const ServicesConfig& config) {
  if (initialized_) return;  // the first initialisation of the run holds
  initialized_ = true;
  config_ = config;
}

void LocalGameServices::Authenticate(std::function<void(bool success)> done) {
  bool ok = !options_.signInFails;
  Later([this, ok, done = std::move(done)] {
    // Set before the callback, so that done can already make signed-in calls. Callbacks queued
    // earlier in the same Pump still see the player as signed out.
    if (ok) signedIn_ = true;
    if (done) done(ok);
  });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool success)> done) {
  // Stays false when signed out or without a board id, so done hears false in those cases without
  // lastError_ changing.
  bool ok = false;
  if (signedIn_ && !leaderboardId.empty()) {
    Use s(upsertScore_);
    BindText(*s, 1, leaderboardId);
    BindText(*s, 2, player_);
    sqlite3_bind_int64(*s, 3, score);
    ok = sqlite3_step(*s) == SQLITE_DONE;
    if (!ok) NoteError("cannot record a score");
  }
  if (done) Later([ok, done = std::move(done)] { done(ok); });
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
  ++leaderboardRequests_;
  // Only the latest request is kept: a second call before the screen is dismissed replaces the
  // first, while both are counted.
  pendingScreen_ = leaderboardId;
}

void LocalGameServices::LoadScores(const std::string& leaderboardId,
                                   std::function<void(ServiceStatus, std::vector<LeaderboardEntry>)> done) {
  ServiceStatus st = signedIn_ ? ServiceStatus::Success : ServiceStatus::NotAuthorized;
  std::vector<LeaderboardEntry> rows;
  if (st == ServiceStatus::Success) {
    Use s(selectScores_);
    BindText(*s, 1, leaderboardId);
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
      LeaderboardEntry e;
      e.player = ColumnText(*s, 0);
      e.score = sqlite3_column_int64(*s, 1);
      // Equal scores share a rank; the next score's rank counts everyone above it.
      e.rank = !rows.empty() && rows.back().score == e.score ? rows.back().rank : static_cast<int>(rows.size()) + 1;
      rows.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
      NoteError("cannot read scores");
      st = ServiceStatus::InternalError;
      // A read that breaks off half-way gives no rows rather than a board that looks complete.
      rows.clear();
    }
  }
  // mutable lets the closure move its rows out; that is fine because Pump runs each closure once.
  if (done) Later([st, rows = std::move(rows), done = std::move(done)]() mutable { done(st, std::move(rows)); });
}

BoardView LocalGameServices::Window(std::vector<BoardRow> rows, int top, int around) {
  BoardView v;
  v.signedIn = true;
  const long n = static_cast<long>(rows.size());
  // A negative top gives no rows and one beyond the end gives them all, so the iterators stay in
  // range.
  const long t = std::clamp<long>(top, 0, n);
  v.top.assign(rows.begin(), rows.begin() + t);
  const auto mine = std::find_if(rows.begin(), rows.end(), [](const BoardRow& r) { return r.me; });
  if (mine != rows.end()) {
    const long i = mine - rows.begin();
    const long a = std::clamp<long>(around, 0, n);
    // Cuts the window at both ends of the board. With 10 rows, the player at index 1 and around 2,
    // it runs from max(0, -1) = 0 up to but not including min(10, 4) = 4, so four rows. With
    // around 0 it is the player's row alone. These rows may also appear in top.
    v.around.assign(rows.begin() + std::max(0L, i - a), rows.begin() + std::min(n, i + a + 1));
  }
  return v;
}

void LocalGameServices::LoadBoard(int mission, int level, int top, int around,
                                  std::function<void(ServiceStatus, BoardView)> done) {
  ServiceStatus st = signedIn_ ? ServiceStatus::Success : ServiceStatus::NotAuthorized;
  BoardView view;
  // Mission 0 with level 0 asks for the overall board; any other pair needs both to be at least 1,
  // so (0, 3) answers NotFound.
  const bool overall = mission == 0 && level == 0;
  if (st == ServiceStatus::Success && !overall && (mission < 1 || level < 1)) st = ServiceStatus::NotFound;
  if (st == ServiceStatus::Success) {
    std::vector<BoardRow> rows;
    // Both queries return the player in column 0 and the best row first, so one loop can serve
    // them; only the result columns differ.
    sqlite3_stmt* q = overall ? selectScores_ : selectLevel_;
    Use s(q);
    if (overall) {
      BindText(*s, 1, options_.overallBoard);
    } else {
      sqlite3_bind_int(*s, 1, mission);
      sqlite3_bind_int(*s, 2, level);
    }
    int rc;
    while ((rc = sqlite3_step(*s)) == SQLITE_ROW) {
      BoardRow r;
      r.player = ColumnText(*s, 0);
      if (overall) {
        r.score = sqlite3_column_int64(*s, 1);
      } else {
        r.time = sqlite3_column_double(*s, 1);
        r.hits = sqlite3_column_int(*s, 2);
      }
      r.me = r.player == player_;
      // Equal results share a rank; the next one's rank counts everyone above it.
      const bool tie = !rows.empty() && rows.back().score == r.score && rows.back().time == r.time &&
                       rows.back().hits == r.hits;
      // On a level board, two drives of 10.5 seconds with no hits followed by one of 11 seconds
      // rank 1, 1, 3.
      r.rank = tie ? rows.back().rank : static_cast<int>(rows.size()) + 1;
      rows.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
      NoteError("cannot read a board");
      st = ServiceStatus::InternalError;
    } else {
      // Ranks are worked out over the whole board before it is cut down, so the rows around the
      // player keep their true rank.
      view = Window(std::move(rows), top, around);
    }
  }
  // Window sets this only on success; setting it here lets failed answers carry the sign-in state
  // as well.
  view.signedIn = signedIn_;
  if (done) Later([st, view = std::move(view), done = std::move(done)]() mutable { done(st, std::move(view)); });
}

void LocalGameServices::ReportLevelResult(int mission, int level, double time, int hits) {
  // Bad input is dropped without a sign, since there is no callback. The finite test is needed for
  // NaN, which would pass the comparison with 0.
  if (!signedIn_ || mission < 1 || level < 1 || !std::isfinite(time) || time < 0 || hits < 0) return;
  Use s(upsertLevel_);
  BindText(*s, 1, player_);
  sqlite3_bind_int(*s, 2, mission);
  sqlite3_bind_int(*s, 3, level);
  sqlite3_bind_double(*s, 4, time);
  sqlite3_bind_int(*s, 5, hits);
  // A drive that is no better also ends in SQLITE_DONE, with the row unchanged. Against a stored
  // 42.0 seconds and 3 hits, 42.0 with 1 hit replaces it, while 43.0 with none does not.
  if (sqlite3_step(*s) != SQLITE_DONE) NoteError("cannot record a level result");
}

void LocalGameServices::IncrementEvent(const std::string& eventId, int steps) {
  // Counters only grow; positive steps also keep the subtraction in the statement's limit test
  // within range.
  if (!signedIn_ || eventId.empty() || steps <= 0) return;
  Use s(addEvent_);
  BindText(*s, 1, player_);
  BindText(*s, 2, eventId);
  sqlite3_bind_int64(*s, 3, steps);
  if (sqlite3_step(*s) != SQLITE_DONE) NoteError("cannot count an event");
}

// Answers directly, without Pump, and sees earlier increments at once. 0 can mean signed out,
// never counted or a failed read; only the last leaves a message in lastError_.
std::int64_t LocalGameServices::EventCount(const std::string& eventId) const {
  if (!signedIn_) return 0;
  Use s(selectEvent_);
  BindText(*s, 1, player_);
  BindText(*s, 2, eventId);
  int rc = sqlite3_step(*s);
  if (rc == SQLITE_ROW) return sqlite3_column_int64(*s, 0);
  if (rc != SQLITE_DONE) NoteError("cannot read an event count");
  return 0;
}

// Shared first check of the saved-game calls. A missing Initialize, the feature being disabled and
// being signed out all give the same NotAuthorized.
ServiceStatus LocalGameServices::SavedGameGate() const {
  if (!initialized_ || !config_.savedGamesEnabled || !signedIn_) return ServiceStatus::NotAuthorized;
  return ServiceStatus::Success;
}

void LocalGameServices::OpenSavedGame(const std::string& name, DataSource, ConflictStrategy,
                                      std::function<void(ServiceStatus, SavedGameMetadata)> done) {
  // One device, one copy: there is never a conflict to resolve, and cache and network
  // are the same file.
  SavedGameMetadata meta;
  // Filled in before any check, so that a failed answer still says which game it is about.
  meta.name = name;
  ServiceStatus st = SavedGameGate();
  if (st == ServiceStatus::Success && name.empty()) st = ServiceStatus::NotFound;
  if (st == ServiceStatus::Success) {
    Use s(selectGame_);
    BindText(*s, 1, player_);
    BindText(*s, 2, name);
    int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) {
      meta.description = ColumnText(*s, 0);
      meta.totalPlaySeconds = sqlite3_column_double(*s, 1);
    } else if (rc != SQLITE_DONE) {
      NoteError("cannot open a saved game");
      st = ServiceStatus::InternalError;
    }
    // A name never committed opens as a new, empty saved game.
  }
  if (st == ServiceStatus::Success) {
    meta.isOpen = true;
    // Takes effect within the call, ahead of the callback. Opening the same name twice leaves one
    // entry, so a single commit closes both.
    openGames_.insert(name);
  }
  if (done) Later([st, meta, done = std::move(done)] { done(st, meta); });
}

void LocalGameServices::ReadSavedGame(const SavedGameMetadata& meta,
                                      std::function<void(ServiceStatus, std::vector<std::uint8_t>)> done) {
  ServiceStatus st = SavedGameGate();
  // isOpen alone is not enough: a copy of the metadata kept from before a commit still says open,
  // while the name has left openGames_.
  if (st == ServiceStatus::Success && (!meta.isOpen || !openGames_.count(meta.name))) {
    lastError_ = "saved game \"" + meta.name + "\" is not open";
    st = ServiceStatus::InternalError;
  }
  std::vector<std::uint8_t> data;
  if (st == ServiceStatus::Success) {
    Use s(selectGame_);
    BindText(*s, 1, player_);
    BindText(*s, 2, meta.name);
    int rc = sqlite3_step(*s);
    if (rc == SQLITE_ROW) {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(*s, 2));
      // For an empty blob SQLite returns a null pointer and length 0, which makes an empty range.
      // A game never committed has no row and also reads as Success with no data.
      data.assign(p, p + sqlite3_column_bytes(*s, 2));
    } else if (rc != SQLITE_DONE) {
      NoteError("cannot read a saved game");
      st = ServiceStatus::InternalError;
    }
  }
  if (done) Later([st, data = std::move(data), done = std::move(done)]() mutable { done(st, std::move(data)); });
}

void LocalGameServices::CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update,
                                        const std::vector<std::uint8_t>& data,
                                        std::function<void(ServiceStatus, SavedGameMetadata)> done) {
  ServiceStatus st = SavedGameGate();
  if (st == ServiceStatus::Success && (!meta.isOpen || !openGames_.count(meta.name))) {
    lastError_ = "saved game \"" + meta.name + "\" is not open";
    st = ServiceStatus::InternalError;
  }
  // Starts as the caller's metadata, so a failed commit hands it back unchanged.
  SavedGameMetadata out = meta;
  if (st == ServiceStatus::Success) {
    // sqlite3_bind_blob takes its length as an int, so a larger size would not survive the cast
    // below.
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      lastError_ = "saved game \"" + meta.name + "\" is too large";
      st = ServiceStatus::InternalError;
    } else {
      Use s(upsertGame_);
      BindText(*s, 1, player_);
      BindText(*s, 2, meta.name);
      BindText(*s, 3, update.description);
      // The play time comes from the metadata and not from update, so a caller has to change it
      // there before committing.
      sqlite3_bind_double(*s, 4, meta.totalPlaySeconds);
      // A zero-length blob must still be a blob, not NULL.
      static const std::uint8_t kNone = 0;
      // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the statement keeps no
      // pointer into the caller's vector.
      sqlite3_bind_blob(*s, 5, data.empty() ? &kNone : data.data(), static_cast<int>(data.size()),
                        SQLITE_TRANSIENT);
      if (sqlite3_step(*s) != SQLITE_DONE) {
        NoteError("cannot write a saved game");
        st = ServiceStatus::InternalError;
      }
    }
  }
  // After a failure the name stays in openGames_, so the caller can commit again with the same
  // metadata without reopening.
  if (st == ServiceStatus::Success) {
    // A commit closes the saved game; writing again needs a new open.
    openGames_.erase(meta.name);
    out.description = update.description;
    out.isOpen = false;
  }
  if (done) Later([st, out, done = std::move(done)] { done(st, out); });
}

}  // namespace cp
