/*
 * Serves accounts, names, scores, boards and cloud saves as JSON over HTTP or HTTPS. Each request
 * first passes the per-address limiter; handlers that need an account then call SignedIn, which
 * checks the credential and the per-account limiter and writes the refusal itself. A submitted
 * score is believed only after the replayer has reproduced it, and the answer is stored so that a
 * retry gets the same one. Thread-local values carry the account, refusal code and start time to
 * the access log. Call Bind before Run.
 */
#include "server/Server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "server/Catalogue.h"
#include "server/Names.h"
#include "server/Schema.h"
#include "server/Tokens.h"

namespace cps {

namespace {

using json = nlohmann::json;

// Per request, for the access log: the handler runs on the logger's thread.
thread_local std::string tlAccount;
// The error code given to Refuse, or "retry" for a repeated answer. Pool threads serve many
// requests, so the pre-routing handler clears it each time.
thread_local std::string tlReason;
// Taken from the steady clock, so that a change of the system time cannot distort the measured
// duration.
thread_local std::chrono::steady_clock::time_point tlStart;

void Send(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

// `error` is the short code that also goes to the access log; `reason` is the sentence for the
// client. Code that sends a refusal with Send has to set tlReason itself.
void Refuse(httplib::Response& res, int status, const std::string& error, const std::string& reason) {
  tlReason = error;
  Send(res, status, json{{"error", error}, {"reason", reason}});
}

// Only the first six characters of the account id go out, since the full id is one half of the
// credential.
json RowJson(const BoardRow& r, bool overall) {
  json j{{"rank", r.rank}, {"name", r.name}, {"player", r.accountId.substr(0, 6)}};
  if (overall) {
    j["trophies"] = r.trophies;
    j["levels"] = r.levels;
  } else {
    j["time"] = r.time;
    j["hits"] = r.hits;
    j["stars"] = r.stars;
  }
  return j;
}

// "me" stays null when the board has no row for the caller, so clients find the same four members
// in every answer.
json BoardJson(const Board& b, bool overall) {
  json j{{"entries", b.entries}, {"top", json::array()}, {"around", json::array()}, {"me", nullptr}};
  for (const BoardRow& r : b.top) j["top"].push_back(RowJson(r, overall));
  for (const BoardRow& r : b.around) j["around"].push_back(RowJson(r, overall));
  if (b.me) j["me"] = RowJson(*b.me, overall);
  return j;
}

json SaveJson(const SaveRecord& s) {
  // The record is stored as text. Text that no longer parses becomes an empty object, and the rest
  // of the save is still delivered.
  json record = json::parse(s.record, nullptr, false);
  return json{{"revision", s.revision},   {"play_seconds", s.playSeconds}, {"backup", s.backup},
              {"record", record.is_discarded() ? json::object() : record},
              {"description", s.description}, {"saved_at", s.savedAt}, {"current", s.current}};
}

// Text that is not wholly a number gives the fallback, while a number out of range is clamped:
// with bounds 1 and 100, "12x" yields the fallback, "500" yields 100 and "0" yields 1. The
// fallback itself is not clamped.
int IntParam(const httplib::Request& req, const char* name, int fallback, int lo, int hi) {
  if (!req.has_param(name)) return fallback;
  const std::string v = req.get_param_value(name);
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  // The empty test is needed because strtol on an empty string also stops at the terminator and
  // would pass as 0.
  if (v.empty() || *end != '\0') return fallback;
  return static_cast<int>(std::clamp<long>(n, lo, hi));
}

// Neither path set means plain HTTP. Only one set is an error, so a half-finished configuration
// stops the start instead of silently serving without encryption.
std::unique_ptr<httplib::Server> MakeHttp(const ServerConfig& c) {
  if (c.tlsCert.empty() && c.tlsKey.empty()) return std::make_unique<httplib::Server>();
  if (c.tlsCert.empty() || c.tlsKey.empty()) throw std::runtime_error("HTTPS needs both a certificate and its key");
  auto tls = std::make_unique<httplib::SSLServer>(c.tlsCert.c_str(), c.tlsKey.c_str());
  if (!tls->is_valid())
    throw std::runtime_error("cannot use the certificate " + c.tlsCert + " with the key " + c.tlsKey);
  return tls;
}

}  // namespace

// The initialisers of http_ and both limiters read config_, so it must stay declared ahead of
// them. Construction throws when the certificate, the level catalogue or the web folder cannot be
// used. A null `log` switches the access log off.
Server::Server(ServerConfig config, std::unique_ptr<Store> store, std::unique_ptr<Replayer> replayer, std::FILE* log)
    : config_(std::move(config)),
      store_(std::move(store)),
      replayer_(std::move(replayer)),
      log_(log),
      http_(MakeHttp(config_)),
      byAddress_(config_.addressRate, config_.addressBurst),
      byAccount_(config_.accountRate, config_.accountBurst) {
  const CatalogueInfo cat = ReadCatalogue(config_.assetDir);
  if (!cat.error.empty()) throw std::runtime_error("level catalogue: " + cat.error);
  catalogue_ = cat.version;
  levels_ = cat.levels;
  const int threads = config_.threads;
  // The library takes ownership of the pool returned here. The thread count is copied into the
  // lambda, which therefore needs no access to this object.
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // A larger body is answered with 413, which the error handler in Routes puts into the usual JSON
  // form.
  http_->set_payload_max_length(config_.maxBodyBytes);
  http_->set_read_timeout(10, 0);
  http_->set_write_timeout(10, 0);
  // An idle kept-alive connection holds a request thread: two seconds is time enough
  // for a client's next request, and no longer keeps others waiting.
  http_->set_keep_alive_timeout(2);
  Routes();
}

Server::~Server() = default;

// Returns the bound port, or a negative value on failure. A configured port of 0 lets the system
// choose a free one, so callers must use the result and not the configuration.
int Server::Bind() {
  // The library listens with a backlog of 5: a burst of clients connecting at once would
  // wait out the kernel's SYN retries (a second and more). The socket is listened on
  // again with room for the burst.
  int listening = -1;
  http_->set_socket_options([&listening](socket_t sock) {
    // Setting a callback replaces the library's own options, so they are applied here explicitly.
    // The callback runs while the socket is being created, which fills `listening` before the code
    // below reads it.
    httplib::default_socket_options(sock);
    listening = sock;
  });
  const int port = config_.port == 0 ? http_->bind_to_any_port(config_.bind)
                                     : (http_->bind_to_port(config_.bind, config_.port) ? config_.port : -1);
  // A second listen on the same socket only changes its backlog. Its result is not checked: if it
  // fails, the server goes on with the shorter queue.
  if (port > 0 && listening >= 0) ::listen(listening, 1024);
  return port;
}

// Needs a successful Bind first and blocks until the server stops, so Stop has to come from
// another thread.
void Server::Run() { http_->listen_after_bind(); }
void Server::Stop() { http_->stop(); }

void Server::AccessLog(const httplib::Request& req, const httplib::Response& res) {
  if (!log_) return;
  // Milliseconds, rounded below to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tlStart).count();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  // The path only: queries and bodies may carry what is not the log's to keep, and the
  // Authorization header never appears.
  json line{{"t", now},
            {"addr", req.remote_addr},
            {"method", req.method},
            {"path", req.path},
            {"status", res.status},
            {"ms", std::round(ms * 100) / 100},
            {"in", req.body.size()},
            {"out", res.body.size()}};
  if (!tlAccount.empty()) line["account"] = tlAccount;
  if (!tlReason.empty()) line["refused"] = tlReason;
  // A request path can hold bytes that are not UTF-8, on which a plain dump throws; `replace`
  // substitutes them and keeps the line.
  const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  // The text is built before the lock is taken, so threads wait only for the write. One write
  // under the lock keeps lines from mixing.
  std::lock_guard<std::mutex> lock(logMu_);
  std::fwrite(text.data(), 1, text.size(), log_);
  std::fflush(log_);
}

// On nullopt the response is already written, with 401 or 429, and the caller must simply return.
// On success the account is known and one of its tokens has been spent.
std::optional<Account> Server::SignedIn(const httplib::Request& req, httplib::Response& res) {
  const std::string h = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  std::optional<Credential> c;
  // A missing header reads as an empty string, fails the prefix comparison and ends in the same
  // 401 as a malformed credential.
  if (h.compare(0, prefix.size(), prefix) == 0) c = ParseCredential(h.substr(prefix.size()));
  if (!c) {
    Refuse(res, 401, "unauthorized", "send \"Authorization: Bearer <account>.<secret>\"");
    return std::nullopt;
  }
  std::optional<Account> a = store_->FindAccount(c->accountId);
  // An unknown account costs the same comparison as a wrong secret, and both get the
  // same answer: nobody learns which ids exist.
  static const std::string kNone(64, '0');
  const bool same = SameSecret(a ? a->tokenHash : kNone, Sha256Hex(c->secret));
  if (!a || !same) {
    Refuse(res, 401, "unauthorized", "the account or its token is not known");
    return std::nullopt;
  }
  // Set before the limiter is asked, so that a 429 is logged with its account.
  tlAccount = a->id;
  double retry = 0;
  // Charged only after the secret has matched: a caller who knows just the id cannot use up the
  // account's allowance.
  if (!byAccount_.Take("a:" + a->id, retry)) {
    // Rounded up to whole seconds: a wait of 0.3 s is sent as 1, where truncation would send 0 and
    // invite a retry that fails again.
    res.set_header("Retry-After", std::to_string(static_cast<int>(std::ceil(retry))));
    Refuse(res, 429, "rate_limited", "too many requests from this account");
    return std::nullopt;
  }
  return a;
}

void Server::Routes() {
  // Runs ahead of every route. It resets what the previous request left on this thread before the
  // limiter may refuse, so that refusals too are logged with their own time and code. `Handled`
  // ends the request here.
  http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    tlStart = std::chrono::steady_clock::now();
    tlAccount.clear();
    tlReason.clear();
    double retry = 0;
    if (!byAddress_.Take(req.remote_addr, retry)) {
      res.set_header("Retry-After", std::to_string(static_cast<int>(std::ceil(retry))));
      Refuse(res, 429, "rate_limited", "too many requests from this address");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) { AccessLog(req, res); });
  // Rethrows to recover the type. Database errors become 503, which tells the client that a later
  // attempt may work; other standard exceptions become 500 with a fixed text, and their own
  // message is not sent.
  http_->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "internal error";
    try {
      std::rethrow_exception(ep);
    } catch (const DbError& e) {
      what = e.kind() == DbError::Kind::Transient ? "the database is not reachable; try again" : "database error";
      Refuse(res, 503, "unavailable", what);
      return;
    } catch (const std::exception&) {
    }
    Refuse(res, 500, "internal", what);
  });
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // The library also calls this for error statuses set by the handlers. Their bodies are already
    // filled and must not be overwritten.
    if (!res.body.empty()) return;
    if (res.status == 413) Refuse(res, 413, "too_large", "the body is larger than the server takes");
    else if (res.status == 404) Refuse(res, 404, "not_found", "no such resource");
    else Refuse(res, res.status, "error", "request refused");
  });

  if (!config_.webRoot.empty()) {
    // The game's own files: the program, its packed assets and the page's manifest. The
    // library refuses paths that climb out of the folder.
    http_->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    http_->set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    http_->set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    if (!http_->set_mount_point("/", config_.webRoot))
      throw std::runtime_error("the web site folder " + config_.webRoot + " is not a folder");
  }
  // Gives a client the catalogue, game version and drive limit that Submit will hold it to. It
  // does not use store_, so "ok" says nothing about whether the database can be reached.
  http_->Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) {
    Send(res, 200, json{{"ok", true}, {"catalogue", catalogue_}, {"game_version", config_.gameVersion},
                        {"schema", Store::LatestVersion()}, {"max_drive_seconds", config_.maxDriveSeconds}});
  });
  // The store receives only the hash of the secret, so this answer is the one time the token can
  // be read; a lost token cannot be recovered. The body must be empty or exactly "{}".
  http_->Post("/v1/accounts", [this](const httplib::Request& req, httplib::Response& res) {
    if (!req.body.empty() && req.body != "{}") return Refuse(res, 400, "bad_request", "an account is made from an empty body");
    const std::string id = RandomHex(kAccountIdBytes);
    const std::string secret = RandomHex(kSecretBytes);
    store_->CreateAccount(id, Sha256Hex(secret));
    tlAccount = id;
    Send(res, 201, json{{"account", id}, {"token", id + "." + secret}});
  });
  http_->Get("/v1/me", [this](const httplib::Request& req, httplib::Response& res) {
    auto a = SignedIn(req, res);
    if (!a) return;
    Send(res, 200, json{{"account", a->id}, {"name", a->name}});
  });
  http_->Put("/v1/me/name", [this](const httplib::Request& req, httplib::Response& res) { SetName(req, res); });
  http_->Post("/v1/scores", [this](const httplib::Request& req, httplib::Response& res) { Submit(req, res); });
  // At most two digits per part keeps std::stoi in LevelBoard within range, and "overall" cannot
  // match this pattern.
  http_->Get(R"(/v1/boards/(\d{1,2})/(\d{1,2}))",
             [this](const httplib::Request& req, httplib::Response& res) { LevelBoard(req, res); });
  http_->Get("/v1/boards/overall",
             [this](const httplib::Request& req, httplib::Response& res) { OverallBoard(req, res); });
  http_->Put("/v1/save", [this](const httplib::Request& req, httplib::Response& res) { PutSave(req, res); });
  http_->Get("/v1/save", [this](const httplib::Request& req, httplib::Response& res) { GetSave(req, res); });
}

