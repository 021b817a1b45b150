// The game services over the server, called as the game calls them on its main thread:
// answers come only from Pump; the backup panel's save and read go to the account's
// cloud save; a drive the server refuses becomes a notice for the player, kept until it
// is seen; the boards are the server's.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "online/ServerGameServices.h"
#include "server_fixture.h"

namespace cptest {
namespace {

using cp::online::ServerGameServices;

// One run of the game's services in a test. A second Services on the same ScratchDir plays the
// next run, with the account and notices the first left there. The log callback holds `this`, so
// the object must stay at the address where it was built.
struct Services {
  std::unique_ptr<ServerGameServices> s;
  std::vector<std::string> log;
  Services(const std::string& url, const ScratchDir& data, const std::string& catalogue, std::string drive = "",
           std::string name = "") {
    ServerGameServices::Options o;
    o.displayName = name;
    o.serverUrl = url;
    o.dataDir = data.str();
    o.gameVersion = CP_VERSION;
    o.catalogue = catalogue;
    // The win itself is ignored: each reported win carries the drive given to the constructor,
    // empty by default.
    o.drive = [drive](const cp::LevelWin&) { return drive; };
    o.record = [] { return json{{"kupa", "253"}, {"d:g1b1", "3"}}; };
    o.log = [this](bool, const std::string& line) { log.push_back(line); };
    o.retryFirst = 0.05;
    o.retryMost = 0.2;
    s = std::make_unique<ServerGameServices>(std::move(o), nullptr);
  }
  ServerGameServices* operator->() const { return s.get(); }
  // Frames of the main thread until `done`: at most a minute (a submission is replayed
  // before it is answered, slowly on a loaded machine) and 6000 frames.
  template <class F>
  bool PumpUntil(F done) {
    // Of the two bounds, 6000 sleeps of 10 ms already make 60 seconds, so the clock is normally
    // what ends a long wait. Pump runs before done() is asked, so a condition that already holds
    // still costs one frame. False means the time ran out.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < 6000 && std::chrono::steady_clock::now() < until; ++i) {
      s->Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool SignIn() {
    std::optional<bool> ok;
    s->Initialize(cp::ServicesConfig{true});
    s->Authenticate([&](bool v) { ok = v; });
    // False both when no answer comes in time and when the answer is no.
    return PumpUntil([&] { return ok.has_value(); }) && *ok;
  }
  // Opens the saved game and commits `text`; the commit's status.
  cp::ServiceStatus Commit(const std::string& text) {
    // Empty until one of two callbacks answers: a failed open ends the exchange at once, a good
    // one hands its metadata to the commit, whose status is then the result.
    std::optional<cp::ServiceStatus> st;
    s->OpenSavedGame("tarnveliksave", cp::DataSource::ReadCacheOrNetwork, cp::ConflictStrategy::UseLongestPlaytime,
                     [&](cp::ServiceStatus o, cp::SavedGameMetadata m) {
                       if (o != cp::ServiceStatus::Success) {
                         st = o;
                         return;
                       }
                       s->CommitSavedGame(m, cp::SavedGameUpdate{"kaydediliyor"},
                                          std::vector<std::uint8_t>(text.begin(), text.end()),
                                          [&](cp::ServiceStatus c, cp::SavedGameMetadata) { st = c; });
                     });
    PumpUntil([&] { return st.has_value(); });
    // InternalError stands for no answer at all, a status none of the tests here expects.
    return st.value_or(cp::ServiceStatus::InternalError);
  }
  std::optional<std::string> Read() {
    std::optional<std::string> text;
    // Kept apart from `text`: a failed open or read ends the wait with no value, while a save that
    // reads as empty text gives an empty string.
    bool over = false;
    s->OpenSavedGame("tarnveliksave", cp::DataSource::ReadCacheOrNetwork, cp::ConflictStrategy::UseLongestPlaytime,
                     [&](cp::ServiceStatus o, cp::SavedGameMetadata m) {
                       if (o != cp::ServiceStatus::Success) {
                         over = true;
                         return;
                       }
                       s->ReadSavedGame(m, [&](cp::ServiceStatus r, std::vector<std::uint8_t> b) {
                         if (r == cp::ServiceStatus::Success) text = std::string(b.begin(), b.end());
                         over = true;
                       });
                     });
    PumpUntil([&] { return over; });
    return text;
  }
};

cp::LevelWin Win(const cps::ReplayOutcome& truth) {
  cp::LevelWin w;
  w.mission = 1;
  w.level = 1;
  w.stars = truth.stars;
  // The claim's time is a float: a value between 8 and 16 seconds moves by less than half a
  // millionth.
  w.time = static_cast<float>(truth.time);
  w.trophies = truth.reward;
  return w;
}

TEST(ServerGameServices, AnswersComeFromPumpOnly) {
  TestServer server(TestConfig());
  ScratchDir data;
  Services s(Url(server), data, server.catalogue());
  std::optional<bool> signedIn;
  s->Authenticate([&](bool ok) { signedIn = ok; });
  // The worker is done with it long before the bound; still nothing has been answered.
  for (int i = 0; i < 500 && !s->idle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Some more time for an answer to slip out without Pump, which would fail the checks below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(signedIn.has_value());
  EXPECT_FALSE(s->IsAuthenticated());
  ASSERT_TRUE(s.PumpUntil([&] { return signedIn.has_value(); }));
  EXPECT_TRUE(*signedIn);
  EXPECT_TRUE(s->IsAuthenticated());
  EXPECT_EQ(s->playerName().size(), 6u) << "an anonymous account shows the start of its id";
}

TEST(ServerGameServices, BackUpAndRestoreUseTheAccountsCloudSave) {
  TestServer server(TestConfig());
  ScratchDir data;
  const std::string backup = "253:1_1_3_10.28:1_2_0_0:1_3_0_500";
  {
    Services s(Url(server), data, server.catalogue());
    // Signed out, or before saved games are enabled: nothing reaches the cloud.
    EXPECT_EQ(s.Commit("x"), cp::ServiceStatus::NotAuthorized);
    ASSERT_TRUE(s.SignIn());
    // Added before the commit because play time travels with the backup; the server reports these
    // 42 seconds at the end.
    s->AddPlayTime(42);
    EXPECT_EQ(s.Commit(backup), cp::ServiceStatus::Success);
  }
  // The next run of the game reads it back; the server holds the record and play time.
  Services again(Url(server), data, server.catalogue());
  ASSERT_TRUE(again.SignIn());
  EXPECT_EQ(again.Read(), backup);
  // This run added no play time itself, so the 42 was carried over from the first.
  EXPECT_NEAR(again->playSeconds(), 42, 1e-9) << "play time adds up over the runs";
  // A bare client on the same folder acts for the same account, which lets the test read what the
  // server holds.
  cp::online::OnlineClient c({Url(server), data.str(), ""});
  std::string why;
  auto saves = c.Saves(why);
  ASSERT_TRUE(saves) << why;
  EXPECT_EQ((*saves)["current"]["record"]["kupa"], "253");
  EXPECT_NEAR((*saves)["current"]["play_seconds"].get<double>(), 42, 1e-9);
}

TEST(ServerGameServices, ABackupWithLessPlayTimeIsKeptAsideAndThePlayerIsTold) {
  TestServer server(TestConfig());
  ScratchDir data;
  Services s(Url(server), data, server.catalogue());
  ASSERT_TRUE(s.SignIn());
  s->AddPlayTime(10);
  // The same account saved from elsewhere with far more play time.
  {
    // Sharing the data folder makes this the same account: 5000 seconds of play against the 10
    // above.
    cp::online::OnlineClient other({Url(server), data.str(), ""});
    other.QueueSave("900:1_1_3_9:1_2_3_9:1_3_0_500", json::object(), 5000);
    ASSERT_EQ(other.Flush(5).accepted, 1);
  }
  // Success means the server stored the backup, not that it became the current save; the notice
  // tells that.
  EXPECT_EQ(s.Commit("253:1_1_3_10.28:1_2_0_0:1_3_0_500"), cp::ServiceStatus::Success);
  ASSERT_EQ(s->notices().size(), 1u);
  EXPECT_EQ(s->notices()[0].what, "save");
  EXPECT_EQ(s->notices()[0].code, "kept_aside");
  EXPECT_EQ(s.Read(), "900:1_1_3_9:1_2_3_9:1_3_0_500") << "the save with more play time stays current";
}

TEST(ServerGameServices, ARefusedDriveIsANoticeUntilThePlayerHasSeenItEvenAcrossARestart) {
  TestServer server(TestConfig());
  ScratchDir data;
  const std::string drive = Drive("g1b1");
  cps::ReplayOutcome forged = Truth(1, 1, drive);
  ASSERT_TRUE(forged.parked);
  // A claim one second slower than the replay is refused too: the time has to match, whichever way
  // it is off.
  forged.time += 1;
  {
    Services s(Url(server), data, server.catalogue(), drive);
    // No SignIn comes first; the claim is sent and answered all the same.
    s->ReportLevelWin(Win(forged));
    ASSERT_TRUE(s.PumpUntil([&] { return !s->notices().empty(); }));
    EXPECT_EQ(s->pending(), 0u) << "an answered claim leaves the queue";
    const cp::ServiceNotice n = s->notices()[0];
    EXPECT_EQ(n.what, "score");
    EXPECT_EQ(n.code, "time_mismatch");
    EXPECT_EQ(n.mission, 1);
    EXPECT_EQ(n.level, 1);
    bool logged = false;
    for (auto& l : s.log) logged = logged || l.find("time_mismatch") != std::string::npos;
    EXPECT_TRUE(logged);
  }
  {
    Services s(Url(server), data, server.catalogue(), drive);
    // Nothing has been pumped yet, so the notice was read back from the folder as the services
    // were built.
    ASSERT_EQ(s->notices().size(), 1u) << "the game closed before the player saw it";
    s->DismissNotices();
  }
  // A third run shows that the dismissal was stored too, rather than only clearing the list in
  // memory.
  Services s(Url(server), data, server.catalogue(), drive);
  EXPECT_TRUE(s->notices().empty());
  EXPECT_EQ(server.Call("GET", "/v1/boards/1/1").body["entries"], 0);
}

TEST(ServerGameServices, BoardsAreTheServersAndAskASignedOutPlayerToSignIn) {
  TestServer server(TestConfig());
  ScratchDir data;
  const std::string drive = Drive("g1b1");
  const cps::ReplayOutcome truth = Truth(1, 1, drive);
  Services s(Url(server), data, server.catalogue(), drive);
  std::optional<cp::ServiceStatus> st;
  cp::BoardView view;
  auto load = [&](int g, int b) {
    // Clearing the old status keeps an earlier board's answer from ending this wait.
    st.reset();
    s->LoadBoard(g, b, 10, 2, [&](cp::ServiceStatus o, cp::BoardView v) {
      st = o;
      view = std::move(v);
    });
    return s.PumpUntil([&] { return st.has_value(); });
  };
  ASSERT_TRUE(load(1, 1));
  EXPECT_EQ(*st, cp::ServiceStatus::NotAuthorized);
  EXPECT_FALSE(view.signedIn);

  ASSERT_TRUE(s.SignIn());
  s->ReportLevelWin(Win(truth));
  // An empty queue means the claim has been answered, so the server has the row before the board
  // is asked for; idle() also waits for the worker to rest.
  ASSERT_TRUE(s.PumpUntil([&] { return s->pending() == 0 && s->idle(); }));
  ASSERT_TRUE(load(1, 1));
  ASSERT_EQ(*st, cp::ServiceStatus::Success);
  EXPECT_TRUE(view.signedIn);
  ASSERT_EQ(view.top.size(), 1u);
  EXPECT_EQ(view.top[0].rank, 1);
  EXPECT_NEAR(view.top[0].time, truth.time, 1e-6);
  EXPECT_EQ(view.top[0].hits, truth.hits);
  EXPECT_TRUE(view.top[0].me);
  ASSERT_EQ(view.around.size(), 1u);
  EXPECT_TRUE(view.around[0].me);

  // 0, 0 asks for the overall board, which ranks by trophies: with one level won, the score is
  // that level's reward.
  ASSERT_TRUE(load(0, 0));
  ASSERT_EQ(*st, cp::ServiceStatus::Success);
  ASSERT_EQ(view.top.size(), 1u);
  EXPECT_EQ(view.top[0].score, truth.reward);

  // Another player's board has them on it and not this player's row.
  ASSERT_TRUE(load(1, 2));
  ASSERT_EQ(*st, cp::ServiceStatus::Success);
  EXPECT_TRUE(view.top.empty());
  EXPECT_TRUE(view.around.empty());
}

TEST(ServerGameServices, ADisplayNameIsSetAtSignInAndAnotherPlayersLookAlikeIsNot) {
  TestServer server(TestConfig());
  ScratchDir first, second;
  Services a(Url(server), first, server.catalogue(), "", "Ayşe Polis");
  ASSERT_TRUE(a.SignIn());
  EXPECT_EQ(a->playerName(), "Ayşe Polis");
  // Compared with the first name, only the case, the ş and the separator differ, and those do not
  // tell two names apart.
  Services b(Url(server), second, server.catalogue(), "", "AYSE-POLIS");
  ASSERT_TRUE(b.SignIn()) << "a refused name does not stop the sign-in";
  EXPECT_EQ(b->playerName().size(), 6u) << b->playerName();
  bool told = false;
  for (auto& l : b.log) told = told || l.find("AYSE-POLIS") != std::string::npos;
  EXPECT_TRUE(told);
}

// Whatever shape a server's answers take, the game plays on: fields of the wrong type read
// as nothing, a refusal still reaches the player.
TEST(ServerGameServices, AServerThatAnswersNonsenseIsSurvived) {
  httplib::Server fake;
  // Only the pointer is kept, so `body` must outlive the server; the calls below pass string
  // literals.
  auto answer = [](int status, const char* body) {
    return [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    };
  };
  // A well-formed answer, so that sign-in succeeds and the malformed ones below are reached.
  fake.Post("/v1/accounts", answer(201, R"({"account":"abcdef","token":"abcdef.123"})"));
  // Status 422 alone marks the refusal; the numeric error reads as an empty code in the notice.
  fake.Post("/v1/scores", answer(422, R"({"error":5,"reason":[1,2]})"));
  // Of the three rows only the object is kept; its numeric name shows as "?" and its trophies,
  // sent as text, count as 0.
  fake.Get("/v1/boards/overall", answer(200, R"({"top":[{"rank":"x","name":7,"trophies":"9"},3,null],"me":[],"around":{}})"));
  fake.Get("/v1/boards/1/1", answer(200, R"([1,2,3])"));
  fake.Get("/v1/save", answer(200, R"({"current":{"backup":12,"play_seconds":"x","description":[]}})"));
  fake.Put("/v1/save", answer(200, R"({"outcome":{"x":1}})"));
  const int port = fake.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { fake.listen_after_bind(); });
  {
    ScratchDir data;
    Services s("http://127.0.0.1:" + std::to_string(port), data, "", "0.1 press B_G1_B1\n");
    ASSERT_TRUE(s.SignIn());
    s->ReportLevelWin(cp::LevelWin{});
    ASSERT_TRUE(s.PumpUntil([&] { return !s->notices().empty(); }));
    EXPECT_EQ(s->notices()[0].what, "score");
    EXPECT_EQ(s->notices()[0].code, "");
    std::optional<cp::ServiceStatus> st;
    cp::BoardView view;
    s->LoadBoard(0, 0, 10, 2, [&](cp::ServiceStatus o, cp::BoardView v) {
      st = o;
      view = std::move(v);
    });
    ASSERT_TRUE(s.PumpUntil([&] { return st.has_value(); }));
    EXPECT_EQ(*st, cp::ServiceStatus::Success);
    ASSERT_EQ(view.top.size(), 1u);
    EXPECT_EQ(view.top[0].player, "?");
    EXPECT_EQ(view.top[0].score, 0);
    st.reset();
    s->LoadBoard(1, 1, 10, 2, [&](cp::ServiceStatus o, cp::BoardView) { st = o; });
    ASSERT_TRUE(s.PumpUntil([&] { return st.has_value(); }));
    EXPECT_EQ(*st, cp::ServiceStatus::Timeout) << "an answer that is not a board is no board";
    EXPECT_EQ(s.Read(), std::string());
    // An outcome that is not text does not undo the 200: the commit still counts as stored.
    EXPECT_EQ(s.Commit("1:1_1_0_0:1_2_0_0:1_3_0_500"), cp::ServiceStatus::Success);
  }
  // The client is gone before the server stops, and stop() makes listen_after_bind return, without
  // which join would not come back.
  fake.stop();
  serving.join();
}

TEST(ServerGameServices, WhileTheServerIsDownABackupWaitsQueuedAndTheBoardTimesOut) {
  ScratchDir data;
  {
    // The account was made while the server was there.
    TestServer server(TestConfig());
    // Signing in here leaves the account in the folder; server and services both go at the block's
    // end.
    Services s(Url(server), data, server.catalogue());
    ASSERT_TRUE(s.SignIn());
  }
  Services s(Nowhere(), data, "");
  ASSERT_TRUE(s.SignIn()) << "an account made before signs in offline";
  // Timeout tells the caller there was no answer; the backup itself stays queued, as the count
  // below shows.
  EXPECT_EQ(s.Commit("253:1_1_3_10.28:1_2_0_0:1_3_0_500"), cp::ServiceStatus::Timeout);
  EXPECT_EQ(s->pending(), 1u);
  std::optional<cp::ServiceStatus> st;
  s->LoadBoard(1, 1, 10, 2, [&](cp::ServiceStatus o, cp::BoardView) { st = o; });
  ASSERT_TRUE(s.PumpUntil([&] { return st.has_value(); }));
  EXPECT_EQ(*st, cp::ServiceStatus::Timeout);
}

}  // namespace
}  // namespace cptest
