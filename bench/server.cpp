// The game-services server under load, on this machine, over loopback only:
//  1. replays: drives verified per second on one core, and the cost against the drive's
//     length (every shipped drive, in this process);
//  2. latency: p50/p99 of board reads and of submissions with N concurrent clients (one
//     thread each, every client a fresh connection per request), against cakarpark-server
//     on SQLite, on PostgreSQL, and three processes sharing one PostgreSQL; beside each, a
//     bare HTTP server in this process answering a fixed body to the same load (the
//     baseline: what the loopback and the HTTP library cost by themselves).
// Every loop is bounded in count; the PostgreSQL cluster is the bench's own (temp folder,
// Unix socket only) and goes with it.
//
//   bench_server [--clients N] [--reads R] [--no-postgres]
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "server/Replay.h"
#include "tests/server/pg_cluster.h"

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Fractional milliseconds, so answers faster than 1 ms still show up in the percentiles.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct ShippedDrive {
  int mission = 0, level = 0;
  std::string text;
  // Empty until main has replayed the drive. Run sends its stars and time as the claimed result,
  // so the replays must come before any load that submits.
  cps::ReplayOutcome truth;
  double seconds = 0;  // the script's length
};

std::vector<ShippedDrive> Shipped() {
  std::vector<ShippedDrive> out;
  for (const auto& e : std::filesystem::directory_iterator(CP_TEST_FIXTURES "/surus")) {
    int g = 0, b = 0;
    char tail[8] = {};
    // "g2b13.txt" gives mission 2, level 13 and the tail ".txt"; a name with anything after that
    // is skipped. The width 7 leaves room in tail for the terminator.
    if (std::sscanf(e.path().filename().c_str(), "g%db%d%7s", &g, &b, tail) != 3 || std::string(tail) != ".txt") continue;
    ShippedDrive d{g, b, cp::Files::ReadText(e.path().string()).text, {}, 0};
    std::string why;
    d.seconds = cps::ScriptSeconds(d.text, why);
    out.push_back(std::move(d));
  }
  // Directory order is unspecified, and Run hands out drives by index, so sorting gives each
  // client the same drive on every run. Mission 2, level 13 sorts as 213, which keeps missions
  // apart while levels stay below 100.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.mission * 100 + a.level < b.mission * 100 + b.level; });
  return out;
}

