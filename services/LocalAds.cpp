#include "services/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cp {

namespace {
// Game time is a sum of frame lengths; a due time reached up to this much early counts.
constexpr double kSlack = 1e-9;

double NonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }
}  // namespace

LocalRewardedAd::LocalRewardedAd(Options options) : options_(options) {
  options_.loadDelaySeconds = NonNegative(options_.loadDelaySeconds);
  options_.videoSeconds = NonNegative(options_.videoSeconds);
}

void LocalRewardedAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
  ++loadsRequested_;
  if (loaded_ && loadedUnit_ == adUnitId) return;  // a video for this unit is ready already
  if (loading_ && loadingUnit_ == adUnitId) return;  // and one is on its way
  loaded_ = false;
  loadedUnit_.clear();
  loading_ = true;
  loadingUnit_ = adUnitId;
  loadReadyAt_ = now_ + options_.loadDelaySeconds;
}

void LocalRewardedAd::ClearHandlers() {
  nextReward_ = nullptr;
  nextClosed_ = nullptr;
  reward_ = nullptr;
  closed_ = nullptr;
  pendingClosed_ = nullptr;
  cleared_ = true;
}

void LocalRewardedAd::Show() {
  if (!IsLoaded()) return;  // nothing to play
  loaded_ = false;          // a video plays once
  loadedUnit_.clear();
  showing_ = true;
  ++showsStarted_;
  showEndsAt_ = now_ + options_.videoSeconds;
  reward_ = std::move(nextReward_);
  closed_ = std::move(nextClosed_);
  nextReward_ = nullptr;
  nextClosed_ = nullptr;
}

double LocalRewardedAd::secondsLeft() const { return showing_ ? std::max(0.0, showEndsAt_ - now_) : 0.0; }

void LocalRewardedAd::CloseEarly() {
  if (!showing_) return;
  showing_ = false;
  reward_ = nullptr;  // not earned
  // A later showing may be registered before the next Pump; this closed handler stays
  // with this showing.
  pendingClosed_ = std::move(closed_);
  closed_ = nullptr;
}

void LocalRewardedAd::Pump(double now) {
  now_ = now;

  if (pendingClosed_) {
    auto closed = std::move(pendingClosed_);
    pendingClosed_ = nullptr;
    closed();
  }

  if (showing_ && now_ + kSlack >= showEndsAt_) {
    showing_ = false;
    auto reward = std::move(reward_);
    auto closed = std::move(closed_);
    reward_ = nullptr;
    closed_ = nullptr;
    cleared_ = false;
    if (reward) reward(Reward{});
    // The payout handler may have dropped the handlers (its scene is going away).
    if (closed && !cleared_) closed();
  }

  if (loading_ && now_ + kSlack >= loadReadyAt_) {
    loading_ = false;
    if (options_.loadsFail || loadingUnit_.empty()) {
      ++loadsFailed_;
    } else {
      loaded_ = true;
      loadedUnit_ = loadingUnit_;
    }
    loadingUnit_.clear();
  }
}

LocalRewardedAd::Options LocalAds::OptionsFrom(SettingsFile& file) {
  LocalRewardedAd::Options o;
  o.loadsFail = file.Flag("adLoadsFail");
  o.loadDelaySeconds = file.Seconds("adLoadDelaySeconds", 60, true);
  o.videoSeconds = file.Seconds("adVideoSeconds", 120, false);
  return o;
}

void LocalAds::Initialize(const std::string& appId) { appIds_.push_back(appId); }

}  // namespace cp
