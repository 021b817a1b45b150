#pragma once
// Test doubles for the game-services and ad platforms. They record every call and let
// the test decide what the platform answers and when.
//
//   cptest::ScopedPlatform platform;           // fakes installed for this case only
//   platform.services().signedIn = false;      // a signed-out player
//   ... run frames ...
//   EXPECT_EQ(platform.services().reportedScores.size(), 1u);
//   platform.ads().rewarded().loaded = true;   // a video is ready
//   ... press the button ...
//   platform.ads().rewarded().PayOut();        // the player watched it to the end
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/services.h"

namespace cptest {

// Game services. Results are queued and delivered by Pump() (which the engine calls at
// the start of every frame), like the real platform; set `deliverImmediately` to have
// them run inside the call instead. Pump delivers only what was queued before it began.
//
// Without an override, statuses follow the platform's rules: saved-game calls answer
// NotAuthorized while signed out, or before an initialisation with saved games enabled;
// score reports fail while signed out. The `*Status` / `*Succeeds` overrides force an answer.
class FakeGameServices : public cp::GameServices {
 public:
  // --- what the test sets ---
  bool deliverImmediately = false;
  bool signedIn = false;           // current sign-in state
  bool authenticateSucceeds = true;  // what the next Authenticate answers; success sets signedIn
                                     // when the answer is delivered (Pump), as on the platform
  std::string name = "Oyuncu";
  std::optional<bool> reportSucceeds;  // override of ReportScore's answer
  std::optional<cp::ServiceStatus> loadScoresStatus;
  std::vector<cp::LeaderboardEntry> scoresToReturn;  // LoadScores answer (any board)
  // LoadBoard's answer (any board); `board.signedIn` is set from `signedIn` unless
  // `boardStatus` forces an answer, which then delivers `board` as it stands.
  std::optional<cp::ServiceStatus> boardStatus;
  cp::BoardView board;
  std::optional<cp::ServiceStatus> openStatus;
  std::optional<cp::ServiceStatus> readStatus;
  std::optional<cp::ServiceStatus> commitStatus;
  struct StoredGame {
    std::vector<std::uint8_t> data;
    std::string description;
  };
  std::map<std::string, StoredGame> savedGames;  // the "cloud"; OpenSavedGame of a missing name creates it empty

  // --- what the fake records ---
  std::vector<cp::ServicesConfig> initializeCalls;  // every call; only the first takes effect
  int activateCalls = 0;
  int authenticateCalls = 0;
  struct ScoreReport {
    std::int64_t score;
    std::string leaderboardId;
  };
  std::vector<ScoreReport> reportedScores;
  std::vector<std::string> leaderboardShows;  // every ShowLeaderboard id
  std::vector<std::string> loadScoresCalls;
  struct BoardQuery {
    int mission, level, top, around;
  };
  std::vector<BoardQuery> boardCalls;
  struct LevelResult {
    int mission, level;
    double time;
    int hits;
  };
  std::vector<LevelResult> levelResults;  // every ReportLevelResult, signed in or not
  struct EventStep {
    std::string eventId;
    int steps;
  };
  std::vector<EventStep> eventCalls;
  std::map<std::string, std::int64_t> events;  // totals
  struct Open {
    std::string name;
    cp::DataSource source;
    cp::ConflictStrategy strategy;
  };
  std::vector<Open> savedGameOpens;
  std::vector<std::string> savedGameReads;  // names
  struct Commit {
    cp::SavedGameMetadata meta;
    cp::SavedGameUpdate update;
    std::vector<std::uint8_t> data;
  };
  std::vector<Commit> savedGameCommits;
  int pumpCalls = 0;
  std::vector<cp::LevelWin> levelWins;           // every ReportLevelWin
  std::vector<cp::ServiceNotice> noticeList;     // what notices() answers; Dismiss clears it
  int dismissCalls = 0;

  // Callbacks waiting for the next Pump.
  std::size_t pendingCallbacks() const { return queue_.size(); }
  // Runs every waiting callback now (also those queued while running them).
  void DeliverAll();

  // cp::GameServices
  void Initialize(const cp::ServicesConfig& config) override;
  cp::ServicesConfig config() const override { return config_; }
  bool initialized() const override { return initialized_; }
  void Activate() override { ++activateCalls; }
  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return signedIn; }
  std::string playerName() const override { return signedIn ? name : std::string(); }
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  std::string pendingLeaderboardScreen() const override { return pendingScreen_; }
  void DismissLeaderboardScreen() override { pendingScreen_.clear(); }
  void LoadScores(const std::string& leaderboardId,
                  std::function<void(cp::ServiceStatus, std::vector<cp::LeaderboardEntry>)> done) override;
  void LoadBoard(int mission, int level, int top, int around,
                 std::function<void(cp::ServiceStatus, cp::BoardView)> done) override;
  void ReportLevelResult(int mission, int level, double time, int hits) override;
  void IncrementEvent(const std::string& eventId, int steps) override;
  std::int64_t EventCount(const std::string& eventId) const override;
  void OpenSavedGame(const std::string& name, cp::DataSource source, cp::ConflictStrategy strategy,
                     std::function<void(cp::ServiceStatus, cp::SavedGameMetadata)> done) override;
  void ReadSavedGame(const cp::SavedGameMetadata& meta,
                     std::function<void(cp::ServiceStatus, std::vector<std::uint8_t>)> done) override;
  void CommitSavedGame(const cp::SavedGameMetadata& meta, const cp::SavedGameUpdate& update,
                       const std::vector<std::uint8_t>& data,
                       std::function<void(cp::ServiceStatus, cp::SavedGameMetadata)> done) override;
  void Pump() override;
  void ReportLevelWin(const cp::LevelWin& win) override { levelWins.push_back(win); }
  std::vector<cp::ServiceNotice> notices() const override { return noticeList; }
  void DismissNotices() override {
    ++dismissCalls;
    noticeList.clear();
  }

