// The game's side of the server: submissions and saves queued while the server cannot be
// reached stay on disk across a restart of the game and go out, once each, when it can.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "online/OnlineClient.h"
#include "server_fixture.h"

namespace cptest {
namespace {

// The mission and level are fixed at 1 and 1, so `drive` has to be one recorded there. Stars, time
// and trophies are copied from `truth`, which lets a test forge a claim by changing the outcome
// before passing it in.
cp::online::ScoreClaim Claim(const std::string& drive, const cps::ReplayOutcome& truth, const std::string& catalogue) {
  cp::online::ScoreClaim c;
  c.mission = 1;
  c.level = 1;
  c.stars = truth.stars;
  c.time = truth.time;
  c.trophies = truth.reward;
  c.drive = drive;
  c.gameVersion = CP_VERSION;
  c.catalogue = catalogue;
  return c;
}

TEST(OnlineClient, WhatIsQueuedOfflineSurvivesARestartAndGoesOutOnceWhenTheServerIsBack) {
  ScratchDir data;
  TestServer server(TestConfig());
  const std::string drive = Drive("g1b1");
  const cps::ReplayOutcome truth = Truth(1, 1, drive);
  ASSERT_TRUE(truth.parked);
  {
    // This block ends the first client before the second opens the same folder, so the queue the
    // second finds was read from disk.
    cp::online::OnlineClient offline({Nowhere(), data.str(), ""});
    std::string why;
    EXPECT_FALSE(offline.SignIn(why));
    EXPECT_FALSE(why.empty());
    offline.QueueScore(Claim(drive, truth, server.catalogue()));
    offline.QueueSave("253:1_1_3_10.28:1_2_0_0:1_3_0_500", {{"kupa", "253"}}, 42.0);
    const cp::online::FlushResult f = offline.Flush(10);
    EXPECT_TRUE(f.offline);
    EXPECT_EQ(f.accepted, 0);
    // One score and one save make two; a flush that cannot reach the server removes neither.
    EXPECT_EQ(offline.pending(), 2u);
  }
  struct stat st {};
  ASSERT_EQ(::stat((data / "online.db").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: 0600 is read and
  // write for the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holding the account's secret is the player's alone";

  // The game starts again, this time with the server there.
  cp::online::OnlineClient online({"http://127.0.0.1:" + std::to_string(server.port()), data.str(), ""});
  EXPECT_EQ(online.pending(), 2u);
  const cp::online::FlushResult f = online.Flush(10);
  EXPECT_FALSE(f.offline) << f.why;
  EXPECT_EQ(f.accepted, 2);
  EXPECT_EQ(online.pending(), 0u);
  EXPECT_EQ(online.Flush(10).accepted, 0);
  std::string why;
  auto board = online.Board(1, 1, why);
  ASSERT_TRUE(board) << why;
  EXPECT_EQ((*board)["entries"], 1);
  EXPECT_NEAR((*board)["me"]["time"].get<double>(), truth.time, 1e-6);
  auto saves = online.Saves(why);
  ASSERT_TRUE(saves) << why;
  EXPECT_EQ((*saves)["current"]["backup"], "253:1_1_3_10.28:1_2_0_0:1_3_0_500");
  EXPECT_EQ((*saves)["current"]["record"]["kupa"], "253");
}

TEST(OnlineClient, ARefusedClaimLeavesTheQueueWithTheServersReason) {
  ScratchDir data;
  TestServer server(TestConfig());
  const std::string drive = Drive("g1b1");
  cps::ReplayOutcome forged = Truth(1, 1, drive);
  // The rest of the claim still matches the replay, so the time, two seconds too fast, is the one
  // thing to refuse.
  forged.time -= 2;
  // The address ends in a slash here, unlike in the test above; both forms have to reach the
  // server.
  cp::online::OnlineClient client({"http://127.0.0.1:" + std::to_string(server.port()) + "/", data.str(), ""});
  client.QueueScore(Claim(drive, forged, server.catalogue()));
  const cp::online::FlushResult f = client.Flush(10);
  EXPECT_EQ(f.refused, 1);
  ASSERT_EQ(f.refusals.size(), 1u);
  EXPECT_EQ(f.refusals[0].error, "time_mismatch");
  EXPECT_FALSE(f.refusals[0].reason.empty());
  // A refusal is final: the claim leaves the queue as an accepted one does and is not sent again.
  EXPECT_EQ(client.pending(), 0u);
}

TEST(OnlineClient, OnlyWebAddressesAreFollowed) {
  ScratchDir data;
  cp::online::OnlineClient client({"file:///etc", data.str(), ""});
  std::string why;
  EXPECT_FALSE(client.SignIn(why));
  EXPECT_FALSE(client.hasAccount());
}

}  // namespace
}  // namespace cptest
