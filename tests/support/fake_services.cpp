/*
 * Keeps the test doubles' state in memory and hands answers back through callbacks. Each services
 * call that takes a callback records its arguments or count, settles its status at once from an
 * override or the current sign-in state, and passes the answer to a shared queue that is emptied
 * by pumping, unless immediate delivery is on. The rewarded ad has no queue: handlers registered
 * beforehand move into a showing, which the test then pays out and closes. A scoped object owns
 * one pair of platforms and makes itself the current one until it is destroyed.
 */
#include "support/fake_services.h"

#include <stdexcept>
#include <utility>

namespace cptest {

using cp::ServiceStatus;

// ---- FakeGameServices ----

void FakeGameServices::Deliver(std::function<void()> f) {
  if (deliverImmediately)
    f();
  else
    queue_.push_back(std::move(f));
}

// Swapping into a local vector also keeps the loop valid, since a callback that calls back into
// the services may push onto queue_ while it runs.
void FakeGameServices::Pump() {
  ++pumpCalls;
  std::vector<std::function<void()>> due;
  due.swap(queue_);  // what callbacks queue now waits for the next frame
  for (auto& f : due) f();
}

void FakeGameServices::DeliverAll() {
  // Works in rounds until a round queues nothing new, so a callback that always queues another
  // would keep this from ending. Unlike Pump, it leaves pumpCalls alone.
  while (!queue_.empty()) {
    std::vector<std::function<void()>> due;
    due.swap(queue_);
    for (auto& f : due) f();
  }
}

void FakeGameServices::Initialize(const cp::ServicesConfig& config) {
  initializeCalls.push_back(config);
  // A repeated call is recorded above but leaves the first configuration in force.
  if (initialized_) return;
  initialized_ = true;
  config_ = config;
}

void FakeGameServices::Authenticate(std::function<void(bool)> done) {
  ++authenticateCalls;
  // Like the real platform, the player counts as signed in once the answer is delivered.
  bool ok = authenticateSucceeds;
  // Queued even when done is null, because the sign-in itself happens in here. signedIn is set
  // before done runs, so the handler already sees the new state; a refusal leaves signedIn as it
  // was.
  Deliver([this, done = std::move(done), ok] {
    if (ok) signedIn = true;
    if (done) done(ok);
  });
}

void FakeGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                   std::function<void(bool)> done) {
  reportedScores.push_back({score, leaderboardId});
  // Decided now, not at delivery: a score reported after Authenticate but before the Pump that
  // delivers its answer still fails if the player was signed out.
  bool ok = reportSucceeds.value_or(signedIn);
  if (done) Deliver([done = std::move(done), ok] { done(ok); });
}

void FakeGameServices::ShowLeaderboard(const std::string& leaderboardId) {
  leaderboardShows.push_back(leaderboardId);
  pendingScreen_ = leaderboardId;
}

void FakeGameServices::LoadScores(const std::string& leaderboardId,
                                  std::function<void(ServiceStatus, std::vector<cp::LeaderboardEntry>)> done) {
  loadScoresCalls.push_back(leaderboardId);
  ServiceStatus st = loadScoresStatus.value_or(signedIn ? ServiceStatus::Success : ServiceStatus::NotAuthorized);
  std::vector<cp::LeaderboardEntry> rows;
  if (st == ServiceStatus::Success) rows = scoresToReturn;
  // The lambda is mutable so that the captured rows can be moved out to the handler.
  if (done) Deliver([done = std::move(done), st, rows = std::move(rows)]() mutable { done(st, std::move(rows)); });
}

void FakeGameServices::LoadBoard(int mission, int level, int top, int around,
                                 std::function<void(ServiceStatus, cp::BoardView)> done) {
  boardCalls.push_back({mission, level, top, around});
  cp::BoardView v = board;
  ServiceStatus st;
  if (boardStatus) {
    st = *boardStatus;
  } else {
    st = signedIn ? ServiceStatus::Success : ServiceStatus::NotAuthorized;
    v.signedIn = signedIn;
    // A signed-out player gets a default view, so nothing the test put in board reaches the
    // caller.
    if (!signedIn) v = cp::BoardView{};
  }
  if (done) Deliver([done = std::move(done), st, v = std::move(v)]() mutable { done(st, std::move(v)); });
}

void FakeGameServices::ReportLevelResult(int mission, int level, double time, int hits) {
  levelResults.push_back({mission, level, time, hits});
}

void FakeGameServices::IncrementEvent(const std::string& eventId, int steps) {
  eventCalls.push_back({eventId, steps});
  events[eventId] += steps;
}

std::int64_t FakeGameServices::EventCount(const std::string& eventId) const {
  // Looks up without inserting, so asking about an unknown event gives 0 and adds no entry to
  // events.
  auto it = events.find(eventId);
  return it == events.end() ? 0 : it->second;
}

ServiceStatus FakeGameServices::SavedGameGate() const {
  if (!signedIn || !initialized_ || !config_.savedGamesEnabled) return ServiceStatus::NotAuthorized;
  return ServiceStatus::Success;
}

void FakeGameServices::OpenSavedGame(const std::string& name, cp::DataSource source, cp::ConflictStrategy strategy,
                                     std::function<void(ServiceStatus, cp::SavedGameMetadata)> done) {
  savedGameOpens.push_back({name, source, strategy});
  ServiceStatus st = openStatus.value_or(SavedGameGate());
  cp::SavedGameMetadata meta;
  meta.name = name;
  if (st == ServiceStatus::Success) {
    // Indexing creates the entry when the name is new, so a later read of it succeeds with empty
    // data.
    meta.description = savedGames[name].description;
    meta.isOpen = true;
  }
  if (done) Deliver([done = std::move(done), st, meta] { done(st, meta); });
}