// Takes its own copy because it sorts, leaving the caller's samples in arrival order. No samples
// gives 0, which Row relies on when there were no reads or no submissions.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // With 10 samples, 0.5 picks index 5 and 0.99 picks index 9, the slowest. The min keeps the
  // index inside the vector when p is 1.
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// One server child process, owned for the lifetime of the object. The constructor blocks until the
// child has printed its port, so a port other than 0 means it is listening.
class ServerProcess {
 public:
  ServerProcess(const std::string& db, int threads) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string t = std::to_string(threads);
    pid_ = fork();
    if (pid_ == 0) {
      // The child's standard output becomes the pipe, which is how the parent learns the port.
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      // Port 0 lets the system choose a free port, so several servers can run side by side. The
      // rates are raised because all clients come from the one loopback address.
      execl(CP_SERVER_BINARY, CP_SERVER_BINARY, "--port", "0", "--db", db.c_str(), "--access-log", "/dev/null",
            "--threads", t.c_str(), "--account-rate", "100000,100000", "--address-rate", "100000,100000",
            static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit skips the parent's copied exit handlers and stdio
      // buffers, which would otherwise be flushed twice.
      _exit(127);
    }
    // The parent must drop its write end, or fgets would wait forever on a child that died before
    // printing.
    close(fds[1]);
    FILE* f = fdopen(fds[0], "r");
    char line[256] = {};
    if (f && std::fgets(line, sizeof line, f)) std::sscanf(line, "listening on 127.0.0.1:%d", &port_);
    if (f) std::fclose(f);
  }
  ~ServerProcess() {
    // The guard matters: after a failed fork pid_ is -1, and kill with -1 signals every process
    // the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

struct Load {
  std::vector<double> reads, submits;
  int failed = 0;
  double wallSeconds = 0;
  // The starting values are the extremes for the min and max in Run, so a client that never
  // submitted changes neither.
  Clock::time_point firstSubmit = Clock::time_point::max(), lastAnswer{};
  // Accepted submissions over the time from the first one sent to the last one answered: 200 in 4
  // s is 50 per second. Without submissions the span is negative and the rate is 0.
  double SubmitRate() const {
    const double s = std::chrono::duration<double>(lastAnswer - firstSubmit).count();
    return s > 0 ? static_cast<double>(submits.size()) / s : 0;
  }
};

// `clients` threads at once: each reads its level's board `reads` times and submits one
// drive (a copy of a shipped drive made distinct by a comment line).
Load Run(const std::vector<int>& ports, const std::vector<ShippedDrive>& drives, const std::string& catalogue,
         int clients, int reads, bool submit) {
  Load load;
  std::mutex mu;
  // Accounts are made one after another before the clock starts, so their cost stays out of the
  // figures.
  std::vector<std::string> tokens(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) {
    httplib::Client c("127.0.0.1", ports[static_cast<std::size_t>(i) % ports.size()]);
    auto r = c.Post("/v1/accounts", "{}", "application/json");
    // A refused account leaves an empty token and the load still runs. That is the normal case
    // against the bare server, which has no such route.
    tokens[static_cast<std::size_t>(i)] = r && r->status == 201 ? json::parse(r->body)["token"].get<std::string>() : "";
  }
  // Static, so numbering continues across calls to Run and no two submissions of this process
  // share a drive text or a request_id.
  static std::atomic<int> copy{0};
  std::atomic<int> ready{0};
  const auto start = Clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([&, i] {
      const int port = ports[static_cast<std::size_t>(i) % ports.size()];
      const ShippedDrive& d = drives[static_cast<std::size_t>(i) % drives.size()];
      httplib::Headers h{{"Authorization", "Bearer " + tokens[static_cast<std::size_t>(i)]}};
      // Start barrier: each thread counts itself in and spins until all have arrived, so the
      // requests begin together.
      ++ready;
      while (ready < clients) std::this_thread::yield();
      // Samples are gathered per thread and merged once at the end, so the mutex never delays a
      // timed request.
      std::vector<double> mine, sub;
      int failed = 0;
      Clock::time_point sent = Clock::time_point::max(), answered{};
      for (int k = 0; k < reads; ++k) {
        // Constructing the client does not connect; the connection is opened inside Get, so its
        // cost is part of the measured time.
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(60);
        const auto t0 = Clock::now();
        auto r = c.Get("/v1/boards/" + std::to_string(d.mission) + "/" + std::to_string(d.level), h);
        // Only successful answers give a sample. Failures are counted apart and do not shift the
        // percentiles.
        if (r && r->status == 200) mine.push_back(Ms(Clock::now() - t0));
        else ++failed;
      }
      if (submit) {
        const std::string n = std::to_string(copy++);
        json body{{"mission", d.mission}, {"level", d.level}, {"stars", d.truth.stars}, {"time", d.truth.time},
                  {"trophies", 0}, {"drive", d.text + "# copy " + n + "\n"},
                  {"game_version", CP_VERSION}, {"catalogue", catalogue},
                  {"request_id", "bench-" + std::to_string(getpid()) + "-" + n}};
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(120);
        const auto t0 = Clock::now();
        auto r = c.Post("/v1/scores", h, body.dump(), "application/json");
        // Set whether or not the submission was accepted, so failed ones still widen the span
        // SubmitRate divides by.
        sent = t0;
        answered = Clock::now();
        if (r && r->status == 201) sub.push_back(Ms(answered - t0));
        else ++failed;
      }
      std::lock_guard<std::mutex> lock(mu);
      load.reads.insert(load.reads.end(), mine.begin(), mine.end());
      load.submits.insert(load.submits.end(), sub.begin(), sub.end());
      load.failed += failed;
      load.firstSubmit = std::min(load.firstSubmit, sent);
      load.lastAnswer = std::max(load.lastAnswer, answered);
    });
  }
  for (auto& t : threads) t.join();
  load.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return load;
}

// The bare HTTP server: one route, a fixed body of a board's size.
Load Baseline(int clients, int reads) {
  httplib::Server bare;
  bare.new_task_queue = [] { return new httplib::ThreadPool(16); };
  const std::string body(600, 'x');
  bare.Get("/v1/boards/1/1", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/json");
  });
  // Listened on again with the server's backlog (see Server::Bind).
  int listening = -1;
  // This callback replaces the library's default socket options, so they are applied by hand
  // before the descriptor is kept.
  bare.set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  const int port = bare.bind_to_any_port("127.0.0.1");
  if (listening >= 0) ::listen(listening, 1024);
  // listen_after_bind blocks until stop, hence the thread. The port is already bound, so early
  // connections wait in the backlog.
  std::thread t([&] { bare.listen_after_bind(); });
  ShippedDrive d{1, 1, "", {}, 0};
  Load l = Run({port}, {d}, "", clients, reads, false);
  bare.stop();
  t.join();
  return l;
}

