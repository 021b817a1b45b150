// Faults during a stream of submissions and saves: the server killed outright at random
// moments and started again on the same database; PostgreSQL restarted under a running
// server. A client that retries with the same request ids loses nothing the server
// acknowledged, and nothing is counted twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "pg_cluster.h"
#include "server_fixture.h"

namespace cptest {
namespace {

using namespace std::chrono_literals;

// cakarpark-server as a child process; its port read from the line it prints.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& db, const std::string& log) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execl(CP_SERVER_BINARY, CP_SERVER_BINARY, "--port", "0", "--db", db.c_str(), "--access-log", log.c_str(),
            "--threads", "4", "--account-rate", "1000,1000", "--address-rate", "1000,1000", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    char line[256] = {};
    if (out && std::fgets(line, sizeof line, out)) std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
    if (out) std::fclose(out);
  }
  ~ServerProcess() { Kill(); }
  int port() const { return port_; }
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  // SIGTERM; the exit status (-1 when it did not end within `patience`).
  int Terminate(std::chrono::milliseconds patience) {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

Reply Send(int port, const std::string& method, const std::string& path, const json& body, const std::string& token) {
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(1);
  c.set_read_timeout(10);
  httplib::Headers h{{"Authorization", "Bearer " + token}};
  auto r = method == "PUT" ? c.Put(path, h, body.dump(), "application/json")
                           : c.Post(path, h, body.dump(), "application/json");
  Reply out;
  if (r) {
    out.status = r->status;
    out.body = json::parse(r->body, nullptr, false);
  }
  return out;
}

// Sends until the answer is final (not a lost connection, a 5xx or a 429), at most
// `attempts` times.
std::atomic<int> lostAnswers{0};

Reply Until(const std::function<int()>& port, const std::string& method, const std::string& path, const json& body,
            const std::string& token, int attempts) {
  Reply r;
  for (int i = 0; i < attempts; ++i) {
    r = Send(port(), method, path, body, token);
    if (r.status != 0 && r.status < 500 && r.status != 429) return r;
    ++lostAnswers;
    std::this_thread::sleep_for(20ms);
  }
  return r;
}

struct Stream {
  std::vector<std::string> drives;
  std::vector<cps::ReplayOutcome> truths;
};

const Stream& Drives(int n) {
  static Stream s;
  while (static_cast<int>(s.drives.size()) < n) {
    const std::string d = Held(Drive("g1b1"), 0.05 * static_cast<double>(s.drives.size()));
    s.drives.push_back(d);
    s.truths.push_back(Truth(1, 1, d));
  }
  return s;
}

std::int64_t Count(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = nullptr;
  std::int64_t n = -1;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

TEST(ServerFaults, AKilledServerLosesNoAcknowledgedSubmissionOrSaveAndCountsNoneTwice) {
  constexpr int kPlayers = 12, kSaves = 4, kKills = 4;
  const Stream& stream = Drives(kPlayers);
  ScratchDir dir;
  const std::string db = dir / "server.db";
  std::mutex mu;
  auto server = std::make_unique<ServerProcess>("sqlite:" + db, dir / "access.log");
  ASSERT_GT(server->port(), 0);
  std::atomic<int> port{server->port()};
  std::vector<std::string> tokens;
  for (int i = 0; i < kPlayers; ++i) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/v1/accounts", "{}", "application/json");
    ASSERT_TRUE(r && r->status == 201);
    tokens.push_back(json::parse(r->body)["token"]);
  }
  const std::string catalogue = json::parse(httplib::Client("127.0.0.1", port).Get("/v1/health")->body)["catalogue"];

  std::atomic<bool> done{false};
  std::atomic<int> kills{0};
  const unsigned seed = std::random_device{}();
  lostAnswers = 0;
  std::thread killer([&] {
    std::mt19937 rng(seed);
    for (int k = 0; k < kKills && !done; ++k, ++kills) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 120));
      std::lock_guard<std::mutex> lock(mu);
      server->Kill();
      server = std::make_unique<ServerProcess>("sqlite:" + db, dir / "access.log");
      port = server->port();
    }
  });
  std::vector<int> submitted(kPlayers), saved(kPlayers * kSaves);
  for (int i = 0; i < kPlayers; ++i) {
    json body = Submission(1, 1, stream.drives[i], stream.truths[i].time, stream.truths[i].stars, catalogue,
                           "kill-" + std::to_string(i) + "-req");
    submitted[i] = Until([&] { return port.load(); }, "POST", "/v1/scores", body, tokens[i], 300).status;
    for (int k = 0; k < kSaves; ++k) {
      json save{{"backup", std::to_string(k)}, {"record", {{"kupa", std::to_string(k)}}}, {"play_seconds", 10.0 * (k + 1)}};
      saved[i * kSaves + k] = Until([&] { return port.load(); }, "PUT", "/v1/save", save, tokens[i], 300).status;
    }
  }
  const int killsDuringStream = kills;
  done = true;
  killer.join();
  std::cout << killsDuringStream << " kills during the stream, " << lostAnswers << " requests sent again\n";
  EXPECT_GE(killsDuringStream, 2) << "the stream ended before the kills";
  EXPECT_GT(lostAnswers, 0);
  for (int i = 0; i < kPlayers; ++i) EXPECT_EQ(submitted[i], 201) << "player " << i << " (kill seed " << seed << ")";
  for (int s : saved) EXPECT_EQ(s, 200) << "kill seed " << seed;
  server->Kill();
  // Each drive once; each submission once; the last save of each player is current, and
  // no save was stored twice.
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM drives"), kPlayers) << "kill seed " << seed;
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM submissions"), kPlayers) << "kill seed " << seed;
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM best"), kPlayers);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM saves WHERE is_current = 1 AND play_seconds = " + std::to_string(10.0 * kSaves)),
            kPlayers);
  EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM saves"), kPlayers * kSaves) << "kill seed " << seed;
}