void FakeGameServices::ReadSavedGame(const cp::SavedGameMetadata& meta,
                                     std::function<void(ServiceStatus, std::vector<std::uint8_t>)> done) {
  savedGameReads.push_back(meta.name);
  ServiceStatus st = readStatus.value_or(SavedGameGate());
  // Applies even when readStatus forces Success. Openness is taken from the metadata the caller
  // passes in; savedGames holds no such flag.
  if (st == ServiceStatus::Success && !meta.isOpen) st = ServiceStatus::InternalError;
  std::vector<std::uint8_t> data;
  if (st == ServiceStatus::Success) {
    auto it = savedGames.find(meta.name);
    if (it != savedGames.end()) data = it->second.data;
  }
  if (done) Deliver([done = std::move(done), st, data = std::move(data)]() mutable { done(st, std::move(data)); });
}

void FakeGameServices::CommitSavedGame(const cp::SavedGameMetadata& meta, const cp::SavedGameUpdate& update,
                                       const std::vector<std::uint8_t>& data,
                                       std::function<void(ServiceStatus, cp::SavedGameMetadata)> done) {
  savedGameCommits.push_back({meta, update, data});
  ServiceStatus st = commitStatus.value_or(SavedGameGate());
  if (st == ServiceStatus::Success && !meta.isOpen) st = ServiceStatus::InternalError;
  cp::SavedGameMetadata out = meta;
  if (st == ServiceStatus::Success) {
    // Replaces both data and description as a whole; a failed commit leaves the stored game
    // untouched and returns the metadata as given.
    savedGames[meta.name] = {data, update.description};
    out.description = update.description;
    out.isOpen = false;  // a commit closes the saved game
  }
  if (done) Deliver([done = std::move(done), st, out] { done(st, out); });
}

// ---- FakeRewardedAd ----

void FakeRewardedAd::LoadAd(const cp::AdRequest&, const std::string& adUnitId) { loads.push_back({adUnitId}); }

// Drops the handlers of the showing under way as well as those for the next one. The showing
// itself goes on and still needs a Close.
void FakeRewardedAd::ClearHandlers() {
  ++clearHandlersCalls;
  nextReward_ = nullptr;
  nextClosed_ = nullptr;
  current_.reward = nullptr;
  current_.closed = nullptr;
}

void FakeRewardedAd::Show() {
  ++showCalls;
  if (!loaded || showing_) {
    ++showsWhileUnloaded;
    return;
  }
  ++showsPlayed;
  loaded = false;
  showing_ = true;
  // The handlers move into this showing, so any registered while it plays belong to the next. The
  // two members are then nulled explicitly because a moved-from std::function has an unspecified
  // value.
  current_ = Showing{std::move(nextReward_), std::move(nextClosed_), false};
  nextReward_ = nullptr;
  nextClosed_ = nullptr;
}

void FakeRewardedAd::PayOut(const cp::Reward& reward) {
  if (!showing_ || current_.paid) return;
  // Marked before the handler runs, so a PayOut made from inside it does nothing.
  current_.paid = true;
  if (auto f = current_.reward) f(reward);  // a copy: the handler may clear or replace handlers
}

void FakeRewardedAd::Close() {
  if (!showing_) return;
  showing_ = false;
  auto f = std::move(current_.closed);
  // State is reset before the handler is called, so the handler may start another Show; resetting
  // afterwards would wipe out that new showing.
  current_ = Showing{};
  if (f) f();
}

void FakeRewardedAd::CloseEarly() {
  ++closeEarlyCalls;
  Close();
}

// ---- ScopedPlatform ----

namespace {
// Returns a reference to the static pointer so that the constructor and destructor can assign
// through it.
ScopedPlatform*& CurrentPlatform() {
  static ScopedPlatform* current = nullptr;
  return current;
}
}  // namespace

ScopedPlatform::ScopedPlatform() : ScopedPlatform(std::make_unique<FakeGameServices>(), std::make_unique<FakeAds>()) {}

ScopedPlatform::ScopedPlatform(std::unique_ptr<cp::GameServices> services, std::unique_ptr<cp::MobileAds> ads)
    : services_(std::move(services)), ads_(std::move(ads)), outer_(CurrentPlatform()) {
  // The cast gives null for a null pointer or another implementation, which services() and ads()
  // turn into an exception.
  fakeServices_ = dynamic_cast<FakeGameServices*>(services_.get());
  fakeAds_ = dynamic_cast<FakeAds*>(ads_.get());
  CurrentPlatform() = this;
}

// Scopes must end in reverse order of creation: with B made inside A, ending B makes A current
// again, and ending A restores whatever preceded it.
ScopedPlatform::~ScopedPlatform() { CurrentPlatform() = outer_; }

ScopedPlatform* ScopedPlatform::Current() { return CurrentPlatform(); }

FakeGameServices& ScopedPlatform::services() const {
  if (!fakeServices_) throw std::logic_error("ScopedPlatform: the installed game services are not the fake");
  return *fakeServices_;
}

FakeAds& ScopedPlatform::ads() const {
  if (!fakeAds_) throw std::logic_error("ScopedPlatform: the installed ad platform is not the fake");
  return *fakeAds_;
}

}  // namespace cptest