void Row(const char* name, const Load& l, const Load& base) {
  // The floor of 1e-9 in the ratios below avoids dividing by zero when reads is 0. A p50 of 6 ms
  // against 2 ms bare prints as x3.0.
  const double p50 = Percentile(l.reads, 0.5), p99 = Percentile(l.reads, 0.99);
  std::printf("%-22s reads p50 %7.2f ms p99 %8.2f ms (x%.1f, x%.1f of bare)  submissions p50 %8.1f ms p99 %8.1f ms"
              "  %5.1f accepted/s  failed %d\n",
              name, p50, p99, p50 / std::max(1e-9, Percentile(base.reads, 0.5)),
              p99 / std::max(1e-9, Percentile(base.reads, 0.99)), Percentile(l.submits, 0.5),
              Percentile(l.submits, 0.99), l.SubmitRate(), l.failed);
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 200, reads = 10;
  bool postgres = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Text that is not a number becomes 0 and is clamped to 1. The option without a value falls
    // through to the usage message.
    if (a == "--clients" && i + 1 < argc) clients = std::clamp(std::atoi(argv[++i]), 1, 2000);
    else if (a == "--reads" && i + 1 < argc) reads = std::clamp(std::atoi(argv[++i]), 0, 1000);
    else if (a == "--no-postgres") postgres = false;
    else {
      std::fprintf(stderr, "usage: bench_server [--clients N] [--reads R] [--no-postgres]\n");
      return 2;
    }
  }
  // Without this, writing to a connection the other side has closed would kill the bench instead
  // of counting as a failed request.
  signal(SIGPIPE, SIG_IGN);

  // 1. Replays on one core.
  std::vector<ShippedDrive> drives = Shipped();
  cps::SceneReplayer replayer(CP_SOURCE_ASSETS);
  double totalMs = 0, totalGame = 0;
  std::printf("replays (one core): drive s, game s to the result, ms\n");
  for (ShippedDrive& d : drives) {
    const auto t0 = Clock::now();
    d.truth = replayer.Replay(d.mission, d.level, d.text, d.seconds + 10);
    const double ms = Ms(Clock::now() - t0);
    totalMs += ms;
    totalGame += static_cast<double>(d.truth.frames) * cps::kReplayFrame;
    std::printf("  g%db%-3d %6.2f %6.2f %7.2f%s\n", d.mission, d.level, d.seconds,
                static_cast<double>(d.truth.frames) * cps::kReplayFrame, ms, d.truth.parked ? "" : "  (no park)");
  }
  // Only drives that end parked are handed to the clients for submission.
  std::erase_if(drives, [](const ShippedDrive& d) { return !d.truth.parked; });
  std::printf("  %zu drives: %.1f replays/s, %.2f ms per second of game time (%.0fx real time)\n\n",
              drives.size() + 0, 1000.0 * static_cast<double>(drives.size()) / totalMs, totalMs / totalGame,
              1000.0 * totalGame / totalMs);

  // 2. Latency under load.
  std::printf("%d concurrent clients, %d board reads and one submission each (%u cores)\n", clients, reads,
              std::thread::hardware_concurrency());
  // One worker per client plus 8 spare, so 200 clients give 208, capped at 256.
  const int threads = std::min(256, clients + 8);
  const Load base = Baseline(clients, reads);
  std::printf("%-22s reads p50 %7.2f ms p99 %8.2f ms\n", "bare HTTP (baseline)", Percentile(base.reads, 0.5),
              Percentile(base.reads, 0.99));
  std::string catalogue;
  {
    const std::string dir = std::filesystem::temp_directory_path() / ("cp-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ServerProcess s("sqlite:" + dir + "/bench.db", threads);
    httplib::Client c("127.0.0.1", s.port());
    // Doubles as the start check: if the child never reported a port, this request fails.
    // Returning still runs the destructor, which stops the child.
    auto h = c.Get("/v1/health");
    if (!h) {
      std::fprintf(stderr, "bench_server: the server did not start\n");
      return 1;
    }
    // Every submission carries this value. The PostgreSQL rows reuse it, since they run the same
    // server binary.
    catalogue = json::parse(h->body)["catalogue"];
    Row("sqlite, 1 process", Run({s.port()}, drives, catalogue, clients, reads, true), base);
    std::filesystem::remove_all(dir);
  }
  if (postgres) {
    std::string why;
    cptest::PgCluster* pg = cptest::PgCluster::Shared(why);
    if (!pg) {
      std::printf("postgresql: not run (%s)\n", why.c_str());
      return 0;
    }
    {
      // A new database for each row, so no row starts with the submissions of an earlier one.
      const std::string db = pg->NewDatabase();
      ServerProcess s("postgresql:" + db, threads);
      Row("postgresql, 1 process", Run({s.port()}, drives, catalogue, clients, reads, true), base);
    }
    {
      const std::string db = pg->NewDatabase();
      // Splits about the same number of workers over three processes: 208 becomes 73 each. Run
      // deals clients out by index, so 200 clients land as 67, 67 and 66.
      ServerProcess a("postgresql:" + db, threads / 3 + 4), b("postgresql:" + db, threads / 3 + 4),
          c("postgresql:" + db, threads / 3 + 4);
      Row("postgresql, 3 processes", Run({a.port(), b.port(), c.port()}, drives, catalogue, clients, reads, true), base);
    }
  }
  return 0;
}
