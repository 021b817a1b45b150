// Faults during a stream of submissions and saves: the server killed outright at random
// moments and started again on the same database; PostgreSQL restarted under a running
// server. A client that retries with the same request ids loses nothing the server
// acknowledged, and nothing is counted twice.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "pg_cluster.h"
#include "server_fixture.h"

namespace cptest {
namespace {

using namespace std::chrono_literals;

// Polls `done` every `step` for at most `patience`; whether it came true.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience,
             std::chrono::microseconds step = 5ms) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

// cakarpark-server as a child process; its port read from the line it prints (0 when
// that line did not come within `patience`: a loaded machine starts it slowly).
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& db, const std::string& log, std::chrono::milliseconds patience = 60s) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      execl(CP_SERVER_BINARY, CP_SERVER_BINARY, "--port", "0", "--db", db.c_str(), "--access-log", log.c_str(),
            "--threads", "4", "--account-rate", "1000,1000", "--address-rate", "1000,1000", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string line;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{fds[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[256];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;  // it ended before it listened
      line.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    std::sscanf(line.c_str(), "listening on 127.0.0.1:%d", &port_);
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
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, patience);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// One try of a request; status 0 when no answer came (no server on `port`, 0 while it
// is being started again; a connection dropped).
Reply Send(int port, const std::string& method, const std::string& path, const json& body, const std::string& token) {
  Reply out;
  if (port <= 0) return out;
  httplib::Client c("127.0.0.1", port);
  c.set_connection_timeout(5);
  c.set_read_timeout(60);
  httplib::Headers h{{"Authorization", "Bearer " + token}};
  auto r = method == "PUT" ? c.Put(path, h, body.dump(), "application/json")
                           : c.Post(path, h, body.dump(), "application/json");
  if (r) {
    out.status = r->status;
    out.body = json::parse(r->body, nullptr, false);
  }
  return out;
}

// Sends until the answer is final (not a lost connection, a 5xx or a 429), for at most
// `patience` (time enough for a server to start again on a loaded machine) and at most
// `attempts` times.
std::atomic<int> lostAnswers{0};
std::atomic<bool> inFlight{false};  // a try is on its way
// The time the answered tries took, submissions [0] and saves [1].
std::atomic<long long> answerMicros[2], answers[2];

Reply Until(const std::function<int()>& port, const std::string& method, const std::string& path, const json& body,
            const std::string& token, int attempts, std::chrono::milliseconds patience = 120s) {
  Reply r;
  const auto until = std::chrono::steady_clock::now() + patience;
  for (int i = 0; i < attempts && std::chrono::steady_clock::now() < until; ++i) {
    const auto sent = std::chrono::steady_clock::now();
    inFlight = true;
    r = Send(port(), method, path, body, token);
    inFlight = false;
    if (r.status != 0 && r.status < 500 && r.status != 429) {
      const int kind = method == "POST" ? 0 : 1;
      answerMicros[kind] +=
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent).count();
      ++answers[kind];
      return r;
    }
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

// Lines of an access log that say `what`.
int LogLines(const std::string& path, const std::string& what) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(what) != std::string::npos;
  return n;
}

TEST(ServerFaults, AKilledServerLosesNoAcknowledgedSubmissionOrSaveAndCountsNoneTwice) {
  constexpr int kPlayers = 12, kSaves = 4, kKills = 4;
  constexpr int kRequests = kPlayers * (1 + kSaves);
  const Stream& stream = Drives(kPlayers);
  ScratchDir dir;
  const std::string db = dir / "server.db";
  const std::string log = dir / "access.log";
  auto server = std::make_unique<ServerProcess>("sqlite:" + db, log);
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

  // The kills come at random moments of the stream, whatever the machine's speed: each
  // a random while after a request picked at random has set off (as the server reads it,
  // replays it, commits it, answers it, or just after). The stream does not go past the
  // next request before that kill: no kill comes too late for the stream.
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  std::vector<int> killAt;
  while (static_cast<int>(killAt.size()) < kKills) {
    const int at = 1 + static_cast<int>(rng() % (kRequests - 2));
    if (std::find(killAt.begin(), killAt.end(), at) == killAt.end()) killAt.push_back(at);
  }
  std::sort(killAt.begin(), killAt.end());
  std::atomic<int> started{0};  // requests of the stream set off
  std::atomic<int> killed{0};   // kills done (the new server may still be starting)
  std::atomic<int> restartsFailed{0};
  std::atomic<int> killedUnderWay{0};
  std::atomic<bool> killerDone{false};
  lostAnswers = 0;
  for (int kind : {0, 1}) answerMicros[kind] = answers[kind] = 0;
  std::thread killer([&] {
    struct Done {
      std::atomic<bool>& flag;
      ~Done() { flag = true; }
    } done{killerDone};
    for (int k = 0; k < kKills; ++k) {
      if (!WaitFor([&] { return started > killAt[k]; }, 120s, 100us)) break;
      // Up to one and a half times the mean answer time of its kind so far: mostly while
      // it is under way.
      const int kind = killAt[k] % (1 + kSaves) == 0 ? 0 : 1;
      const long long mean = answerMicros[kind] / std::max(1LL, answers[kind].load());
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % static_cast<unsigned>(1 + mean * 3 / 2)));
      port = 0;
      killedUnderWay += inFlight ? 1 : 0;
      server->Kill();
      ++killed;
      server = std::make_unique<ServerProcess>("sqlite:" + db, log);
      if (server->port() <= 0) ++restartsFailed;
      port = server->port();
    }
  });
  std::vector<int> submitted(kPlayers), saved(kPlayers * kSaves);
  auto next = [&] {
    // Request `started` waits for the kills planned before it.
    const int n = started;
    const int due = static_cast<int>(std::count_if(killAt.begin(), killAt.end(), [&](int at) { return at < n; }));
    WaitFor([&] { return killed >= due || killerDone; }, 120s);
    ++started;
  };
  for (int i = 0; i < kPlayers; ++i) {
    json body = Submission(1, 1, stream.drives[i], stream.truths[i].time, stream.truths[i].stars, catalogue,
                           "kill-" + std::to_string(i) + "-req");
    next();
    submitted[i] = Until([&] { return port.load(); }, "POST", "/v1/scores", body, tokens[i], 3000).status;
    for (int k = 0; k < kSaves; ++k) {
      json save{{"backup", std::to_string(k)}, {"record", {{"kupa", std::to_string(k)}}}, {"play_seconds", 10.0 * (k + 1)}};
      next();
      saved[i * kSaves + k] = Until([&] { return port.load(); }, "PUT", "/v1/save", save, tokens[i], 3000).status;
    }
  }
  const int killsDuringStream = killed;
  killer.join();
  std::cout << killsDuringStream << " kills during the stream (" << killedUnderWay << " with a request on its way), "
            << lostAnswers << " tries without an answer, "
            << LogLines(log, "\"refused\":\"retry\"") << " answers given again\n";
  EXPECT_EQ(killsDuringStream, kKills) << "kill seed " << seed;
  EXPECT_EQ(restartsFailed, 0) << "the server did not start again on its database";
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

// A plain TCP connection to a loopback port, for a request sent in pieces.
class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  bool Write(const std::string& text) {
    return fd_ >= 0 && send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Reads until `enough` says the text so far is whole, the peer closes, or `patience` ends.
  std::string ReadUntil(const std::function<bool(const std::string&)>& enough, std::chrono::milliseconds patience) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + patience;
    while (fd_ >= 0 && !enough(got)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[4096];
      const ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }

 private:
  int fd_ = -1;
};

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
  // A submission the server is reading when the signal comes: its head is in, the server
  // has said to go on (100 Continue), and its body comes after the signal. It is still
  // verified, stored and answered before the server exits.
  const std::string body =
      Submission(1, 1, stream.drives[0], stream.truths[0].time, stream.truths[0].stars, catalogue, "term-request-1")
          .dump();
  RawConnection conn(server.port());
  ASSERT_TRUE(conn.ok());
  ASSERT_TRUE(conn.Write("POST /v1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token +
                         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nExpect: 100-continue\r\n\r\n"));
  const auto headEnds = [](const std::string& t) { return t.find("\r\n\r\n") != std::string::npos; };
  const std::string go = conn.ReadUntil(headEnds, 60s);
  ASSERT_EQ(go.rfind("HTTP/1.1 100", 0), 0u) << go;
  std::thread waiter;
  int exitStatus = -2;
  waiter = std::thread([&] { exitStatus = server.Terminate(120s); });
  // The signal is taken before the body goes: the server no longer listens.
  ASSERT_TRUE(WaitFor([&] { return !RawConnection(server.port()).ok(); }, 60s)) << "still listening after SIGTERM";
  ASSERT_TRUE(conn.Write(body));
  const std::string answer = conn.ReadUntil(
      [&](const std::string& t) {
        const auto head = t.find("\r\n\r\n");
        const auto len = t.find("Content-Length: ");
        return head != std::string::npos && len != std::string::npos && len < head &&
               t.size() >= head + 4 + std::stoul(t.substr(len + 16));
      },
      120s);
  waiter.join();
  EXPECT_EQ(answer.rfind("HTTP/1.1 201", 0), 0u) << answer;
  EXPECT_NE(answer.find("\"accepted\":true"), std::string::npos) << answer;
  EXPECT_EQ(exitStatus, 0);
  EXPECT_EQ(Count(dir / "server.db", "SELECT COUNT(*) FROM drives"), 1);
  EXPECT_EQ(Count(dir / "server.db", "SELECT COUNT(*) FROM submissions"), 1);
}

TEST(ServerFaults, APostgresRestartMidStreamIsRiddenOutAndTheQueueDrains) {
  std::string why;
  PgCluster* pg = PgCluster::Shared(why);
  if (!pg) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
  constexpr int kPlayers = 8, kBefore = 2;
  const Stream& stream = Drives(kPlayers);
  const std::string conninfo = pg->NewDatabase();
  TestServer s(TestConfig(), conninfo);
  std::vector<std::string> tokens;
  for (int i = 0; i < kPlayers; ++i) tokens.push_back(s.NewAccount());
  // PostgreSQL goes down after the first answers, before the rest of the stream, and
  // stays down until the server has given up on it at least once (its own retries ran
  // out and the client was told to try again); then it comes back.
  std::atomic<int> answered{0}, unavailable{0};
  std::atomic<bool> down{false}, stopped{false}, restarted{false};
  std::thread restarter([&] {
    WaitFor([&] { return answered >= kBefore; }, 120s);
    stopped = pg->Stop();
    down = true;
    WaitFor([&] { return unavailable > 0; }, 120s);
    restarted = pg->Start();
  });
  std::vector<int> status(kPlayers);
  const auto until = std::chrono::steady_clock::now() + 300s;
  for (int i = 0; i < kPlayers; ++i) {
    if (i == kBefore) WaitFor([&] { return down.load(); }, 120s);
    json body = Submission(1, 1, stream.drives[i], stream.truths[i].time, stream.truths[i].stars, s.catalogue(),
                           "pg-" + std::to_string(i) + "-request");
    for (int attempt = 0; attempt < 2000 && std::chrono::steady_clock::now() < until; ++attempt) {
      Reply r = s.Call("POST", "/v1/scores", &body, tokens[i]);
      status[i] = r.status;
      if (r.status == 503) ++unavailable;
      if (r.status != 0 && r.status < 500) break;
      std::this_thread::sleep_for(25ms);
    }
    ++answered;
  }
  restarter.join();
  ASSERT_TRUE(stopped) << "pg_ctl stop failed";
  ASSERT_TRUE(restarted) << "pg_ctl start failed";
  for (int i = 0; i < kPlayers; ++i) EXPECT_EQ(status[i], 201) << "player " << i;
  Reply board = s.Call("GET", "/v1/boards/1/1?top=20");
  EXPECT_EQ(board.body["entries"], kPlayers);
  EXPECT_GT(unavailable, 0) << "the server rode the outage out without ever giving up: it was too short to tell";
  std::cout << "answers while PostgreSQL was down: " << unavailable << " x 503\n";
}

}  // namespace
}  // namespace cptest
