/*
 * Keeps an account token and a queue of outgoing requests in SQLite, and talks to the server
 * through Send. QueueScore and QueueSave build JSON and store it through Enqueue without touching
 * the network. Flush signs in if needed, then sends the oldest row, records the answer, deletes
 * the row and goes on to the next. The token is held both in the account table and in token_, and
 * the two are changed together. Reads such as Board go straight to the server and report failure
 * through `why`, whereas failed queue inserts throw OnlineError.
 */
#include "online/OnlineClient.h"

#include <openssl/rand.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "online/Http.h"

namespace cp::online {

namespace {

// Makes 16 random bytes into 32 hex digits, high half first: the byte 0xa3 becomes "a3". It throws
// rather than hand out an id that is not random.
std::string RequestId() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) throw OnlineError("the random generator failed");
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s.push_back(hex[c >> 4]);
    s.push_back(hex[c & 15]);
  }
  return s;
}

// An answer the item's sending is over with: accepted, or refused for good.
bool Final(long status) { return status >= 200 && status < 500 && status != 429 && status != 408; }

}  // namespace

OnlineClient::OnlineClient(Options options) : options_(std::move(options)) {
  while (!options_.serverUrl.empty() && options_.serverUrl.back() == '/') options_.serverUrl.pop_back();
  const std::string path = (std::filesystem::path(options_.dataDir) / "online.db").string();
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails. The message is read from it before it
    // is closed, and closing a null handle does nothing.
    std::string why = path + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
    sqlite3_close(db_);
    db_ = nullptr;
    throw OnlineError(why);
  }
  // It holds the account's secret: the player's eyes only.
  ::chmod(path.c_str(), 0600);
  // Waits up to two seconds for a lock held by another connection before a statement fails as
  // busy.
  sqlite3_busy_timeout(db_, 2000);
  try {
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode, FULL syncs the log at each commit, so a queued item survives a power cut once
    // its insert has returned.
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS account (k TEXT PRIMARY KEY, v TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS queue (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL,"
         " method TEXT NOT NULL, path TEXT NOT NULL, body TEXT NOT NULL)");
  } catch (...) {
    // The destructor does not run when a constructor throws, so the connection has to be closed
    // here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
  // With no stored row token_ stays empty, which is what the other methods take as having no
  // account.
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT v FROM account WHERE k = 'token'", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    token_ = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
}

OnlineClient::~OnlineClient() { sqlite3_close(db_); }

void OnlineClient::Exec(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = "online.db: " + std::string(err ? err : "error");
    // The message was allocated by SQLite; it is copied into `why` before being freed here.
    sqlite3_free(err);
    throw OnlineError(why);
  }
}

bool OnlineClient::hasAccount() const { return !token_.empty(); }

// The id is the part of the token before the first dot: "ab12.xyz" gives "ab12". A token without a
// dot is returned whole, and with no account the result is empty.
std::string OnlineClient::accountId() const { return token_.substr(0, token_.find('.')); }

// Returns at once when a token is held, so callers can use it as a guard before each signed
// request. Only status 201 counts as a new account.
bool OnlineClient::SignIn(std::string& why) {
  if (hasAccount()) return true;
  HttpReply r = Send({"POST", options_.serverUrl + "/v1/accounts", "{}", "", 3, 10, options_.caFile, options_.cancel});
  if (r.status != 201) {
    why = r.status ? "the server refused a new account (" + std::to_string(r.status) + ")" : r.error;
    return false;
  }
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests
  // for.
  nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  if (j.is_discarded() || !j.contains("token") || !j["token"].is_string()) {
    why = "the server's answer holds no token";
    return false;
  }
  const std::string token = j["token"];
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO account (k, v) VALUES ('token', ?)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, token.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = "online.db: " + std::string(sqlite3_errmsg(db_));
    return false;
  }
  // The token is taken into memory only after the database has stored it, so a failed write leaves
  // the client signed out.
  token_ = token;
  return true;
}

// Stores the path without the server address, which Flush puts in front when it sends. Values are
// bound rather than pasted into the SQL, so quotes in the body do no harm. A failed insert throws,
// so a returned id means the row was stored.
std::int64_t OnlineClient::Enqueue(const std::string& kind, const std::string& method, const std::string& path,
                                   const std::string& body) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO queue (kind, method, path, body) VALUES (?, ?, ?, ?)", -1, &st, nullptr) !=
      SQLITE_OK)
    throw OnlineError("online.db: " + std::string(sqlite3_errmsg(db_)));
  sqlite3_bind_text(st, 1, kind.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, method.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, path.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, body.c_str(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  // The id of this insert on this connection, whatever another thread does next.
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) throw OnlineError("online.db: " + std::string(sqlite3_errmsg(db_)));
  return id;
}