// The status tells the failures apart: 400 for the body's shape, 422 for a name against the rules,
// 409 for one whose key is taken. The name is stored as typed, next to the key that decides
// sameness.
void Server::SetName(const httplib::Request& req, httplib::Response& res) {
  auto a = SignedIn(req, res);
  if (!a) return;
  std::string why;
  auto body = CheckBody(req.body, NameBody(), why);
  if (!body) return Refuse(res, 400, "bad_request", why);
  const std::string name = (*body)["name"].get<std::string>();
  NameCheck c = CheckDisplayName(name);
  if (!c.ok) return Refuse(res, 422, "bad_name", c.reason);
  if (!store_->SetName(a->id, name, c.key)) return Refuse(res, 409, "name_taken", "that name, or one too like it, is taken");
  Send(res, 200, json{{"account", a->id}, {"name", name}});
}

// Cheap tests come first and the replay, the costly step, last. Refusals before the replay are not
// stored, so the same request id may be used again after them; verdicts reached by the replay are
// stored under that id.
void Server::Submit(const httplib::Request& req, httplib::Response& res) {
  auto a = SignedIn(req, res);
  if (!a) return;
  std::string why;
  auto body = CheckBody(req.body, SubmitBody(), why);
  if (!body) return Refuse(res, 400, "bad_request", why);
  const json& b = *body;
  const std::string requestId = b["request_id"];
  // Hashes the parsed body, not the raw text. Objects are kept sorted by member name, so a retry
  // with other spacing or member order still has the same hash.
  const std::string requestHash = Sha256Hex(b.dump());
  // A retry of a request already answered gets that answer again and counts nothing.
  auto answerAgain = [&](const StoredAnswer& earlier) {
    if (earlier.requestHash != requestHash)
      return Refuse(res, 409, "request_id_reused", "this request id was used for another submission");
    // Appears in the log's "refused" member even when the repeated answer was an acceptance; the
    // status tells which it was.
    tlReason = "retry";
    res.status = earlier.status;
    res.set_content(earlier.body, "application/json");
  };
  // Stands before the version checks, so that a retry arriving after the server moved to another
  // catalogue or game version still gets its first answer.
  if (auto earlier = store_->FindAnswer(a->id, requestId)) return answerAgain(*earlier);
  const int mission = b["mission"], level = b["level"], stars = b["stars"], trophies = b["trophies"];
  const double time = b["time"];
  const std::string drive = b["drive"];
  if (b["catalogue"] != catalogue_)
    return Refuse(res, 409, "catalogue_version",
                  "the drive was made on level catalogue " + b["catalogue"].get<std::string>() +
                      "; this server verifies drives of catalogue " + catalogue_);
  if (b["game_version"] != config_.gameVersion)
    return Refuse(res, 409, "game_version",
                  "the drive was made with game version " + b["game_version"].get<std::string>() +
                      "; this server replays version " + config_.gameVersion);
  if (!LevelExists(mission, level))
    return Refuse(res, 422, "no_such_level", "the catalogue has no such level");
  // Only parses the script, so an overlong drive is turned away without being played. This also
  // bounds the replay, which gets the script's length plus 10 s.
  const double seconds = ScriptSeconds(drive, why);
  if (seconds < 0) return Refuse(res, 422, "bad_drive", why);
  if (seconds > config_.maxDriveSeconds)
    return Refuse(res, 422, "drive_too_long",
                  "the drive runs " + std::to_string(static_cast<int>(seconds)) + " s; the limit is " +
                      std::to_string(static_cast<int>(config_.maxDriveSeconds)) + " s");
  // The separators keep "1:12:" and "11:2:" apart. The account is not part of the hash, so a drive
  // already accepted for one account is refused for the others as well.
  const std::string driveHash = Sha256Hex(std::to_string(mission) + ":" + std::to_string(level) + ":" + drive);
  if (store_->DriveKnown(driveHash)) {
    // The drive may be this very request's, stored by a copy of it that the client sent
    // again (it gave up waiting) and that finished after the look-up above: the drive and
    // its answer are committed together, so the answer is there now.
    if (auto earlier = store_->FindAnswer(a->id, requestId)) return answerAgain(*earlier);
    return Refuse(res, 409, "drive_reused", "this drive was submitted before");
  }

  // The drive runs until its result shows: the script's length plus the 2 s before the
  // result panel, and a little more for a car still rolling into the bay.
  const ReplayOutcome o = replayer_->Replay(mission, level, drive, seconds + 10);
  // The first failing test names the error, and the order matters: stars, time and trophies mean
  // something only once the drive has parked. The time may differ by half a frame, about 0.0083 s,
  // so a claim 0.005 s off passes and one 0.01 s off fails. Claimed trophies pass if they equal
  // the replay's reward, are 0, or are 100 for a drive without hits and 60 for one with hits.
  std::string error, reason;
  if (!o.ran) error = o.badSetting ? "bad_setting" : "bad_drive", reason = o.error;
  else if (o.otherLevel || !o.started) error = "other_level", reason = "the drive does not play the level it claims";
  else if (!o.parked) error = "not_parked", reason = o.failed ? "the drive fails the level" : "the drive does not park";
  else if (o.stars != stars)
    error = "stars_mismatch", reason = "the replay parks with " + std::to_string(o.stars) + " stars";
  else if (std::abs(o.time - time) > kReplayFrame / 2)
    error = "time_mismatch", reason = "the replay parks at " + std::to_string(o.time) + " s";
  else if (trophies != o.reward && trophies != 0 && trophies != (o.hits == 0 ? 100 : 60))
    error = "trophies_mismatch", reason = "the drive cannot earn " + std::to_string(trophies) + " trophies";
  if (!error.empty()) {
    json answer{{"error", error}, {"reason", reason}};
    tlReason = error;
    // Storing the refusal spares a retry the replay. If another copy of the request was answered
    // meanwhile, that answer comes back and is sent instead. The drive's hash is not passed on, so
    // the drive can be submitted again with a corrected claim under a new request id.
    auto earlier = store_->RecordRefusal(a->id, requestId, requestHash, 422, answer.dump());
    if (earlier) return answerAgain(*earlier);
    return Send(res, 422, answer);
  }

  // Results are taken from the replay and not from the claim, so a time within the tolerance is
  // recorded as replayed.
  VerifiedDrive d;
  d.accountId = a->id;
  d.requestId = requestId;
  d.requestHash = requestHash;
  d.driveHash = driveHash;
  d.mission = mission;
  d.level = level;
  d.stars = o.stars;
  d.time = o.time;
  d.hits = o.hits;
  d.frames = o.frames;
  d.reward = o.reward;
  d.gameVersion = config_.gameVersion;
  d.catalogue = catalogue_;
  json answer{{"accepted", true}, {"mission", mission}, {"level", level}, {"stars", o.stars},
              {"time", o.time},   {"hits", o.hits},     {"reward", o.reward}};
  // The look-ups above ran before a possibly long replay, so another request may have stored the
  // drive or the id since then. The store's result decides, and the answer text goes with the
  // drive for later retries.
  switch (store_->RecordAccepted(d, 201, answer.dump())) {
    case Store::AcceptResult::Stored:
      return Send(res, 201, answer);
    case Store::AcceptResult::DriveTaken:
      return Refuse(res, 409, "drive_reused", "this drive was submitted before");
    case Store::AcceptResult::RequestTaken:
      // A copy of this request finished first. Sending its stored answer lets both copies report
      // the same result; a different body under the same id gets 409.
      if (auto earlier = store_->FindAnswer(a->id, requestId)) return answerAgain(*earlier);
      return Refuse(res, 409, "request_id_reused", "this request id was used for another submission");
  }
}

