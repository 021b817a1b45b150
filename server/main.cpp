// cakarpark-server: the game-services server. See `cakarpark-server --help` and
// docs/server.md.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "server/Replay.h"
#include "server/Server.h"

namespace {

// The defaults named here are plain text, repeated from ServerConfig and main, and have to be
// changed together with them: 262144, for instance, is the 256 * 1024 of maxBodyBytes.
const char* kUsage =
    "usage: cakarpark-server [--config FILE] [options]\n"
    "  --config FILE           options from FILE, one a line without the dashes (\"port 8080\")\n"
    "  --bind ADDR             address to listen on (default 127.0.0.1)\n"
    "  --port N                port (default 8080; 0 picks a free one)\n"
    "  --db URL                sqlite:PATH (default sqlite:cakarpark-server.db), postgresql://... or\n"
    "                          postgresql:KEYWORDS (libpq's \"host=... dbname=...\")\n"
    "  --pool N                PostgreSQL connections (default: the thread count)\n"
    "  --assets DIR            the game's assets folder (levels, language file, settings)\n"
    "  --access-log FILE       one JSON line per request (default: standard error; '-' for standard output)\n"
    "  --threads N             request threads (default 8)\n"
    "  --max-drive-seconds S   longest drive replayed (default 300)\n"
    "  --max-body BYTES        largest request body (default 262144)\n"
    "  --address-rate R,B      requests a second and burst per client address (default 50,100)\n"
    "  --account-rate R,B      requests a second and burst per account (default 5,20)\n"
    "  --keep-saves N          cloud saves kept per account (default 5)\n"
    "  --tls-cert FILE         serve HTTPS with this certificate chain (PEM) ...\n"
    "  --tls-key FILE          ... and its private key (PEM)\n"
    "  --web-root DIR          also serve the browser build's site (build/web/site) from /\n"
    "  --migrate-only          bring the database's schema up to date and exit\n";

// The options of a configuration file, as command-line words: "port 8080" gives
// "--port", "8080". A line without a value is a flag. Exits with status 2 on a file that
// cannot be read.
std::vector<std::string> ConfigWords(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cakarpark-server: " << path << ": " << std::strerror(errno) << "\n";
    std::exit(2);
  }
  std::vector<std::string> words;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Trimming "\r" along with the blanks lets a file with Windows line ends work. A '#' starts a
    // comment only as the first character of a line; later on it is part of the value.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const auto last = line.find_last_not_of(" \t\r");
    line = line.substr(first, last - first + 1);
    const auto gap = line.find_first_of(" \t");
    const std::string name = line.substr(0, gap);
    // main expands --config only among the command line's own words, so a file cannot name
    // another. A leading dash is refused because the dashes are added below: "--port" would become
    // "----port".
    if (name == "config" || name.rfind("-", 0) == 0) {
      std::cerr << "cakarpark-server: " << path << ":" << n << ": \"" << name << "\" cannot be set here\n";
      std::exit(2);
    }
    words.push_back("--" + name);
    // Blanks and '=' before the value are skipped, so "port = 8080" gives "8080". The rest of the
    // line stays one word, spaces included, which lets a db value hold several libpq keywords.
    if (gap != std::string::npos) words.push_back(line.substr(line.find_first_not_of(" \t=", gap)));
  }
  return words;
}

// The default assets folder: compiled in, absolute, or relative to the program's own
// folder (an installed server finds the installed game's assets wherever the prefix is).
std::string DefaultAssets() {
  const std::filesystem::path compiled = CP_SERVER_ASSETS;
  if (compiled.is_absolute()) return compiled.string();
  // /proc/self/exe is Linux's link to the running program. When it cannot be read, the compiled
  // path is returned as it is and so depends on the working directory. Otherwise "../share/x"
  // beside a program in /opt/bin becomes /opt/share/x.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return compiled.string();
  return (exe.parent_path() / compiled).lexically_normal().string();
}