// The request id is made here and stored inside the body, so each retry of the row repeats the
// same id. Making it in Flush would turn a retry into a new claim.
std::int64_t OnlineClient::QueueScore(const ScoreClaim& c) {
  const nlohmann::json body{{"mission", c.mission},         {"level", c.level},       {"stars", c.stars},
                            {"time", c.time},               {"trophies", c.trophies}, {"drive", c.drive},
                            {"game_version", c.gameVersion}, {"catalogue", c.catalogue}, {"request_id", RequestId()}};
  return Enqueue("score", "POST", "/v1/scores", body.dump());
}

std::int64_t OnlineClient::QueueSave(const std::string& backup, const nlohmann::json& record, double playSeconds) {
  const nlohmann::json body{{"backup", backup}, {"record", record}, {"play_seconds", playSeconds},
                            {"description", "kaydediliyor"}};
  return Enqueue("save", "PUT", "/v1/save", body.dump());
}

// Also answers 0 when the count cannot be read.
std::size_t OnlineClient::pending() const {
  sqlite3_stmt* st = nullptr;
  std::size_t n = 0;
  if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM queue", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = static_cast<std::size_t>(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  return n;
}

// Blocks for the whole run, up to 30 seconds an item. The loop ends at maxItems, at an empty
// queue, or at the first item that must stay queued, so a later item does not overtake an earlier
// one.
FlushResult OnlineClient::Flush(int maxItems) {
  FlushResult out;
  if (!SignIn(out.why)) {
    // A failed sign-in counts as offline only when something is waiting to be sent; `why` is
    // filled in either case.
    out.offline = pending() > 0;
    return out;
  }
  for (int i = 0; i < maxItems; ++i) {
    sqlite3_stmt* st = nullptr;
    // The oldest row is selected afresh on each turn, so items queued during the flush are picked
    // up too.
    sqlite3_prepare_v2(db_, "SELECT id, kind, method, path, body FROM queue ORDER BY id LIMIT 1", -1, &st, nullptr);
    if (sqlite3_step(st) != SQLITE_ROW) {
      sqlite3_finalize(st);
      break;
    }
    const std::int64_t id = sqlite3_column_int64(st, 0);
    const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    HttpRequest req;
    req.method = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    req.url = options_.serverUrl + reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
    req.body.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                    static_cast<std::size_t>(sqlite3_column_bytes(st, 4)));
    req.bearer = token_;
    req.totalSeconds = 30;  // a submission is replayed before it is answered
    req.caFile = options_.caFile;
    req.cancel = options_.cancel;
    // The column pointers die with the statement, so everything was copied out above. Finalizing
    // before Send also avoids holding a read open during the network wait.
    sqlite3_finalize(st);
    const HttpReply r = Send(req);
    // This has to come before the Final test, which counts 401 as a final refusal and would let
    // the item be deleted.
    if (r.status == 401) {
      // The server does not know this account (its data was started afresh): nothing
      // queued is lost; the next flush makes a new account and sends it again.
      Exec("DELETE FROM account WHERE k = 'token'");
      // Clearing the memory copy as well makes the next SignIn ask for a new account. The kept
      // values share the table but stay, since only the 'token' row is deleted.
      token_.clear();
      out.offline = true;
      out.why = "the server does not know this account; a new one is made on the next try";
      break;
    }
    // Status 0, 408, 429 and 5xx end the flush with the item still queued; 404, for example, goes
    // on below as a refusal.
    if (!Final(r.status)) {
      out.offline = true;
      out.why = r.status ? "the server answered " + std::to_string(r.status) : r.error;
      break;
    }
    nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
    // An answer that is not JSON becomes null, so callers do not meet a discarded value.
    if (j.is_discarded()) j = nullptr;
    if (r.status >= 200 && r.status < 300) {
      ++out.accepted;
    } else {
      ++out.refused;
      Refusal f;
      f.id = id;
      f.what = kind;
      if (j.is_object()) {
        // The server's words, whatever shape they came in.
        if (auto e = j.find("error"); e != j.end() && e->is_string()) f.error = e->get<std::string>();
        if (auto r = j.find("reason"); r != j.end() && r->is_string()) f.reason = r->get<std::string>();
      }
      // The level is read from the request that was sent, not from the answer. A save has no such
      // fields at its top level, so its mission and level stay 0.
      const nlohmann::json sent = nlohmann::json::parse(req.body, nullptr, false);
      if (sent.is_object() && sent.value("mission", nlohmann::json()).is_number_integer() &&
          sent.value("level", nlohmann::json()).is_number_integer()) {
        f.mission = sent["mission"];
        f.level = sent["level"];
      }
      out.refusals.push_back(std::move(f));
    }
    // j is moved away here, so the refusal's texts must be read from it before this point.
    out.answers.push_back(Answer{id, kind, r.status, std::move(j)});
    // The row goes only after the answer is in hand. If the game stops in between, the item is
    // sent again, a score with its old request id.
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(db_, "DELETE FROM queue WHERE id = ?", -1, &del, nullptr);
    sqlite3_bind_int64(del, 1, id);
    sqlite3_step(del);
    sqlite3_finalize(del);
  }
  return out;
}

