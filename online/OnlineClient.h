#pragma once
// The game's side of the game-services server: an anonymous account made on first use,
// and a queue of submissions and cloud saves kept in online.db (SQLite) in the player's
// data folder. A queued item is on disk before Queue* returns and leaves the queue only
// once the server has answered it, so nothing is lost while offline or when the game is
// closed, and each item carries its request id from the start: a retry after a lost
// answer is recognised by the server and counted once.
//
// Calls that talk to the server block for at most the request timeouts; run them off
// the main thread. Queue*, pending and the kept values only touch online.db (its
// connection is serialized), so another thread may call them while one flushes.
#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace cp::online {

class OnlineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A drive and what the game says it earned, as the server verifies it.
struct ScoreClaim {
  int mission = 0;
  int level = 0;
  int stars = 0;
  double time = 0;     // the level clock as the record stores it
  int trophies = 0;    // the reward the game credited
  std::string drive;   // the input script of the drive
  std::string gameVersion;
  std::string catalogue;  // the level catalogue's stamp
};

struct Refusal {
  std::int64_t id = 0;  // the queued item's id (Queue*'s answer)
  int mission = 0;      // a score's level
  int level = 0;
  std::string what;    // "score" or "save"
  std::string error;   // the server's code ("time_mismatch", ...)
  std::string reason;  // its text for the player
};

// The server's answer to one queued item that left the queue.
struct Answer {
  std::int64_t id = 0;
  std::string what;      // "score" or "save"
  long status = 0;       // 2xx accepted, else refused
  nlohmann::json body;   // the answer's JSON (null when it was none)
};

struct FlushResult {
  int accepted = 0;
  int refused = 0;
  bool offline = false;  // stopped at an item the server did not answer; it stays queued
  std::string why;       // why, when offline
  std::vector<Refusal> refusals;
  std::vector<Answer> answers;  // every item that left the queue, in order
};

class OnlineClient {
 public:
  struct Options {
    std::string serverUrl;  // "https://host:port" (no trailing slash needed)
    std::string dataDir;    // online.db lives here (made 0600)
    std::string caFile;     // a server's own authority (PEM); empty: the system's authorities
    // When set and true, a request under way gives up at once (the game is closing); the
    // item it carried stays queued.
    const std::atomic<bool>* cancel = nullptr;
  };
  // Throws OnlineError naming the file when online.db cannot be opened.
  explicit OnlineClient(Options options);
  ~OnlineClient();
  OnlineClient(const OnlineClient&) = delete;
  OnlineClient& operator=(const OnlineClient&) = delete;

  bool hasAccount() const;
  std::string accountId() const;
  // Makes the account when there is none; false (and `why`) when the server cannot.
  bool SignIn(std::string& why);

  // Sets the account's display name (the server's rules); false and `why` when refused.
  bool SetName(const std::string& name, std::string& why);

  // Both answer the queued item's id.
  std::int64_t QueueScore(const ScoreClaim& claim);
  std::int64_t QueueSave(const std::string& backup, const nlohmann::json& record, double playSeconds);
  std::size_t pending() const;
  // Sends up to `maxItems` queued items, oldest first; stops at the first the server does
  // not answer (offline, a server error, too many requests).
  FlushResult Flush(int maxItems);

  // A level's board and the overall one, with this account's rank and neighbours when
  // signed in; nullopt (and `why`) when the server cannot be reached.
  // `top` and `around` > 0 ask for that many rows; otherwise the server's defaults.
  std::optional<nlohmann::json> Board(int mission, int level, std::string& why, int top = 0, int around = -1);
  std::optional<nlohmann::json> Overall(std::string& why, int top = 0, int around = -1);
  // The current cloud save and its history.
  std::optional<nlohmann::json> Saves(std::string& why);

  // A value the game keeps beside the account (empty when none), and its setting.
  std::string Kept(const std::string& key) const;
  void Keep(const std::string& key, const std::string& value);

 private:
  Options options_;
  sqlite3* db_ = nullptr;
  std::string token_;
  void Exec(const std::string& sql);
  std::int64_t Enqueue(const std::string& kind, const std::string& method, const std::string& path, const std::string& body);
  std::optional<nlohmann::json> Get(const std::string& path, std::string& why);
};

}  // namespace cp::online
