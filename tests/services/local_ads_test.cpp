// The local rewarded video on the engine's clock: loads complete after the delay (or
// fail), a showing pays its own handlers at most once and only when played to the end,
// and a used video is gone until the next load completes.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "services/LocalAds.h"
#include "support/fake_services.h"
#include "support/test_engine.h"

namespace {

using cp::LocalAds;
using cp::LocalRewardedAd;

// A fresh engine (60 frames a second) that pumps a LocalAds built from these settings.
struct AdWorld {
  explicit AdWorld(double loadDelay = 2, double video = 5, bool fail = false)
      : platform(nullptr, MakeAds(loadDelay, video, fail)), ad(platform.mobileAds()->rewarded()) {}
  static std::unique_ptr<LocalAds> MakeAds(double loadDelay, double video, bool fail) {
    LocalRewardedAd::Options o;
    o.loadDelaySeconds = loadDelay;
    o.videoSeconds = video;
    o.loadsFail = fail;
    return std::make_unique<LocalAds>(o);
  }
  LocalRewardedAd& local() { return static_cast<LocalRewardedAd&>(ad); }
  // Runs frames until a video is loaded; returns the game time that took.
  double LoadAndWait(const std::string& unit = "odullu") {
    double t0 = te->time();
    ad.LoadAd({}, unit);
    for (int i = 0; i < 60 * 60 && !ad.IsLoaded(); ++i) te.Step();
    return te->time() - t0;
  }
  // Registers recording handlers for the next showing.
  void Register(std::vector<std::string>& log, const std::string& tag) {
    ad.SetOnUserEarnedReward([&log, tag](const cp::Reward& r) { log.push_back(tag + ":" + r.type); });
    ad.SetOnAdClosed([&log, tag] { log.push_back(tag + ":closed"); });
  }

