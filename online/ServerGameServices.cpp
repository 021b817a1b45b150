/*
 * Puts sign-in, boards, verified scores and cloud saves behind the game-services interface, with
 * one worker thread talking to the server. Requests enter through Post, run in order inside Run,
 * and hand closures to Deliver; Pump runs those closures on the main thread, which is where the
 * sign-in, notice and save state changes. Won drives and backups go into the client's queue first,
 * then FlushNow sends them and Answered turns the replies into log lines, notices and commit
 * callbacks. The mutex m_ guards the job list, the result list and the worker's flags. Saved games
 * need Initialize, a delivered sign-in and a delivered OpenSavedGame before ReadSavedGame or
 * CommitSavedGame can succeed.
 */
#include "online/ServerGameServices.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>

namespace cp::online {

namespace {

using Clock = std::chrono::steady_clock;

std::string AsciiText(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  s.reserve(bytes.size());
  for (std::uint8_t b : bytes) s.push_back(b < 0x80 ? static_cast<char>(b) : '?');
  return s;
}

std::string Level(int mission, int level) { return std::to_string(mission) + "-" + std::to_string(level); }

// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale. The constructor relies on this when it restores the play time with
// from_chars. The longest such text is well under 32 characters.
std::string Number(double v) {
  char t[32];
  auto r = std::to_chars(t, t + sizeof t, v);
  return std::string(t, r.ptr);
}

// Fields of what the server answered, read without trusting their types: a field
// missing or of another type reads as the default.
std::string Str(const nlohmann::json& j, const char* key, std::string fallback = "") {
  if (!j.is_object()) return fallback;
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
// A number written with a fraction, even 3.0, is not an integer to the JSON library and reads as
// 0; Num accepts both kinds.
std::int64_t Int(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return 0;
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}
double Num(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return 0;
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : 0;
}
// Range-checks before narrowing to int: 1000000 is kept, while 1000001 reads as 0, the same as a
// missing field.
int Small(const nlohmann::json& j, const char* key) {
  const std::int64_t v = Int(j, key);
  return v < -1000000 || v > 1000000 ? 0 : static_cast<int>(v);
}

// The name a board row shows: the player's display name, else the start of the account id.
std::string RowName(const nlohmann::json& row) {
  const std::string name = Str(row, "name");
  return name.empty() ? Str(row, "player", "?") : name;
}

// A null save still gives open metadata, with an empty description and the default play time, so
// an account without a cloud save can be opened and then committed to.
SavedGameMetadata MetaOf(const std::string& name, const nlohmann::json& save) {
  SavedGameMetadata m;
  m.name = name;
  if (save.is_object()) {
    m.description = Str(save, "description");
    m.totalPlaySeconds = Num(save, "play_seconds");
  }
  m.isOpen = true;
  return m;
}

nlohmann::json NoticeJson(const ServiceNotice& n) {
  return {{"what", n.what}, {"mission", n.mission}, {"level", n.level}, {"code", n.code}, {"reason", n.reason}};
}

// Reads back what NoticeJson wrote. With exceptions switched off, a text that does not parse gives
// a discarded value, which is not an array, so damaged text means no notices instead of a throw in
// the constructor.
std::vector<ServiceNotice> NoticesOf(const std::string& text) {
  std::vector<ServiceNotice> out;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_array()) return out;
  for (const nlohmann::json& n : j) {
    if (!n.is_object()) continue;
    ServiceNotice s;
    s.what = Str(n, "what");
    s.mission = Small(n, "mission");
    s.level = Small(n, "level");
    s.code = Str(n, "code");
    s.reason = Str(n, "reason");
    out.push_back(std::move(s));
  }
  return out;
}

// What the player is to be told of an answer the server gave (none when nothing).
std::vector<ServiceNotice> NoticesFor(const FlushResult& f) {
  // Runs twice for one flush: on the worker, to store the notices, and on the main thread in
  // Answered, to show them. It must therefore depend on nothing but its argument. A save accepted
  // with no outcome field counts as not current and gets the code "?".
  std::vector<ServiceNotice> out;
  for (const Answer& a : f.answers)
    if (a.what == "save" && a.status >= 200 && a.status < 300 && Str(a.body, "outcome") != "current")
      out.push_back(ServiceNotice{"save", 0, 0, Str(a.body, "outcome", "?"), "the cloud keeps a save with as much play time or more"});
  for (const Refusal& r : f.refusals) out.push_back(ServiceNotice{r.what, r.mission, r.level, r.error, r.reason});
  return out;
}

}  // namespace

// The client is given the address of cancel_, so cancel_ has to be declared before client_ and
// outlive it. The stored play time and notices are read before the worker exists and so need no
// lock.
ServerGameServices::ServerGameServices(Options options, std::unique_ptr<GameServices> events)
    : options_(std::move(options)),
      events_(std::move(events)),
      client_(OnlineClient::Options{options_.serverUrl, options_.dataDir, options_.caFile, &cancel_}) {
  // The whole text must be one finite number that is not negative. "12.5" is taken, but "12.5x"
  // stops before the end and leaves playedBefore_ at 0.
  const std::string kept = client_.Kept("play_seconds");
  double v = 0;
  if (auto [p, ec] = std::from_chars(kept.data(), kept.data() + kept.size(), v);
      ec == std::errc() && p == kept.data() + kept.size() && std::isfinite(v) && v >= 0)
    playedBefore_ = v;
  // What an earlier run had to tell the player and could not (it closed first).
  notices_ = NoticesOf(client_.Kept("notices"));
  // The local event counters count for the signed-in player only.
  if (events_) events_->Authenticate([](bool) {});
  // Started last, because Run uses the other members at once. flushWanted_ starts out true, so the
  // first pass through the loop sends what is already queued.
  worker_ = std::thread([this] { Run(); });
}

// Shuts down in a fixed order: store the play time, ask the worker to stop, wait up to
// closingSeconds for finished_, raise cancel_ if that was not enough, then join. Results not yet
// pumped are dropped, so their callbacks do not run.
ServerGameServices::~ServerGameServices() {
  KeepPlayTime();
  {
    // Set under the lock so that the worker cannot test stopping_, miss the change and then go to
    // sleep after the notification has passed.
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A request under way may finish (its answer leaves the queue tidy) for a while; then
  // it is given up, and its item goes out on the next start.
  {
    std::unique_lock<std::mutex> lock(m_);
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(options_.closingSeconds));
    if (!wake_.wait_until(lock, until, [this] { return finished_; })) cancel_ = true;
  }
  // A std::thread destroyed while still joinable ends the program, and the worker uses members
  // that are about to go away.
  worker_.join();
}

double ServerGameServices::playSeconds() const { return playedBefore_ + playedThisRun_; }

void ServerGameServices::KeepPlayTime() {
  try {
    client_.Keep("play_seconds", Number(playSeconds()));
  } catch (const OnlineError& e) {
    Log(true, std::string("online: the play time cannot be kept: ") + e.what());
  }
}

// Stays false for the whole back-off, because retrying_ holds until a send reaches the server. The
// settling wait in Pump differs: it does not wait for a retry whose time has not come.
bool ServerGameServices::idle() const {
  std::lock_guard<std::mutex> lock(m_);
  return jobs_.empty() && !busy_ && !flushWanted_ && !retrying_;
}

void ServerGameServices::Post(Job job) {
  {
    std::lock_guard<std::mutex> lock(m_);
    jobs_.push_back(std::move(job));
  }
  // The worker, a settling Pump and the destructor all sleep on this one condition variable.
  // notify_one could wake the wrong sleeper and leave the worker asleep with a job waiting.
  wake_.notify_all();
}

// The main thread calls this too, for requests turned down at once, so that their callbacks also
// arrive from Pump and not inside the call. It locks m_, which is not recursive, so the caller
// must not hold it.
void ServerGameServices::Deliver(std::function<void()> result) {
  std::lock_guard<std::mutex> lock(m_);
  results_.push_back(std::move(result));
}

// Holds m_ except while a job or a send is running. Each pass looks at stopping first, then jobs,
// then the queue, and sleeps only when none of them applies.
void ServerGameServices::Run() {
  std::unique_lock<std::mutex> lock(m_);
  auto nextTry = Clock::now();
  // With the default options the waits between failed sends are 2, 4, 8, 16, 32 and then 60
  // seconds, since doubling 32 gives 64 and is capped at 60.
  double pause = options_.retryFirst;
  while (true) {
    if (stopping_) {
      // What the game queued last (a win just before closing) still gets its chance;
      // reads whose answer nobody will see do not.
      jobs_.clear();
      // While retrying_ is set, the last send did not get through, so closing does not wait on
      // another attempt. The items stay queued and the next start sends them.
      if (flushWanted_ && !retrying_) {
        busy_ = true;
        lock.unlock();
        FlushNow(client_);
        lock.lock();
        busy_ = false;
      }
      finished_ = true;
      wake_.notify_all();
      return;
    }
    if (!jobs_.empty()) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      // Raised under the same lock that took the job off the list, so idle and Pump cannot see an
      // empty list while the job is still to run.
      busy_ = true;
      lock.unlock();
      try {
        job(client_);
      } catch (const std::exception& e) {
        // An answer of a shape nobody expected, a full disk: the game plays on.
        const std::string why = e.what();
        Deliver([this, why] { Log(true, "online: a request failed: " + why); });
      }
      lock.lock();
      busy_ = false;
      wake_.notify_all();
      continue;
    }
    if (flushWanted_ && (!retrying_ || Clock::now() >= nextTry)) {
      // Cleared before the lock is released. A win queued during the send sets it again and gets a
      // pass of its own; clearing it afterwards would wipe out that request.
      flushWanted_ = false;
      busy_ = true;
      lock.unlock();
      const FlushResult f = FlushNow(client_);
      lock.lock();
      busy_ = false;
      if (f.offline) {
        // Tried again later, each time a little later, until the server answers.
        retrying_ = flushWanted_ = true;
        nextTry = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pause));
        pause = std::min(pause * 2, options_.retryMost);
      } else {
        retrying_ = false;
        pause = options_.retryFirst;
      }
      wake_.notify_all();
      continue;
    }
    // Neither wait needs a predicate: after any wake-up, even a spurious one, the loop tests all
    // its conditions again.
    if (flushWanted_ && retrying_)
      wake_.wait_until(lock, nextTry);
    else
      wake_.wait(lock);
  }
}

