/*
 * Runs a real server inside the test process and makes the inputs to send it. The TestServer
 * constructor opens the database, migrates it, binds a port and then runs the server on its own
 * thread; requests go through Call or Raw over HTTP, and Stop ends the thread. Drive and Held
 * supply recorded drives and delayed copies, Truth replays one locally for its outcome, and
 * Submission turns such values into a request body.
 */
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace cptest {

cps::ServerConfig TestConfig() {
  cps::ServerConfig c;
  c.assetDir = CP_SOURCE_ASSETS;
  c.gameVersion = CP_VERSION;
  c.port = 0;
  c.threads = 4;
  return c;
}

TestServer::TestServer(cps::ServerConfig config, const std::string& db, const DbWrap& wrap) {
  config.port = 0;
  config.bind = "127.0.0.1";
  log_ = std::fopen((dir_ / "access.log").c_str(), "w");
  std::unique_ptr<cps::Database> database =
      db == "sqlite" ? cps::OpenSqlite(dbPath()) : cps::OpenPostgres(db, config.threads);
  // The wrapper takes the database over before the store does, so it sees the store's statements
  // from Migrate on.
  if (wrap) database = wrap(std::move(database));
  auto store = std::make_unique<cps::Store>(std::move(database));
  store->Migrate();
  server_ = std::make_unique<cps::Server>(config, std::move(store),
                                          std::make_unique<cps::SceneReplayer>(config.assetDir), log_);
  catalogue_ = server_->catalogueVersion();
  // Binding comes before the thread starts, so port() is known when the constructor returns.
  port_ = server_->Bind();
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind");
  thread_ = std::thread([this] { server_->Run(); });
}

TestServer::~TestServer() {
  Stop();
  // The server's thread has been joined by now; the log it was given must stay open until then.
  if (log_) std::fclose(log_);
}

void TestServer::Stop() {
  if (thread_.joinable()) {
    server_->Stop();
    thread_.join();
  }
}

std::string TestServer::logText() const {
  // Lines still in the stdio buffer would be missing from the second handle opened below.
  std::fflush(log_);
  std::ifstream in(dir_ / "access.log");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Reply TestServer::Raw(const std::string& method, const std::string& path, const std::string& body,
                      const std::string& token) {
  httplib::Client c("127.0.0.1", port_);
  c.set_connection_timeout(5);
  c.set_read_timeout(30);
  httplib::Headers h;
  if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
  httplib::Result r = method == "GET"    ? c.Get(path, h)
                      : method == "PUT"  ? c.Put(path, h, body, "application/json")
                                         : c.Post(path, h, body, "application/json");
  Reply out;
  // Without an HTTP answer the status stays 0 and the body null.
  if (!r) return out;
  out.status = r->status;
  // With exceptions off, a body that is not JSON gives a discarded value instead of throwing.
  out.body = json::parse(r->body, nullptr, false);
  return out;
}

Reply TestServer::Call(const std::string& method, const std::string& path, const json* body, const std::string& token) {
  return Raw(method, path, body ? body->dump() : std::string("{}"), token);
}

std::string TestServer::NewAccount() {
  Reply r = Call("POST", "/v1/accounts");
  if (r.status != 201) throw std::runtime_error("cannot make an account: " + r.body.dump());
  return r.body["token"];
}

std::string Drive(const std::string& name) {
  return cp::Files::ReadText(std::string(CP_TEST_FIXTURES) + "/surus/" + name + ".txt").text;
}

std::string Held(const std::string& drive, double seconds) {
  std::istringstream in(drive);
  std::ostringstream out;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    double t = std::stod(line);
    // The first event keeps its time and the later ones move: with 0.3 seconds, events at 0.1 and
    // 2 come out at 0.1 and 2.3. Each line that gets this far must begin with a number, since stod
    // throws otherwise.
    if (n++ >= 1) t += seconds;
    out << t << line.substr(line.find(' ')) << "\n";
  }
  return out.str();
}

json Submission(int mission, int level, const std::string& drive, double time, int stars, const std::string& catalogue,
                const std::string& requestId) {
  return json{{"mission", mission}, {"level", level},          {"stars", stars},         {"time", time},
              {"trophies", 0},      {"drive", drive},          {"game_version", CP_VERSION},
              {"catalogue", catalogue}, {"request_id", requestId}};
}

cps::ReplayOutcome Truth(int mission, int level, const std::string& drive) {
  cps::SceneReplayer r(CP_SOURCE_ASSETS);
  return r.Replay(mission, level, drive, 120);
}

std::string Url(const TestServer& s) { return "http://127.0.0.1:" + std::to_string(s.port()); }

std::string Nowhere() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // sin_port stays 0, which asks the kernel for a free port; getsockname then fills in the one it
  // chose.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace cptest