 private:
  void Deliver(std::function<void()> f);
  cp::ServiceStatus SavedGameGate() const;
  cp::ServicesConfig config_;
  bool initialized_ = false;
  std::string pendingScreen_;
  std::vector<std::function<void()>> queue_;
};

// The shared rewarded-video object. Nothing happens on its own: the test sets `loaded`,
// and after a Show triggers the showing's callbacks by hand with PayOut() / Close().
class FakeRewardedAd : public cp::RewardedAd {
 public:
  // --- what the test sets ---
  bool loaded = false;  // IsLoaded(); Show clears it, like a real video that is used up
  double clipSeconds = 5;  // secondsLeft() right after Show

  // --- what the fake records ---
  struct Load {
    std::string adUnitId;
  };
  std::vector<Load> loads;
  int showCalls = 0;      // every Show call
  int showsPlayed = 0;    // Show calls made while loaded
  int showsWhileUnloaded = 0;
  int clearHandlersCalls = 0;
  int closeEarlyCalls = 0;
  int pumpCalls = 0;
  double lastPumpTime = -1;

  // Handlers registered for the next showing (null when none).
  const std::function<void(const cp::Reward&)>& nextRewardHandler() const { return nextReward_; }
  const std::function<void()>& nextClosedHandler() const { return nextClosed_; }

  // The showing under way: pays out (runs its payout handler once; later calls for the
  // same showing do nothing, as on the real platform) ...
  void PayOut(const cp::Reward& reward = {});
  // ... and closes it (runs its closed handler; the showing is over).
  void Close();
  // Both, in the platform's order: the player watched to the end.
  void WatchToEnd(const cp::Reward& reward = {}) {
    PayOut(reward);
    Close();
  }
  bool showingHasRewardHandler() const { return static_cast<bool>(current_.reward); }
  bool showingHasClosedHandler() const { return static_cast<bool>(current_.closed); }

  // cp::RewardedAd
  void LoadAd(const cp::AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded && !showing_; }
  void SetOnUserEarnedReward(std::function<void(const cp::Reward&)> f) override { nextReward_ = std::move(f); }
  void SetOnAdClosed(std::function<void()> f) override { nextClosed_ = std::move(f); }
  void ClearHandlers() override;
  void Show() override;
  bool isShowing() const override { return showing_; }
  double secondsLeft() const override { return showing_ ? clipSeconds : 0; }
  void CloseEarly() override;
  void Pump(double now) override {
    ++pumpCalls;
    lastPumpTime = now;
  }

 private:
  struct Showing {
    std::function<void(const cp::Reward&)> reward;
    std::function<void()> closed;
    bool paid = false;
  };
  std::function<void(const cp::Reward&)> nextReward_;
  std::function<void()> nextClosed_;
  Showing current_;
  bool showing_ = false;
};

class FakeAds : public cp::MobileAds {
 public:
  std::vector<std::string> initializeCalls;  // app ids
  void Initialize(const std::string& appId) override { initializeCalls.push_back(appId); }
  FakeRewardedAd& rewarded() override { return rewarded_; }

 private:
  FakeRewardedAd rewarded_;
};

// The platforms of one test case. Every TestEngine made while it lives uses them (as all
// the engines of a run would share the one platform of the process); engines made after
// it ended have none, so no case sees another's. By default both are fakes; either can be
// a real one instead.
class ScopedPlatform {
 public:
  ScopedPlatform();
  // These platforms (null: none of that kind).
  ScopedPlatform(std::unique_ptr<cp::GameServices> services, std::unique_ptr<cp::MobileAds> ads);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

  // The fakes; throws std::logic_error when a real platform was given.
  FakeGameServices& services() const;
  FakeAds& ads() const;
  // Whatever was given (null when none).
  cp::GameServices* gameServices() const { return services_.get(); }
  cp::MobileAds* mobileAds() const { return ads_.get(); }

  // The innermost one alive, nullptr when none.
  static ScopedPlatform* Current();

 private:
  std::unique_ptr<cp::GameServices> services_;
  std::unique_ptr<cp::MobileAds> ads_;
  FakeGameServices* fakeServices_ = nullptr;
  FakeAds* fakeAds_ = nullptr;
  ScopedPlatform* outer_ = nullptr;
};

}  // namespace cptest