// An empty result with an empty `why` means that nothing was asked for, or that the request was
// already made in this run. A name stored by an earlier run is returned without a request, and a
// changed displayName no longer matches it and is sent.
std::string ServerGameServices::NameTheAccount(OnlineClient& c, std::string& why) {
  if (options_.displayName.empty()) return std::string();
  if (c.Kept("name") == options_.displayName) return options_.displayName;
  if (nameAsked_) return std::string();
  // Set before the request, so that a refusal or an exception is not followed by another attempt
  // at each later flush.
  nameAsked_ = true;
  if (std::string refused; c.SetName(options_.displayName, refused)) {
    c.Keep("name", options_.displayName);
    return options_.displayName;
  } else {
    why = "the display name \"" + options_.displayName + "\" was not taken: " + refused;
  }
  return std::string();
}

// Adds up the counts, refusals and answers of its rounds, while offline and why come from the last
// round. Answers from earlier rounds are therefore still delivered when a later one fails. It
// takes m_ through Deliver and must be called without it.
FlushResult ServerGameServices::FlushNow(OnlineClient& c) {
  FlushResult all;
  // In rounds, so that a long queue is not one request after another with nothing
  // handed back; bounded, so that a server that keeps answering cannot hold the worker.
  for (int round = 0; round < 50; ++round) {
    FlushResult f;
    try {
      f = c.Flush(10);
    } catch (const std::exception& e) {
      // An exception counts as being offline, so Run keeps the queue waiting and tries again after
      // the pause.
      f.offline = true;
      f.why = e.what();
    }
    all.accepted += f.accepted;
    all.refused += f.refused;
    all.offline = f.offline;
    all.why = f.why;
    for (auto& r : f.refusals) all.refusals.push_back(std::move(r));
    for (auto& a : f.answers) all.answers.push_back(std::move(a));
    if (f.offline || f.answers.empty()) break;
  }
  // A run that never signed in (straight into a level) made its account with the first
  // drive it sent: that account gets the name the player asked for as well.
  if (!all.offline && !options_.displayName.empty() && !c.accountId().empty()) {
    std::string why;
    try {
      if (NameTheAccount(c, why).empty() && !why.empty()) Deliver([this, why] { Log(true, "online: " + why); });
    } catch (const std::exception& e) {
      const std::string w = e.what();
      Deliver([this, w] { Log(true, "online: the display name was not sent: " + w); });
    }
  }
  // Kept until the player has seen them, in case the game closes before they are shown.
  if (std::vector<ServiceNotice> news = NoticesFor(all); !news.empty()) {
    // Guards the read, append and write as one step. Without it DismissNotices could store its
    // empty list in between, and the write below would bring dismissed notices back.
    std::lock_guard<std::mutex> lock(keptNotices_);
    try {
      // Text that is not an array is replaced by a fresh one. With 18 notices kept and 5 new ones
      // the list reaches 23, and the oldest 3 are dropped.
      nlohmann::json kept = nlohmann::json::parse(c.Kept("notices"), nullptr, false);
      if (!kept.is_array()) kept = nlohmann::json::array();
      for (const ServiceNotice& n : news) kept.push_back(NoticeJson(n));
      // The newest few: a long run of refusals says no more than its last ones.
      while (kept.size() > 20) kept.erase(kept.begin());
      c.Keep("notices", kept.dump());
    } catch (const OnlineError&) {
      // Shown in this run all the same; only a later run would not know of it.
    }
  }
  // Delivered before the calling job can deliver its own result. CommitSavedGame depends on this
  // order: Answered must have settled the commit before its fallback looks for it.
  Deliver([this, all] { Answered(all); });
  return all;
}

