#pragma once
// The game's side of the game-services server: an anonymous account made on first use,
// and a queue of submissions and cloud saves kept in online.db (SQLite) in the player's
// data folder. A queued item is on disk before Queue* returns and leaves the queue only
// once the server has answered it, so nothing is lost while offline or when the game is
// closed, and each item carries its request id from the start: a retry after a lost
// answer is recognised by the server and counted once.
//
// Calls block for at most the request timeouts; run them off the main thread.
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
  std::string what;    // "score" or "save"
  std::string error;   // the server's code ("time_mismatch", ...)
  std::string reason;  // its text for the player
};

struct FlushResult {
  int accepted = 0;
  int refused = 0;
  bool offline = false;  // stopped at an item the server did not answer; it stays queued
  std::string why;       // why, when offline
  std::vector<Refusal> refusals;
};

class OnlineClient {
 public:
  struct Options {
    std::string serverUrl;  // "https://host:port" (no trailing slash needed)
    std::string dataDir;    // online.db lives here (made 0600)
    std::string caFile;     // a server's own authority (PEM); empty: the system's authorities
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

  void QueueScore(const ScoreClaim& claim);
  void QueueSave(const std::string& backup, const nlohmann::json& record, double playSeconds);
  std::size_t pending() const;
  // Sends up to `maxItems` queued items, oldest first; stops at the first the server does
  // not answer (offline, a server error, too many requests).
  FlushResult Flush(int maxItems);

  // A level's board and the overall one, with this account's rank and neighbours when
  // signed in; nullopt (and `why`) when the server cannot be reached.
  std::optional<nlohmann::json> Board(int mission, int level, std::string& why);
  std::optional<nlohmann::json> Overall(std::string& why);
  // The current cloud save and its history.
  std::optional<nlohmann::json> Saves(std::string& why);

 private:
  Options options_;
  sqlite3* db_ = nullptr;
  std::string token_;
  void Exec(const std::string& sql);
  void Enqueue(const std::string& kind, const std::string& method, const std::string& path, const std::string& body);
  std::optional<nlohmann::json> Get(const std::string& path, std::string& why);
};

}  // namespace cp::online