// Reads "5,20" as a rate of 5 and a burst of 20. Both numbers are required, the rate above 0 and
// the burst at least 1; on false `a` and `b` may already have been written.
bool Pair(const std::string& v, double& a, double& b) {
  return std::sscanf(v.c_str(), "%lf,%lf", &a, &b) == 2 && a > 0 && b >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  cps::ServerConfig cfg;
  cfg.assetDir = DefaultAssets();
  // The configuration file's options come first, so that the command line overrides them.
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--config" && i + 1 < argc) {
      auto file = ConfigWords(argv[++i]);
      // The last setting of an option wins, so the file's words go in front of everything
      // collected so far, wherever --config stood. With two files the second lands before the
      // first, and the first one's settings win.
      words.insert(words.begin(), file.begin(), file.end());
    } else {
      words.emplace_back(argv[i]);
    }
  }
  // These pointers refer to the strings in `words`, which must not be changed or resized from here
  // on. The program's name stays at index 0, so the loop below can start at 1 as usual.
  std::vector<char*> args{argv[0]};
  for (std::string& w : words) args.push_back(w.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  cfg.gameVersion = CP_VERSION;
  std::string db = "sqlite:cakarpark-server.db", logPath;
  // 0 stands for "as many as the threads" and is resolved when the database is opened, so --pool
  // and --threads may come in either order.
  int pool = 0;
  bool migrateOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves the loop's own `i` past the value, so that the next round starts at the following
    // option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "cakarpark-server: " << a << " needs a value\n";
        std::exit(2);
      }
      out = argv[++i];
    };
    auto number = [&](double lo, double hi) {
      std::string v;
      value(v);
      char* end = nullptr;
      const double d = std::strtod(v.c_str(), &end);
      // `*end` refuses trailing text such as "80x". The range test is written as a negation so
      // that "nan", which strtod accepts and which fails both comparisons, is refused too.
      if (v.empty() || *end || !(d >= lo && d <= hi)) {
        std::cerr << "cakarpark-server: " << a << ": expected a number from " << lo << " to " << hi << ", got \"" << v
                  << "\"\n";
        std::exit(2);
      }
      return d;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--bind") value(cfg.bind);
    else if (a == "--port") cfg.port = static_cast<int>(number(0, 65535));
    else if (a == "--db") value(db);
    else if (a == "--pool") pool = static_cast<int>(number(1, 256));
    else if (a == "--assets") value(cfg.assetDir);
    else if (a == "--access-log") value(logPath);
    else if (a == "--threads") cfg.threads = static_cast<int>(number(1, 1024));
    else if (a == "--max-drive-seconds") cfg.maxDriveSeconds = number(1, 3600);
    else if (a == "--max-body") cfg.maxBodyBytes = static_cast<std::size_t>(number(1024, 64 << 20));
    else if (a == "--keep-saves") cfg.keepSaves = static_cast<int>(number(1, 100));
    else if (a == "--address-rate" || a == "--account-rate") {
      value(v);
      double r = 0, b = 0;
      if (!Pair(v, r, b)) {
        std::cerr << "cakarpark-server: " << a << ": expected RATE,BURST, got \"" << v << "\"\n";
        return 2;
      }
      (a == "--address-rate" ? cfg.addressRate : cfg.accountRate) = r;
      (a == "--address-rate" ? cfg.addressBurst : cfg.accountBurst) = b;
    } else if (a == "--tls-cert") value(cfg.tlsCert);
    else if (a == "--tls-key") value(cfg.tlsKey);
    else if (a == "--web-root") value(cfg.webRoot);
    else if (a == "--migrate-only") migrateOnly = true;
    else {
      std::cerr << "cakarpark-server: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }

  // The signals that end the server are taken by one thread; the rest never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // A new thread inherits its creator's mask, so this has to happen before the first thread
  // starts. sigwait below also needs the signals blocked, or they would end the process the
  // default way.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed would otherwise kill the whole process; ignored,
  // it becomes an error of that one write.
  std::signal(SIGPIPE, SIG_IGN);

  std::FILE* log = stderr;
  if (logPath == "-") log = stdout;
  else if (!logPath.empty() && !(log = std::fopen(logPath.c_str(), "a"))) {
    std::cerr << "cakarpark-server: " << logPath << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  try {
    std::unique_ptr<cps::Database> database;
    if (db.rfind("sqlite:", 0) == 0) database = cps::OpenSqlite(db.substr(7));
    else if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
      database = cps::OpenPostgres(db, pool ? pool : cfg.threads);
    else if (db.rfind("postgresql:", 0) == 0)  // libpq keywords: "postgresql:host=... dbname=..."
      database = cps::OpenPostgres(db.substr(11), pool ? pool : cfg.threads);
    else {
      std::cerr << "cakarpark-server: --db: expected sqlite:PATH, postgresql://... or postgresql:KEYWORDS, got \"" << db
                << "\"\n";
      return 2;
    }
    auto store = std::make_unique<cps::Store>(std::move(database));
    // Comes before the server is built, so that no request meets a missing table. With
    // --migrate-only the program ends right after it, without opening a port.
    const int schema = store->Migrate();
    if (migrateOnly) {
      std::cout << "schema version " << schema << "\n";
      return 0;
    }
    cps::Server server(cfg, std::move(store), std::make_unique<cps::SceneReplayer>(cfg.assetDir), log);
    const int port = server.Bind();
    if (port < 0) {
      std::cerr << "cakarpark-server: cannot listen on " << cfg.bind << ":" << cfg.port << "\n";
      return 1;
    }
    // Prints the port Bind returned, which differs from the configured one when that is 0.
    // std::endl flushes, so a program reading this through a pipe learns the port at once.
    std::cout << "listening on " << cfg.bind << ":" << port << " (schema " << schema << ", catalogue "
              << server.catalogueVersion() << ")" << std::endl;
    // Turns a signal into an ordinary call of Stop from a normal thread, where locks and
    // allocation are allowed, unlike in a signal handler. It holds references to `server` and
    // `stopSignals`, so it has to be joined before they go out of scope.
    std::thread stopper([&] {
      int sig = 0;
      sigwait(&stopSignals, &sig);
      server.Stop();
    });
    // Blocks the main thread for as long as the server runs.
    server.Run();
    // Run returns after Stop, or when listening failed; the stopper waits for a signal
    // in either case, so it is sent one.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::cout << "stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "cakarpark-server: " << e.what() << "\n";
    return 1;
  }
  // The server does not own the log and was destroyed at the end of the try block, so nothing
  // writes to the file any more. The standard streams are left open.
  if (log != stderr && log != stdout) std::fclose(log);
  return 0;
}
