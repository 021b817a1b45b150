#pragma once
// The game services over the game-services server: sign-in is the anonymous account
// (made on first use, its token in online.db), a won level queues its drive for the
// server to verify, the backup panel's saved game is the server's cloud save, and the
// boards are the server's.
//
// Nothing here blocks the main thread on the network: every request runs on a worker
// thread of its own and its result comes back as a callback on the main thread from
// Pump(), in a later frame, as from the local services. What must not be lost (a drive
// to submit, a save) is written to online.db's queue on the main thread before the call
// returns; the worker sends the queue at start, after each item queued, when a score is
// reported, and while the server cannot be reached, again and again with a growing pause
// (`retryFirst` doubling up to `retryMost` seconds). An item the server answered leaves
// the queue; a refusal is kept as a notice for the player.
//
// Event counters are not the server's business: they go to the `events` services given
// (the local ones), or nowhere.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/OnlineClient.h"
#include "platform/services.h"

namespace cp::online {

class ServerGameServices final : public GameServices {
 public:
  struct Options {
    std::string serverUrl;    // "http://host:port" or "https://host:port"
    std::string caFile;       // the server's own authority (PEM); empty: the system's
    std::string dataDir;      // online.db lives here
    std::string displayName;  // set on the account at sign-in when not empty
    std::string gameVersion;  // sent with every drive
    std::string catalogue;    // the level catalogue's stamp, sent with every drive
    // The drive of a won level: its input script from the level's start. Called on the
    // main thread at the win; an empty text queues nothing (and says so in the log).
    std::function<std::string(const LevelWin&)> drive;
    // The whole progress record, key to text, sent with a backup. Main thread.
    std::function<nlohmann::json()> record;
    // Developer log lines (warning: true for a refusal or a failure). Main thread.
    std::function<void(bool warning, const std::string&)> log;
    double retryFirst = 2;   // seconds of wall-clock time before the first retry
    double retryMost = 60;   // the longest pause between retries
    // How long the game waits at its end for a request under way before giving it up
    // (its item stays queued for the next start).
    double closingSeconds = 10;
    // A run on the simulated clock: Pump first waits for the requests under way (each
    // bounded by its timeouts; not for a retry that waits for its time), so that the
    // frame an answer arrives in never depends on how fast the machine or the network is.
    bool settle = false;
  };

  // Opens online.db (throws OnlineError naming the file) and starts the worker, which
  // sends what an earlier run left queued. `events` may be null.
  ServerGameServices(Options options, std::unique_ptr<GameServices> events);
  ~ServerGameServices() override;
  ServerGameServices(const ServerGameServices&) = delete;
  ServerGameServices& operator=(const ServerGameServices&) = delete;

  // Game time played, for the cloud save's play time (more play time wins a conflict).
  // The sum over every run is kept in online.db.
  void AddPlayTime(double seconds) { playedThisRun_ += seconds; }
  double playSeconds() const;
  // Items waiting in online.db's queue.
  std::size_t pending() const { return client_.pending(); }
  // The worker has nothing to do and nothing left to retry; answers may still wait for
  // Pump (tests wait on it).
  bool idle() const;