// Runs on the main thread from Pump, so it may change notices_ and pendingCommits_ and call the
// game's callbacks without a lock.
void ServerGameServices::Answered(const FlushResult& f) {
  for (const Answer& a : f.answers) {
    const nlohmann::json& b = a.body;
    const bool ok = a.status >= 200 && a.status < 300;
    if (a.what == "score" && ok) {
      const int g = Small(b, "mission"), l = Small(b, "level");
      const double t = Num(b, "time");
      Log(false, "online: the server counted the drive of level " + Level(g, l) + " (time " + Number(t) + " s, " +
                     std::to_string(Small(b, "stars")) + " stars)");
    } else if (a.what == "save" && ok) {
      const std::string outcome = Str(b, "outcome");
      if (outcome == "current") {
        Log(false, "online: the backup is the cloud's current save");
      } else {
        // The cloud keeps both; the one with more play time stays current.
        Log(true, "online: the backup was kept beside the cloud's current save (" + outcome + ")");
      }
    }
    if (a.what == "save") {
      // A backup queued by an earlier run, or one whose commit was already reported as Timeout,
      // has no entry here. Its answer then leads only to log lines and notices.
      if (auto it = pendingCommits_.find(a.id); it != pendingCommits_.end()) {
        // Moved out and erased before the callback runs, because the callback may start another
        // commit and change the map.
        auto [meta, done] = std::move(it->second);
        pendingCommits_.erase(it);
        meta.isOpen = false;
        if (done) done(ok ? ServiceStatus::Success : ServiceStatus::InternalError, meta);
      }
    }
  }
  for (const Refusal& r : f.refusals) {
    Log(true, "online: the server refused the " + r.what +
                  (r.what == "score" ? " of level " + Level(r.mission, r.level) : std::string()) + ": " + r.error +
                  (r.reason.empty() ? std::string() : " (" + r.reason + ")"));
  }
  for (ServiceNotice& n : NoticesFor(f)) notices_.push_back(std::move(n));
  if (f.offline && !f.why.empty()) Log(false, "online: the queue waits for the server: " + f.why);
}

