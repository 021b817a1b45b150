#pragma once
// The rewarded video of the desktop build: an in-game clip on the game clock.
//
// A load for an ad-unit id completes adLoadDelaySeconds of game time after it was asked
// for (or fails then, with adLoadsFail). A show plays a clip of adVideoSeconds; when it
// has played to the end the showing's payout handler runs once, then its closed handler.
// CloseEarly ends it with the closed handler only. Every callback runs from Pump(now),
// which the engine calls at the start of each frame with the game time, so callbacks
// always run on the main thread and never inside the call that caused them.
//
// Handlers belong to a showing: those registered before Show are taken by that Show, so
// registrations for a later showing never receive an earlier showing's callbacks.
// ClearHandlers drops the registrations and the remaining callbacks of the showing under
// way (its owner is going away).
#include <functional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/settings.h"

namespace cp {

class LocalRewardedAd final : public RewardedAd {
 public:
  struct Options {
    double loadDelaySeconds = 2;
    double videoSeconds = 5;
    bool loadsFail = false;
  };
  LocalRewardedAd() : LocalRewardedAd(Options{}) {}
  explicit LocalRewardedAd(Options options);

  // What happened, for the presentation layer and tests.
  bool loading() const { return loading_; }
  int loadsFailed() const { return loadsFailed_; }
  int showsStarted() const { return showsStarted_; }
  double now() const { return now_; }

  // RewardedAd
  void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_ && !showing_; }
  void SetOnUserEarnedReward(std::function<void(const Reward&)> f) override { nextReward_ = std::move(f); }
  void SetOnAdClosed(std::function<void()> f) override { nextClosed_ = std::move(f); }
  void ClearHandlers() override;
  void Show() override;
  bool isShowing() const override { return showing_; }
  double secondsLeft() const override;
  void CloseEarly() override;
  void Pump(double now) override;

 private:
  Options options_;
  double now_ = 0;
  // Load.
  bool loading_ = false;
  bool loaded_ = false;
  double loadReadyAt_ = 0;
  std::string loadingUnit_;
  std::string loadedUnit_;
  int loadsRequested_ = 0;
  int loadsFailed_ = 0;
  // Handlers for the next showing.
  std::function<void(const Reward&)> nextReward_;
  std::function<void()> nextClosed_;
  // The showing under way (or closed early and waiting for Pump to call its closed handler).
  bool showing_ = false;
  double showEndsAt_ = 0;
  std::function<void(const Reward&)> reward_;
  std::function<void()> closed_;
  bool closePending_ = false;  // closed early; the closed handler runs at the next Pump
  std::function<void()> pendingClosed_;
  bool cleared_ = false;  // ClearHandlers ran while a showing's callbacks were being delivered
  int showsStarted_ = 0;
};

class LocalAds final : public MobileAds {
 public:
  explicit LocalAds(LocalRewardedAd::Options options = {}) : rewarded_(options) {}
  // Reads the local service's fields of the settings file: adLoadDelaySeconds,
  // adVideoSeconds, adLoadsFail (problems are noted in the file, see SettingsFile).
  static LocalRewardedAd::Options OptionsFrom(SettingsFile& file);

  void Initialize(const std::string& appId) override;
  LocalRewardedAd& rewarded() override { return rewarded_; }

  bool initialized() const { return !appIds_.empty(); }
  // The id of the first initialisation ("" before it); later calls are recorded only.
  std::string appId() const { return appIds_.empty() ? std::string() : appIds_.front(); }
  const std::vector<std::string>& initializeCalls() const { return appIds_; }

 private:
  LocalRewardedAd rewarded_;
  std::vector<std::string> appIds_;
};

}  // namespace cp