void Server::LevelBoard(const httplib::Request& req, httplib::Response& res) {
  const int mission = std::stoi(req.matches[1]), level = std::stoi(req.matches[2]);
  std::string me;
  // Signing in is optional, but a header that is sent must be valid: a bad credential is refused
  // and not treated as anonymous. Without a header `me` stays empty.
  if (req.has_header("Authorization")) {
    auto a = SignedIn(req, res);
    if (!a) return;
    me = a->id;
  }
  if (!LevelExists(mission, level))
    return Refuse(res, 404, "no_such_level", "the catalogue has no such level");
  const int top = IntParam(req, "top", config_.boardTop, 1, 100);
  const int around = IntParam(req, "around", config_.boardAround, 0, 10);
  json j = BoardJson(store_->LevelBoard(mission, level, me, top, around), false);
  j["mission"] = mission;
  j["level"] = level;
  Send(res, 200, j);
}

// Follows the same sign-in rule as LevelBoard. The final `true` makes the rows carry trophies and
// levels in place of time, hits and stars.
void Server::OverallBoard(const httplib::Request& req, httplib::Response& res) {
  std::string me;
  if (req.has_header("Authorization")) {
    auto a = SignedIn(req, res);
    if (!a) return;
    me = a->id;
  }
  const int top = IntParam(req, "top", config_.boardTop, 1, 100);
  const int around = IntParam(req, "around", config_.boardAround, 0, 10);
  Send(res, 200, BoardJson(store_->OverallBoard(me, top, around), true));
}

