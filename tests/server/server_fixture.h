#pragma once
// A game-services server on a free loopback port for one test, on a fresh SQLite file
// (or a fresh database of the test's PostgreSQL cluster), and a client that talks HTTP
// to it.
#include <httplib.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/Server.h"
#include "services/scratch_dir.h"

namespace cptest {

using json = nlohmann::json;

struct Reply {
  int status = 0;
  json body;
};

class TestServer {
 public:
  // Stands between the store and its database (a test's hook on the statements).
  using DbWrap = std::function<std::unique_ptr<cps::Database>(std::unique_ptr<cps::Database>)>;
  // `db`: "sqlite" or a PostgreSQL connection string.
  explicit TestServer(cps::ServerConfig config = {}, const std::string& db = "sqlite", const DbWrap& wrap = nullptr);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int port() const { return port_; }
  const std::string& catalogue() const { return catalogue_; }
  std::string logText() const;
  std::string dbPath() const { return dir_ / "server.db"; }

  Reply Call(const std::string& method, const std::string& path, const json* body = nullptr,
             const std::string& token = "");
  Reply Raw(const std::string& method, const std::string& path, const std::string& body, const std::string& token = "");
  // A new account's bearer token.
  std::string NewAccount();
  void Stop();

 private:
  ScratchDir dir_;
  std::FILE* log_ = nullptr;
  std::unique_ptr<cps::Server> server_;
  std::thread thread_;
  int port_ = -1;
  std::string catalogue_;
};

// The default test configuration: the source tree's assets, the build's version.
cps::ServerConfig TestConfig();
// A shipped winning drive (tests/fixtures/surus/<name>.txt).
std::string Drive(const std::string& name);
// The drive with its events after the tap on the level's box moved `seconds` later: the
// player waits that much longer before setting off, along the same way.
std::string Held(const std::string& drive, double seconds);
// A submission body for a drive; time and stars as given.
json Submission(int mission, int level, const std::string& drive, double time, int stars, const std::string& catalogue,
                const std::string& requestId);
// What the server's replay gives for a drive (the honest claim).
cps::ReplayOutcome Truth(int mission, int level, const std::string& drive);
// The server's address as the game is given it.
std::string Url(const TestServer& s);
// An address where nothing listens: a loopback port the kernel just gave and took back.
std::string Nowhere();
// What a shell command writes on its standard output, without the last line's end.
std::string Shell(const std::string& cmd);

}  // namespace cptest