TEST(ServerFaults, TerminatedServerFinishesWhatItAcknowledgedAndExitsCleanly) {
  ScratchDir dir;
  ServerProcess server("sqlite:" + (dir / "server.db"), dir / "access.log");
  ASSERT_GT(server.port(), 0);
  httplib::Client c("127.0.0.1", server.port());
  auto r = c.Post("/v1/accounts", "{}", "application/json");
  ASSERT_TRUE(r && r->status == 201);
  const std::string token = json::parse(r->body)["token"];
  const std::string catalogue = json::parse(c.Get("/v1/health")->body)["catalogue"];
  const Stream& stream = Drives(1);
  // A submission in flight when the signal comes is still answered.
  Reply answer;
  std::thread client([&] {
    json body = Submission(1, 1, stream.drives[0], stream.truths[0].time, 3, catalogue, "term-request-1");
    answer = Send(server.port(), "POST", "/v1/scores", body, token);
  });
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(server.Terminate(10s), 0);
  client.join();
  if (answer.status == 201)
    EXPECT_EQ(Count(dir / "server.db", "SELECT COUNT(*) FROM drives"), 1);
  else
    EXPECT_EQ(answer.status, 0) << "refused instead of finished: " << answer.body.dump();
}

TEST(ServerFaults, APostgresRestartMidStreamIsRiddenOutAndTheQueueDrains) {
  std::string why;
  PgCluster* pg = PgCluster::Shared(why);
  if (!pg) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
  constexpr int kPlayers = 8;
  const Stream& stream = Drives(kPlayers);
  const std::string conninfo = pg->NewDatabase();
  TestServer s(TestConfig(), conninfo);
  std::vector<std::string> tokens;
  for (int i = 0; i < kPlayers; ++i) tokens.push_back(s.NewAccount());
  // Down for longer than the server's own retries last, after the first answers.
  std::atomic<bool> restarted{false};
  std::atomic<int> answered{0};
  std::thread restarter([&] {
    for (int i = 0; i < 500 && answered < 2; ++i) std::this_thread::sleep_for(5ms);
    pg->Stop();
    std::this_thread::sleep_for(2500ms);
    restarted = pg->Start();
  });
  std::vector<int> status(kPlayers);
  int unavailable = 0;
  for (int i = 0; i < kPlayers; ++i) {
    json body = Submission(1, 1, stream.drives[i], stream.truths[i].time, stream.truths[i].stars, s.catalogue(),
                           "pg-" + std::to_string(i) + "-request");
    for (int attempt = 0; attempt < 400; ++attempt) {
      Reply r = s.Call("POST", "/v1/scores", &body, tokens[i]);
      status[i] = r.status;
      if (r.status == 503) ++unavailable;
      if (r.status != 0 && r.status < 500) break;
      std::this_thread::sleep_for(25ms);
    }
    ++answered;
  }
  restarter.join();
  ASSERT_TRUE(restarted);
  for (int i = 0; i < kPlayers; ++i) EXPECT_EQ(status[i], 201) << "player " << i;
  Reply board = s.Call("GET", "/v1/boards/1/1?top=20");
  EXPECT_EQ(board.body["entries"], kPlayers);
  EXPECT_GT(unavailable, 0) << "the restart came after the stream";
  std::cout << "answers while PostgreSQL was down: " << unavailable << " x 503\n";
}

}  // namespace
}  // namespace cptest