// All three outcomes, conflict included, are answered with 200, so a client must read "outcome" to
// learn what became of its save. "current" is the save that the store hands back through the last
// argument.
void Server::PutSave(const httplib::Request& req, httplib::Response& res) {
  auto a = SignedIn(req, res);
  if (!a) return;
  std::string why;
  auto body = CheckBody(req.body, SaveBody(), why);
  if (!body) return Refuse(res, 400, "bad_request", why);
  SaveRecord s;
  s.backup = (*body)["backup"];
  // Kept as JSON text, which SaveJson parses again on the way out.
  s.record = (*body)["record"].dump();
  s.playSeconds = (*body)["play_seconds"];
  s.description = body->value("description", std::string());
  SaveRecord current;
  const SaveOutcome o = store_->PutSave(a->id, s, config_.keepSaves, current);
  const char* outcome = o == SaveOutcome::Current ? "current" : o == SaveOutcome::KeptAside ? "kept_aside" : "conflict";
  Send(res, 200, json{{"outcome", outcome}, {"current", SaveJson(current)}});
}

// An account without saves gets a null "current" and an empty "history". Older saves keep the
// order in which the store returns them.
void Server::GetSave(const httplib::Request& req, httplib::Response& res) {
  auto a = SignedIn(req, res);
  if (!a) return;
  json j{{"current", nullptr}, {"history", json::array()}};
  for (const SaveRecord& s : store_->Saves(a->id)) {
    if (s.current) j["current"] = SaveJson(s);
    else j["history"].push_back(SaveJson(s));
  }
  Send(res, 200, j);
}

}  // namespace cps
