// The test doubles behave like the platforms they stand in for, so tests written
// against them hold for the real ones.
#include <gtest/gtest.h>

#include "support/fake_services.h"
#include "support/test_engine.h"

namespace {

TEST(FakeGameServices, CallbacksWaitForTheNextFrameUnlessImmediate) {
  cptest::ScopedPlatform platform;
  cptest::TestEngine te;
  auto& s = platform.services();
  bool answered = false;
  s.Authenticate([&](bool ok) { answered = ok; });
  EXPECT_FALSE(answered);
  EXPECT_FALSE(s.IsAuthenticated());  // signed in once the answer arrives
  EXPECT_EQ(s.pendingCallbacks(), 1u);
  // The frame delivers the queued answer and sign-in flips with it. The callback writes to a
  // local, so that local must still be alive here.
  te.Step();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(s.IsAuthenticated());
  EXPECT_EQ(s.authenticateCalls, 1);

  s.deliverImmediately = true;
  int reports = 0;
  // A yes adds 1 and a no adds 100, so a sum of 1 means one successful answer: two would give 2, a
  // refusal 100.
  s.ReportScore(7, "lb", [&](bool ok) { reports += ok ? 1 : 100; });
  EXPECT_EQ(reports, 1);
  ASSERT_EQ(s.reportedScores.size(), 1u);
  EXPECT_EQ(s.reportedScores[0].score, 7);
  EXPECT_EQ(s.reportedScores[0].leaderboardId, "lb");
}

TEST(FakeGameServices, SavedGamesNeedSignInAndEnabledConfig) {
  cptest::ScopedPlatform platform;
  auto& s = platform.services();
  s.deliverImmediately = true;
  cp::ServiceStatus st{};
  auto open = [&] {
    s.OpenSavedGame("x", cp::DataSource::ReadCacheOrNetwork, cp::ConflictStrategy::UseLongestPlaytime,
                    [&](cp::ServiceStatus r, cp::SavedGameMetadata) { st = r; });
  };
  open();
  EXPECT_EQ(st, cp::ServiceStatus::NotAuthorized);
  s.Initialize({.savedGamesEnabled = true});
  open();
  EXPECT_EQ(st, cp::ServiceStatus::NotAuthorized);  // still signed out
  // Set directly instead of through Authenticate, so sign-in is the one thing that changes since
  // the last open.
  s.signedIn = true;
  open();
  EXPECT_EQ(st, cp::ServiceStatus::Success);
  s.openStatus = cp::ServiceStatus::Timeout;
  open();
  EXPECT_EQ(st, cp::ServiceStatus::Timeout);
  // Refused opens are recorded too: two refusals, one success and one timeout make four.
  EXPECT_EQ(s.savedGameOpens.size(), 4u);
}

TEST(FakeRewardedAd, ShowingPaysItsOwnHandlersOnce) {
  cptest::ScopedPlatform platform;
  auto& ad = platform.ads().rewarded();
  int first = 0, second = 0, closed = 0;
  ad.SetOnUserEarnedReward([&](const cp::Reward&) { ++first; });
  ad.SetOnAdClosed([&] { ++closed; });
  ad.Show();  // nothing loaded: nothing plays
  EXPECT_FALSE(ad.isShowing());
  EXPECT_EQ(ad.showsWhileUnloaded, 1);

  // The Show with nothing loaded left the handlers registered, so this showing pays the ones set
  // above.
  ad.loaded = true;
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded());
  ad.PayOut();
  ad.PayOut();
  ad.Close();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(closed, 1);

  ad.loaded = true;
  ad.SetOnUserEarnedReward([&](const cp::Reward&) { ++second; });
  ad.Show();
  ad.ClearHandlers();
  ad.WatchToEnd();
  // The second showing had its handlers cleared midway, and the first showing's close handler does
  // not run for it, so all three counts stand still.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(closed, 1);
}

TEST(ScopedPlatform, EnginesUseItOnlyWhileItLives) {
  {
    // Declared before the engine, so it is destroyed after it.
    cptest::ScopedPlatform platform;
    cptest::TestEngine te;
    EXPECT_EQ(te->services(), &platform.services());
    EXPECT_EQ(te->ads(), &platform.ads());
  }
  cptest::TestEngine after;
  EXPECT_EQ(after->services(), nullptr);
  EXPECT_EQ(after->ads(), nullptr);
}

}  // namespace