void ServerGameServices::DismissNotices() {
  notices_.clear();
  std::lock_guard<std::mutex> lock(keptNotices_);
  try {
    // An empty array reads back as no notices. The lock keeps this write from landing inside the
    // worker's own update of the list.
    client_.Keep("notices", "[]");
  } catch (const OnlineError& e) {
    Log(true, std::string("online: ") + e.what());
  }
}

void ServerGameServices::Pump() {
  std::vector<std::function<void()>> now;
  {
    std::unique_lock<std::mutex> lock(m_);
    // Waits until no job is queued or running and no send could start right now. A send in
    // back-off is left out, or a frame could last the whole pause; finished_ ends the wait once
    // the worker has gone.
    if (options_.settle)
      wake_.wait(lock, [this] { return finished_ || (jobs_.empty() && !busy_ && !(flushWanted_ && !retrying_)); });
    // Taken out in one swap and run after the lock is released, because callbacks may call Post or
    // Deliver, which lock m_. Anything they deliver waits for the next Pump.
    now.swap(results_);
  }
  // Done before this frame's results run, so that refusals arriving now are not logged as left
  // over from an earlier run.
  if (!toldKept_) {
    // The log of this run says what waits on screen from an earlier one.
    toldKept_ = true;
    for (const ServiceNotice& n : notices_)
      Log(true, "online: not yet seen by the player: the server turned down the " + n.what +
                    (n.what == "score" ? " of level " + Level(n.mission, n.level) : std::string()) + ": " + n.code);
  }
  for (auto& f : now) f();
  if (events_) events_->Pump();
}

