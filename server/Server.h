#pragma once
// The game-services server: accounts, verified scores, boards and cloud saves over
// HTTP with JSON bodies. Every body is checked against its schema, every request
// passes the address's rate limit and every signed-in one the account's, and each
// request leaves one line in the access log (no token, no body).
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <string>

#include "server/RateLimit.h"
#include "server/Replay.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace cps {

struct ServerConfig {
  std::string bind = "127.0.0.1";
  int port = 8080;              // 0: any free port (see Server::Bind)
  std::string assetDir;         // the game's assets: levels, language file, settings
  std::string gameVersion;      // the game version whose drives this server replays
  std::size_t maxBodyBytes = 256 * 1024;
  double maxDriveSeconds = 300;  // a drive whose script runs longer is refused unplayed
  int keepSaves = 5;             // saves kept per account, the current one among them
  double addressRate = 50, addressBurst = 100;  // requests a second per client address
  double accountRate = 5, accountBurst = 20;    // per signed-in account
  int threads = 8;
  int boardTop = 10, boardAround = 2;
  // HTTPS when both are given: the certificate chain and its private key, PEM files.
  std::string tlsCert, tlsKey;
  // The browser build's site folder (build/web/site), served from "/" beside the API;
  // empty: none.
  std::string webRoot;
};

class Server {
 public:
  // `log` receives the access log, one JSON object a line; not owned.
  Server(ServerConfig config, std::unique_ptr<Store> store, std::unique_ptr<Replayer> replayer, std::FILE* log);
  ~Server();
  // Binds the address; returns the port (the one picked when the config says 0), or -1.
  int Bind();
  // Serves until Stop(); requests in flight finish and are answered first.
  void Run();
  void Stop();
  const std::string& catalogueVersion() const { return catalogue_; }

 private:
  ServerConfig config_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Replayer> replayer_;
  std::FILE* log_;
  std::mutex logMu_;
  std::unique_ptr<httplib::Server> http_;
  RateLimiter byAddress_, byAccount_;
  std::string catalogue_;
  // Read once at start: the replay reads its own copy per drive, a board read needs only this.
  std::set<std::pair<int, int>> levels_;
  bool LevelExists(int mission, int level) const { return levels_.count({mission, level}) > 0; }

  void Routes();
  void AccessLog(const httplib::Request& req, const httplib::Response& res);
  // The signed-in account, or nullopt after writing the refusal to `res`.
  std::optional<Account> SignedIn(const httplib::Request& req, httplib::Response& res);
  void Submit(const httplib::Request& req, httplib::Response& res);
  void PutSave(const httplib::Request& req, httplib::Response& res);
  void GetSave(const httplib::Request& req, httplib::Response& res);
  void LevelBoard(const httplib::Request& req, httplib::Response& res);
  void OverallBoard(const httplib::Request& req, httplib::Response& res);
  void SetName(const httplib::Request& req, httplib::Response& res);
};

}  // namespace cps
