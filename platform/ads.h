#pragma once
// Rewarded video. One shared rewarded-video object for the whole run. A load for an
// ad-unit id makes a video available after a short delay on the game clock (or fails,
// when the settings say so); a show plays an in-game clip with a countdown and, when it
// completes, pays out once; closing (early or at the end) calls the closed callback.
// Callbacks of a showing go to the handlers registered for that showing only.
#include <functional>
#include <memory>
#include <string>

namespace cp {

struct AdRequest {};

struct Reward {
  std::string type = "trophy";
  double amount = 1;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Handlers for the next showing only.
  virtual void SetOnUserEarnedReward(std::function<void(const Reward&)> f) = 0;
  virtual void SetOnAdClosed(std::function<void()> f) = 0;
  // Drops every registered handler, those waiting for the next showing and those of the
  // showing under way: its remaining callbacks are not delivered. For an owner that goes
  // away (a scene torn down while its video plays).
  virtual void ClearHandlers() = 0;
  virtual void Show() = 0;
  virtual bool isShowing() const = 0;
  // Seconds left of the showing clip (0 when none shows).
  virtual double secondsLeft() const = 0;
  // Closes the showing clip early (the player's close button).
  virtual void CloseEarly() = 0;
  // Advances the clip and delivers callbacks; the engine calls it once per frame.
  virtual void Pump(double now) = 0;
};

// One per run, reached through Engine::ads().
class MobileAds {
 public:
  virtual ~MobileAds() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual RewardedAd& rewarded() = 0;  // the shared rewarded-video object
};

}  // namespace cp