  cptest::ScopedPlatform platform;
  cptest::TestEngine te;
  cp::RewardedAd& ad;
};

TEST(LocalAds, InitializeRecordsTheAppId) {
  LocalAds ads;
  EXPECT_FALSE(ads.initialized());
  ads.Initialize("app-1");
  ads.Initialize("app-2");
  EXPECT_EQ(ads.appId(), "app-1");
  EXPECT_EQ(ads.initializeCalls().size(), 2u);
  EXPECT_EQ(&ads.rewarded(), &ads.rewarded());  // one shared object
}

TEST(LocalAds, AVideoIsLoadedAfterTheDelayOnTheGameClock) {
  struct Case {
    double delay;
    double frame;
    int frames;  // the first frame whose game time has reached the due time; never the same frame
  } cases[] = {{2, 1.0 / 60, 120}, {0.5, 0.1, 5}, {0.25, 0.1, 3}, {0, 1.0 / 60, 1}};
  for (const auto& c : cases) {
    cptest::ScopedPlatform platform(nullptr, AdWorld::MakeAds(c.delay, 5, false));
    cptest::TestEngine te(c.frame);
    auto& ad = platform.mobileAds()->rewarded();
    te.Step();
    ad.LoadAd({}, "odullu");
    EXPECT_FALSE(ad.IsLoaded());  // never within the call
    int frames = 0;
    while (frames < 1000 && !ad.IsLoaded()) {
      te.Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.delay;
  }
}

TEST(LocalAds, FailingLoadsNeverOfferAVideo) {
  AdWorld w(2, 5, true);
  std::vector<std::string> log;
  w.ad.LoadAd({}, "odullu");
  EXPECT_TRUE(w.local().loading());
  w.te.Run(10);
  EXPECT_FALSE(w.ad.IsLoaded());
  EXPECT_FALSE(w.local().loading());
  EXPECT_EQ(w.local().loadsFailed(), 1);
  w.Register(log, "a");
  w.ad.Show();  // nothing to play
  EXPECT_FALSE(w.ad.isShowing());
  w.te.Run(10);
  EXPECT_TRUE(log.empty());
}

TEST(LocalAds, ALoadForNoAdUnitFails) {
  AdWorld w;
  w.ad.LoadAd({}, "");
  w.te.Run(5);
  EXPECT_FALSE(w.ad.IsLoaded());
  EXPECT_EQ(w.local().loadsFailed(), 1);
}

TEST(LocalAds, AShowingPlaysToTheEndThenPaysOnceAndCloses) {
  AdWorld w(2, 5);
  w.LoadAndWait();
  std::vector<std::string> log;
  w.Register(log, "a");
  double shownAt = w.te->time();
  w.ad.Show();
  EXPECT_TRUE(w.ad.isShowing());
  EXPECT_FALSE(w.ad.IsLoaded());
  EXPECT_DOUBLE_EQ(w.ad.secondsLeft(), 5);
  EXPECT_TRUE(log.empty());  // nothing inside Show
  w.te.Run(2);
  EXPECT_NEAR(w.ad.secondsLeft(), 3, 1e-6);  // counts down on the game clock
  EXPECT_TRUE(log.empty());
  double endedAt = -1;
  while (endedAt < 0 && w.te->time() < shownAt + 10) {
    w.te.Step();
    if (!log.empty()) endedAt = w.te->time();
  }
  EXPECT_NEAR(endedAt - shownAt, 5, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(w.ad.isShowing());
  EXPECT_EQ(w.ad.secondsLeft(), 0);
  w.te.Run(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a:trophy", "a:closed"}));
}

TEST(LocalAds, ClosingEarlyGivesNoPayout) {
  AdWorld w;
  w.LoadAndWait();
  std::vector<std::string> log;
  w.Register(log, "a");
  w.ad.Show();
  w.te.Run(2);
  w.ad.CloseEarly();
  EXPECT_FALSE(w.ad.isShowing());
  EXPECT_TRUE(log.empty());  // the closed callback comes from the next frame's pump
  w.te.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:closed"}));
  w.te.Run(10);  // past where the clip would have ended
  EXPECT_EQ(log, (std::vector<std::string>{"a:closed"}));
  w.ad.CloseEarly();  // nothing showing: nothing happens
  w.te.Step();
  EXPECT_EQ(log.size(), 1u);
}

TEST(LocalAds, HandlersOfAnEarlierShowingNeverRunAgain) {
  // Each case runs two showings and lists what the first showing's handlers ("a") and
  // the second's ("b") receive.
  struct Case {
    const char* what;
    bool registerSecond;  // the second showing gets handlers of its own
    bool closeFirstEarlyThenRegisterBeforePump;
    std::vector<std::string> expected;
  } cases[] = {
      {"two full showings", true, false, {"a:trophy", "a:closed", "b:trophy", "b:closed"}},
      {"second showing without handlers", false, false, {"a:trophy", "a:closed"}},
      {"early close, next showing registered before the close is delivered", true, true,
       {"a:closed", "b:trophy", "b:closed"}},
  };
  for (const auto& c : cases) {
    AdWorld w;
    std::vector<std::string> log;
    w.LoadAndWait();
    w.Register(log, "a");
    w.ad.Show();
    if (c.closeFirstEarlyThenRegisterBeforePump) {
      w.ad.LoadAd({}, "odullu");  // ready in 2 s; register for the next showing at once
      w.ad.CloseEarly();
      if (c.registerSecond) w.Register(log, "b");
      w.LoadAndWait();
    } else {
      w.te.Run(6);
      if (c.registerSecond) w.Register(log, "b");
      w.LoadAndWait();
    }
    ASSERT_TRUE(w.ad.IsLoaded()) << c.what;
    w.ad.Show();
    w.te.Run(6);
    EXPECT_EQ(log, c.expected) << c.what;
    EXPECT_EQ(w.local().showsStarted(), 2) << c.what;
  }
}

TEST(LocalAds, ClearedHandlersReceiveNothing) {
  struct Case {
    const char* what;
    int clearAt;  // 0: before Show, 1: mid-video, 2: after an early close, before its delivery,
                  // 3: in the payout handler
    std::vector<std::string> expected;
  } cases[] = {
      {"cleared before the show", 0, {}},
      {"cleared mid-video (scene torn down)", 1, {}},
      {"cleared after an early close", 2, {}},
      {"cleared by the payout handler", 3, {"a:trophy"}},
  };
  for (const auto& c : cases) {
    AdWorld w;
    std::vector<std::string> log;
    w.LoadAndWait();
    w.Register(log, "a");
    if (c.clearAt == 3)
      w.ad.SetOnUserEarnedReward([&](const cp::Reward& r) {
        log.push_back("a:" + r.type);
        w.ad.ClearHandlers();
      });
    if (c.clearAt == 0) w.ad.ClearHandlers();
    w.ad.Show();
    w.te.Run(1);
    if (c.clearAt == 1) w.ad.ClearHandlers();
    if (c.clearAt == 2) {
      w.ad.CloseEarly();
      w.ad.ClearHandlers();
    }
    w.te.Run(10);
    EXPECT_EQ(log, c.expected) << c.what;
    EXPECT_FALSE(w.ad.isShowing()) << c.what;
  }
}

TEST(LocalAds, AShownVideoIsGoneUntilTheNextLoadCompletes) {
  AdWorld w(2, 5);
  w.LoadAndWait();
  w.ad.LoadAd({}, "odullu");  // ready already: no second load, no delay
  EXPECT_TRUE(w.ad.IsLoaded());
  w.ad.Show();
  EXPECT_FALSE(w.ad.IsLoaded());
  w.ad.Show();  // a second Show while one plays changes nothing
  EXPECT_EQ(w.local().showsStarted(), 1);
  w.te.Run(20);
  EXPECT_FALSE(w.ad.IsLoaded());  // used up; nothing reloads by itself
  double waited = w.LoadAndWait();
  EXPECT_TRUE(w.ad.IsLoaded());
  EXPECT_NEAR(waited, 2, 1.0 / 60 + 1e-6);
}

TEST(LocalAds, ALoadDuringAShowingIsOfferedOnlyAfterTheShowing) {
  AdWorld w(1, 5);
  w.LoadAndWait();
  w.ad.Show();
  w.ad.LoadAd({}, "odullu");
  w.te.Run(2);  // the load has completed, the clip still plays
  EXPECT_TRUE(w.ad.isShowing());
  EXPECT_FALSE(w.ad.IsLoaded());
  w.te.Run(4);
  EXPECT_FALSE(w.ad.isShowing());
  EXPECT_TRUE(w.ad.IsLoaded());
}

TEST(LocalAds, SettingsThatMakeNoSenseMeanNoWait) {
  for (double bad : {-3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    AdWorld w(bad, bad);
    w.ad.LoadAd({}, "odullu");
    w.te.Step();
    EXPECT_TRUE(w.ad.IsLoaded()) << bad;
    std::vector<std::string> log;
    w.Register(log, "a");
    w.ad.Show();
    w.te.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a:trophy", "a:closed"})) << bad;
  }
}

}  // namespace