void ServerGameServices::Initialize(const ServicesConfig& config) {
  // A second call changes nothing: the first configuration stays in force.
  if (initialized_) return;
  config_ = config;
  initialized_ = true;
  if (events_) events_->Initialize(config);
}

// The worker signs in, but signedIn_ and player_ change only in the delivered closure, so the main
// thread can read them without a lock. A refused display name does not fail the sign-in; it is
// logged and the account goes by its id.
void ServerGameServices::Authenticate(std::function<void(bool)> done) {
  Post([this, done = std::move(done)](OnlineClient& c) mutable {
    std::string why;
    const bool ok = c.SignIn(why);
    const std::string name = ok ? NameTheAccount(c, why) : std::string();
    const std::string id = ok ? c.accountId() : std::string();
    Deliver([this, ok, why, name, id, done = std::move(done)] {
      signedIn_ = ok;
      // Without an accepted name the player is shown as the first six characters of the account
      // id: "a1b2c3d4" becomes "a1b2c3".
      player_ = ok ? (name.empty() ? id.substr(0, 6) : name) : std::string();
      if (!ok) Log(true, "online: cannot sign in: " + why);
      else if (!why.empty()) Log(true, "online: " + why);
      if (done) done(ok);
    });
  });
}

void ServerGameServices::ReportScore(std::int64_t, const std::string&, std::function<void(bool)> done) {
  Post([this, done = std::move(done)](OnlineClient& c) mutable {
    const FlushResult f = FlushNow(c);
    // Success is judged by an empty queue, not by the verdicts, so a backup still waiting makes
    // the report fail as well.
    const bool ok = !f.offline && c.pending() == 0;
    Deliver([ok, done = std::move(done)] {
      if (done) done(ok);
    });
  });
}

void ServerGameServices::LoadScores(const std::string&,
                                    std::function<void(ServiceStatus, std::vector<LeaderboardEntry>)> done) {
  Post([this, done = std::move(done)](OnlineClient& c) mutable {
    std::string why;
    std::optional<nlohmann::json> j = c.Overall(why);
    std::vector<LeaderboardEntry> rows;
    ServiceStatus st = j ? ServiceStatus::Success : ServiceStatus::Timeout;
    // The object test comes first because looking up a key in a JSON array throws. A missing "top"
    // reads as null and gives Success with no rows.
    if (j && j->is_object() && (*j)["top"].is_array())
      for (const nlohmann::json& r : (*j)["top"])
        if (r.is_object()) rows.push_back(LeaderboardEntry{RowName(r), Int(r, "trophies"), Small(r, "rank")});
    Deliver([this, st, why, rows = std::move(rows), done = std::move(done)]() mutable {
      if (st != ServiceStatus::Success) Log(true, "online: the board cannot be read: " + why);
      if (done) done(st, std::move(rows));
    });
  });
}