  // GameServices
  void Initialize(const ServicesConfig& config) override;
  ServicesConfig config() const override { return config_; }
  bool initialized() const override { return initialized_; }
  void Activate() override {}
  void Authenticate(std::function<void(bool success)> done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string playerName() const override { return signedIn_ ? player_ : std::string(); }
  // The server counts trophies from verified drives only, so the total itself is not
  // sent: the report sends the queue, and succeeds when the server has taken all of it.
  void ReportScore(std::int64_t score, const std::string& leaderboardId,
                   std::function<void(bool success)> done) override;
  void ShowLeaderboard(const std::string& leaderboardId) override { pendingScreen_ = leaderboardId; }
  std::string pendingLeaderboardScreen() const override { return pendingScreen_; }
  void DismissLeaderboardScreen() override { pendingScreen_.clear(); }
  // The overall board's top rows: trophies per player.
  void LoadScores(const std::string& leaderboardId,
                  std::function<void(ServiceStatus, std::vector<LeaderboardEntry>)> done) override;
  // The server's board of a level (best time, then fewest hits) or the overall one
  // (trophies of verified drives): its top rows and the player's with its neighbours.
  // Signed out: NotAuthorized, as the screen then asks the player to sign in; the
  // server out of reach: Timeout.
  void LoadBoard(int mission, int level, int top, int around,
                 std::function<void(ServiceStatus, BoardView)> done) override;
  void IncrementEvent(const std::string& eventId, int steps) override;
  std::int64_t EventCount(const std::string& eventId) const override;
  // The one saved game is the account's cloud save (its name is the game's; the server
  // keeps one per account). An open that cannot reach the server still opens, from what
  // was last read, so that a backup made offline is queued; a read then answers Timeout.
  void OpenSavedGame(const std::string& name, DataSource source, ConflictStrategy strategy,
                     std::function<void(ServiceStatus, SavedGameMetadata)> done) override;
  void ReadSavedGame(const SavedGameMetadata& meta,
                     std::function<void(ServiceStatus, std::vector<std::uint8_t>)> done) override;
  // Queues the backup (the bytes as text, the record, the play time) and sends it:
  // Success once the server has it (current, or kept beside a save with more play time,
  // which the notices tell), InternalError when refused, Timeout while it waits queued.
  void CommitSavedGame(const SavedGameMetadata& meta, const SavedGameUpdate& update,
                       const std::vector<std::uint8_t>& data,
                       std::function<void(ServiceStatus, SavedGameMetadata)> done) override;
  void ReportLevelWin(const LevelWin& win) override;
  std::vector<ServiceNotice> notices() const override { return notices_; }
  // Notices the game closed before showing are shown on the next start.
  void DismissNotices() override;
  void Pump() override;
  std::string recoveryNote() const override { return events_ ? events_->recoveryNote() : std::string(); }

 private:
  using Job = std::function<void(OnlineClient&)>;
  void Post(Job job);                              // to the worker
  void Deliver(std::function<void()> result);      // from the worker to the main thread
  void Run();                                      // the worker
  // On the worker: sends the queue, hands what the server answered to the main thread.
  FlushResult FlushNow(OnlineClient& c);
  // On the worker, once signed in: gives the account the display name asked for, once a
  // run (an account made by a queued drive gets it too). The name the boards show, or
  // empty with `why` when the server did not take it.
  std::string NameTheAccount(OnlineClient& c, std::string& why);
  void Log(bool warning, const std::string& line) const {
    if (options_.log) options_.log(warning, line);
  }
  void Answered(const FlushResult& f);  // main thread: notices and log lines
  void KeepPlayTime();

  Options options_;
  std::unique_ptr<GameServices> events_;
  std::atomic<bool> cancel_{false};
  bool nameAsked_ = false;  // worker only: the display name was sent in this run
  OnlineClient client_;

  // Main thread only.
  ServicesConfig config_;
  bool initialized_ = false;
  bool signedIn_ = false;
  std::string player_;
  std::string pendingScreen_;
  std::vector<ServiceNotice> notices_;
  bool toldKept_ = false;       // the notices kept from an earlier run are in the log
  nlohmann::json lastSave_;     // the current cloud save as last read (null: none)
  bool saveOpen_ = false;
  bool saveFresh_ = false;      // lastSave_ is what the server answered at the last open
  // Backups sent and not yet answered: their metadata and the commit's callback.
  std::map<std::int64_t, std::pair<SavedGameMetadata, std::function<void(ServiceStatus, SavedGameMetadata)>>>
      pendingCommits_;
  double playedBefore_ = 0;     // play time of earlier runs
  double playedThisRun_ = 0;

  // Shared with the worker.
  std::mutex keptNotices_;  // the notices kept in online.db
  mutable std::mutex m_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::function<void()>> results_;
  bool flushWanted_ = true;  // the queue is sent at start
  bool retrying_ = false;    // the last send stopped at an unanswered item
  bool busy_ = false;
  bool stopping_ = false;
  bool finished_ = false;    // the worker is done
  std::thread worker_;
};

}  // namespace cp::online