// Does not sign in first: with an empty token_ the request goes out without an Authorization
// header. Any status but 200 gives nullopt.
std::optional<nlohmann::json> OnlineClient::Get(const std::string& path, std::string& why) {
  const HttpReply r = Send({"GET", options_.serverUrl + path, "", token_, 3, 10, options_.caFile, options_.cancel});
  if (r.status != 200) {
    why = r.status ? "the server answered " + std::to_string(r.status) : r.error;
    return std::nullopt;
  }
  nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  if (j.is_discarded()) {
    why = "the server's answer is not JSON";
    return std::nullopt;
  }
  return j;
}

namespace {

// Builds the optional query: top 10 and around 2 give "?top=10&around=2", while the defaults 0 and
// -1 give an empty string. An around of 0 is still sent, since only negative values leave it out.
std::string BoardQuery(int top, int around) {
  std::string q;
  if (top > 0) q += "top=" + std::to_string(top);
  if (around >= 0) q += (q.empty() ? "" : "&") + std::string("around=") + std::to_string(around);
  return q.empty() ? q : "?" + q;
}

}  // namespace

std::optional<nlohmann::json> OnlineClient::Board(int mission, int level, std::string& why, int top, int around) {
  return Get("/v1/boards/" + std::to_string(mission) + "/" + std::to_string(level) + BoardQuery(top, around), why);
}

std::optional<nlohmann::json> OnlineClient::Overall(std::string& why, int top, int around) {
  return Get("/v1/boards/overall" + BoardQuery(top, around), why);
}

// Makes the account first if there is none, as the name belongs to it. On failure `why` is the
// server's reason text if there is one, then the status, then the transport error.
bool OnlineClient::SetName(const std::string& name, std::string& why) {
  if (!SignIn(why)) return false;
  const HttpReply r = Send({"PUT", options_.serverUrl + "/v1/me/name", nlohmann::json{{"name", name}}.dump(), token_, 3,
                            10, options_.caFile, options_.cancel});
  if (r.status == 200) return true;
  const nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  why = j.is_object() && j.value("reason", nlohmann::json()).is_string() ? j["reason"].get<std::string>()
        : r.status                                                       ? "the server answered " + std::to_string(r.status)
                                                                         : r.error;
  return false;
}

// Kept values share the account table with the token. The "kept:" prefix separates them, so a key
// named "token" is stored as "kept:token" and cannot touch the sign-in.
std::string OnlineClient::Kept(const std::string& key) const {
  sqlite3_stmt* st = nullptr;
  std::string v;
  if (sqlite3_prepare_v2(db_, "SELECT v FROM account WHERE k = ?", -1, &st, nullptr) == SQLITE_OK) {
    const std::string k = "kept:" + key;
    sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  }
  sqlite3_finalize(st);
  return v;
}

// Replaces any earlier value under the same key. Unlike Kept, which answers a failed read with an
// empty string, a failed write throws.
void OnlineClient::Keep(const std::string& key, const std::string& value) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO account (k, v) VALUES (?, ?)", -1, &st, nullptr) != SQLITE_OK)
    throw OnlineError("online.db: " + std::string(sqlite3_errmsg(db_)));
  const std::string k = "kept:" + key;
  sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) throw OnlineError("online.db: " + std::string(sqlite3_errmsg(db_)));
}

// Checks for an account instead of making one, so looking at the saves does not create an account.
std::optional<nlohmann::json> OnlineClient::Saves(std::string& why) {
  if (!hasAccount()) {
    why = "not signed in";
    return std::nullopt;
  }
  return Get("/v1/save", why);
}

}  // namespace cp::online