void ServerGameServices::LoadBoard(int mission, int level, int top, int around,
                                   std::function<void(ServiceStatus, BoardView)> done) {
  if (!signedIn_) {
    Deliver([done = std::move(done)] {
      if (done) done(ServiceStatus::NotAuthorized, BoardView{});
    });
    return;
  }
  Post([this, mission, level, top, around, done = std::move(done)](OnlineClient& c) mutable {
    std::string why;
    // Mission 0 with level 0 stands for the overall board; other pairs ask for that level's board.
    // The sizes are clamped, so top 0 and around -3 are requested as 1 and 0.
    const bool overall = mission == 0 && level == 0;
    std::optional<nlohmann::json> j = overall ? c.Overall(why, std::max(top, 1), std::max(around, 0))
                                              : c.Board(mission, level, why, std::max(top, 1), std::max(around, 0));
    BoardView view;
    view.signedIn = true;
    // An answer that is not a JSON object is reported as Timeout, just like no answer, since the
    // lookups below need an object.
    ServiceStatus st = j && j->is_object() ? ServiceStatus::Success : ServiceStatus::Timeout;
    if (st == ServiceStatus::Success) {
      const nlohmann::json& me = (*j)["me"];
      const int myRank = Small(me, "rank");
      const std::string mine = c.accountId().substr(0, 6);
      auto rows = [&](const nlohmann::json& list, std::vector<BoardRow>& out) {
        if (!list.is_array()) return;
        for (const nlohmann::json& r : list) {
          if (!r.is_object()) continue;
          BoardRow row;
          row.rank = Small(r, "rank");
          row.player = RowName(r);
          if (overall) row.score = Int(r, "trophies");
          else row.time = Num(r, "time"), row.hits = Small(r, "hits");
          // Both the rank and the shortened id must match, as either alone could also fit another
          // row. The test for a rank above 0 matters when the server sent no rank for the player:
          // rows without a rank read as 0 too and would otherwise pass it.
          row.me = myRank > 0 && row.rank == myRank && Str(r, "player") == mine;
          out.push_back(std::move(row));
        }
      };
      rows((*j)["top"], view.top);
      rows((*j)["around"], view.around);
    }
    Deliver([this, st, why, view = std::move(view), done = std::move(done)]() mutable {
      if (st != ServiceStatus::Success) Log(true, "online: the board cannot be read: " + why);
      if (done) done(st, std::move(view));
    });
  });
}

void ServerGameServices::IncrementEvent(const std::string& eventId, int steps) {
  if (events_) events_->IncrementEvent(eventId, steps);
}

std::int64_t ServerGameServices::EventCount(const std::string& eventId) const {
  return events_ ? events_->EventCount(eventId) : 0;
}

// Stores the drive in the client's queue, then raises flushWanted_ instead of posting a job. Wins
// in quick succession can share one send, and a win just before closing survives, because Run
// discards jobs at shutdown but still honours the flag.
void ServerGameServices::ReportLevelWin(const LevelWin& win) {
  ScoreClaim claim;
  claim.mission = win.mission;
  claim.level = win.level;
  claim.stars = win.stars;
  claim.time = win.time;
  claim.trophies = win.trophies;
  claim.drive = options_.drive ? options_.drive(win) : std::string();
  claim.gameVersion = options_.gameVersion;
  claim.catalogue = options_.catalogue;
  if (claim.drive.empty()) {
    Log(true, "online: the drive of level " + Level(win.mission, win.level) + " was not kept; nothing to submit");
    return;
  }
  try {
    client_.QueueScore(claim);
  } catch (const OnlineError& e) {
    Log(true, std::string("online: the drive cannot be queued: ") + e.what());
    notices_.push_back(ServiceNotice{"score", win.mission, win.level, "not_queued", e.what()});
    return;
  }
  Log(false, "online: the drive of level " + Level(win.mission, win.level) + " is queued (time " +
                 Number(static_cast<double>(win.time)) + " s)");
  {
    // Comes after QueueScore has returned. Raised earlier, the flag could be used up by a send
    // that did not yet find the new item.
    std::lock_guard<std::mutex> lock(m_);
    flushWanted_ = true;
    retrying_ = false;  // a new item is tried at once, back-off or not
  }
  wake_.notify_all();
}

void ServerGameServices::OpenSavedGame(const std::string& name, DataSource, ConflictStrategy,
                                       std::function<void(ServiceStatus, SavedGameMetadata)> done) {
  if (!initialized_ || !config_.savedGamesEnabled || !signedIn_ || name.empty()) {
    // NotFound is kept for a signed-in player who gave an empty name; the other causes read as
    // NotAuthorized.
    const ServiceStatus st = name.empty() && signedIn_ ? ServiceStatus::NotFound : ServiceStatus::NotAuthorized;
    Deliver([st, name, done = std::move(done)] {
      if (done) done(st, SavedGameMetadata{name, "", 0, false});
    });
    return;
  }
  Post([this, name, done = std::move(done)](OnlineClient& c) mutable {
    std::string why;
    std::optional<nlohmann::json> j = c.Saves(why);
    Deliver([this, name, j = std::move(j), why, done = std::move(done)] {
      // Open from the network when it answers, else from what was read last: a backup
      // made now is queued all the same.
      saveFresh_ = j.has_value();
      // An answer without a current save resets lastSave_ to null, while no answer leaves the
      // earlier copy in place for the metadata.
      if (j) lastSave_ = j->is_object() && j->contains("current") && (*j)["current"].is_object() ? (*j)["current"] : nlohmann::json();
      else Log(true, "online: the cloud save cannot be read now: " + why);
      saveOpen_ = true;
      if (done) done(ServiceStatus::Success, MetaOf(name, lastSave_));
    });
  });
}

// Makes no request: it serves the backup that the last open fetched. An account without a save, or
// one whose backup is not text, gives Success with no bytes. The save stays open, so a commit may
// follow.
void ServerGameServices::ReadSavedGame(const SavedGameMetadata& meta,
                                       std::function<void(ServiceStatus, std::vector<std::uint8_t>)> done) {
  ServiceStatus st = ServiceStatus::Success;
  std::vector<std::uint8_t> bytes;
  if (!initialized_ || !config_.savedGamesEnabled || !signedIn_) st = ServiceStatus::NotAuthorized;
  else if (!saveOpen_ || !meta.isOpen) st = ServiceStatus::InternalError;
  else if (!saveFresh_) st = ServiceStatus::Timeout;
  else if (lastSave_.is_object() && lastSave_["backup"].is_string()) {
    const std::string& t = lastSave_["backup"].get_ref<const std::string&>();
    bytes.assign(t.begin(), t.end());
  }
  Deliver([st, bytes = std::move(bytes), done = std::move(done)]() mutable {
    if (done) done(st, std::move(bytes));
  });
}

// Queues the backup on the main thread, then posts a job to send it. The callback runs once,
// either from Answered when the server replies or from the job's fallback with Timeout; taking the
// entry out of pendingCommits_ decides which. The play time is this object's own total, not a
// figure from the caller.
void ServerGameServices::CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update,
                                         const std::vector<std::uint8_t>& data,
                                         std::function<void(ServiceStatus, SavedGameMetadata)> done) {
  ServiceStatus st = ServiceStatus::Success;
  if (!initialized_ || !config_.savedGamesEnabled || !signedIn_) st = ServiceStatus::NotAuthorized;
  else if (!saveOpen_ || !meta.isOpen) st = ServiceStatus::InternalError;
  std::int64_t id = 0;
  SavedGameMetadata out = meta;
  out.description = update.description;
  out.totalPlaySeconds = playSeconds();
  if (st == ServiceStatus::Success) {
    KeepPlayTime();
    try {
      id = client_.QueueSave(AsciiText(data), options_.record ? options_.record() : nlohmann::json::object(),
                             out.totalPlaySeconds);
    } catch (const OnlineError& e) {
      Log(true, std::string("online: the backup cannot be queued: ") + e.what());
      st = ServiceStatus::InternalError;
    }
  }
  // A failure leaves saveOpen_ set, so the caller can commit again without a new open. Success
  // clears it below, which limits an open to one queued backup.
  if (st != ServiceStatus::Success) {
    Deliver([st, out, done = std::move(done)] {
      if (done) done(st, out);
    });
    return;
  }
  saveOpen_ = false;
  // A send already under way may pick this item up before the job runs. Its answer still finds the
  // entry, because Answered runs from Pump, after this method has returned.
  pendingCommits_[id] = {out, std::move(done)};
  Post([this, id](OnlineClient& c) {
    FlushNow(c);
    // Answered by now unless the server could not be reached: the backup waits queued.
    Deliver([this, id] {
      // No entry means Answered has already reported the result, and a second callback would be
      // wrong.
      auto it = pendingCommits_.find(id);
      if (it == pendingCommits_.end()) return;
      auto [meta, done] = std::move(it->second);
      pendingCommits_.erase(it);
      Log(false, "online: the backup is queued until the server can be reached");
      if (done) done(ServiceStatus::Timeout, meta);
    });
  });
}

}  // namespace cp::online
