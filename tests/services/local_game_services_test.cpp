// The local game services: results come in a later frame, the first initialisation
// holds, leaderboards keep each player's best, counts and saved games survive a restart,
// and signed-out or unconfigured calls are refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "scratch_dir.h"
#include "services/LocalGameServices.h"
#include "support/fake_services.h"
#include "support/fault_vfs.h"
#include "support/test_engine.h"

namespace {

using cp::ConflictStrategy;
using cp::DataSource;
using cp::LocalGameServices;
using cp::SavedGameMetadata;
using cp::ServiceStatus;

// The copy goes by iterators, so it takes the string's full length and a zero byte inside the text
// would not cut it short.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Only the player's name is set; every other option stays at its default, so a test that needs
// more starts from this and adds to it.
LocalGameServices::Options As(const std::string& player) {
  LocalGameServices::Options o;
  o.playerName = player;
  return o;
}

// Signs in and delivers the result.
void SignIn(LocalGameServices& s) {
  // The null callback is enough here, because being signed in is a state of the services. That
  // state changes only when Pump delivers the result, so the pump must come before the check. On
  // failure ASSERT_TRUE leaves this helper, not the test that called it.
  s.Authenticate(nullptr);
  s.Pump();
  ASSERT_TRUE(s.IsAuthenticated());
}

// Runs one call whose callback reports a status, pumping until it arrives.
ServiceStatus Open(LocalGameServices& s, const std::string& name, SavedGameMetadata* out = nullptr) {
  // Timeout stands for "no answer yet". No test here expects it, so a callback that never ran
  // shows up as a mismatch and cannot pass for a real answer.
  ServiceStatus st = ServiceStatus::Timeout;
  s.OpenSavedGame(name, DataSource::ReadCacheOrNetwork, ConflictStrategy::UseLongestPlaytime,
                  [&](ServiceStatus r, SavedGameMetadata m) {
                    st = r;
                    if (out) *out = m;
                  });
  // The answer has to arrive within this one pump: the callback refers to the local st, which is
  // gone once the function returns. Any other answers already queued are delivered along with it.
  s.Pump();
  return st;
}

// Takes the handle as const, so the caller's copy stays as it was after the commit; the new state
// comes back only through out. A null out drops it.
ServiceStatus Commit(LocalGameServices& s, const SavedGameMetadata& meta, const std::string& description,
                     const std::string& text, SavedGameMetadata* out = nullptr) {
  ServiceStatus st = ServiceStatus::Timeout;
  s.CommitSavedGame(meta, {description}, Bytes(text), [&](ServiceStatus r, SavedGameMetadata m) {
    st = r;
    if (out) *out = m;
  });
  s.Pump();
  return st;
}

ServiceStatus Read(LocalGameServices& s, const SavedGameMetadata& meta, std::string* text) {
  ServiceStatus st = ServiceStatus::Timeout;
  // The text is overwritten whatever the status, so a caller can preset it with a marker and see
  // that an empty saved game really was delivered. Unlike out in the other helpers, text must not
  // be null.
  s.ReadSavedGame(meta, [&](ServiceStatus r, std::vector<std::uint8_t> b) {
    st = r;
    *text = std::string(b.begin(), b.end());
  });
  s.Pump();
  return st;
}

// Issues a call of every kind from a component's frame tick, and records in which frame
// each answer comes.
class Caller : public cp::Component {
 public:
  explicit Caller(cp::GameServices& s) : s_(s) {}
  void OnFrame() override {
    ++frame;
    // All the calls go out in one single tick. Issuing them on each tick would add further answers
    // and blur which frame a given answer belongs to.
    if (frame != 2) return;
    auto at = [this](const char* what) {
      // The generic parameter pack lets one recorder fit every callback shape: a bool, a status
      // with metadata, a status with rows. It keeps a pointer to this component, so the component
      // must live until the answers are delivered.
      return [this, what](auto&&...) { answers.push_back({what, static_cast<int>(engine().frameCount())}); };
    };
    // The sign-in's own result is still queued while the calls below are made, so they run signed
    // out. Their refusals have to go through the queue as well, just like successful answers.
    s_.Authenticate(at("auth"));
    s_.ReportScore(10, "lb", at("score"));
    s_.LoadScores("lb", at("scores"));
    s_.LoadBoard(0, 0, 5, 2, at("board"));
    s_.LoadBoard(1, 1, 5, 2, at("level board"));
    s_.OpenSavedGame("g", DataSource::ReadNetworkOnly, ConflictStrategy::UseOriginal, at("open"));
    // A default handle was never opened. The call still owes an answer, and that answer too must
    // not come from inside the call.
    s_.ReadSavedGame(SavedGameMetadata{}, at("read"));
    s_.CommitSavedGame(SavedGameMetadata{}, {}, {}, at("commit"));
    callsMadeIn = static_cast<int>(engine().frameCount());
    sizeAfterCalls = answers.size();
  }
  struct Answer {
    std::string what;
    int frame;
  };
  std::vector<Answer> answers;
  int frame = 0;
  // The starting values here and below cannot come from a real run, so a tick that never happened
  // fails the test: -1 is no frame number, and 99 is not the expected 0 answers.
  int callsMadeIn = -1;
  std::size_t sizeAfterCalls = 99;

 private:
  cp::GameServices& s_;
};

TEST(LocalGameServices, EveryResultArrivesInALaterFrameNeverDuringTheCall) {
  cptest::ScratchDir dir;
  auto owned = std::make_unique<LocalGameServices>(dir.str());
  // The reference is taken before the pointer is moved into the platform, since owned is null
  // afterwards.
  LocalGameServices& s = *owned;
  cptest::ScopedPlatform platform(std::move(owned), nullptr);
  cptest::TestEngine te;
  auto& caller = te->CreateObject("caller").AddComponent<Caller>(s);
  // The component makes its calls on its second tick, so two frames are just enough to issue them
  // and not yet enough to deliver them.
  te.Frames(2);
  EXPECT_EQ(caller.callsMadeIn, 2);
  EXPECT_EQ(caller.sizeAfterCalls, 0u);  // nothing answered inside the calls
  EXPECT_EQ(s.pendingCallbacks(), 8u);
  // One frame would deliver everything. The two extra ones would reveal an answer delivered twice,
  // as the count must still be 8.
  te.Frames(3);
  ASSERT_EQ(caller.answers.size(), 8u);
  // The engine pumps at the start of a frame: the answers come at the start of the next one.
  for (const auto& a : caller.answers) EXPECT_EQ(a.frame, 3) << a.what;
}

TEST(LocalGameServices, CallbacksQueuedWhileDeliveringWaitForTheNextPump) {
  cptest::ScratchDir dir;
  LocalGameServices s(dir.str());
  std::vector<std::string> log;
  s.Authenticate([&](bool ok) {
    log.push_back(ok ? "signed in" : "refused");
    // This call is made from inside a delivery. It is later answered with "reported", which shows
    // that the sign-in is already in effect when its own callback runs.
    s.ReportScore(5, "lb", [&](bool r) { log.push_back(r ? "reported" : "not reported"); });
  });
  // A pump that ran until the queue was empty would log both entries here. It must deliver only
  // what was queued when it started, or a callback that always issues a new call would never let
  // it end.
  s.Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"signed in"}));
  s.Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"signed in", "reported"}));
}

TEST(LocalGameServices, SignInTakesEffectWhenItsResultIsDelivered) {
  cptest::ScratchDir dir;
  {
    LocalGameServices s(dir.str(), As("deniz"));
    EXPECT_FALSE(s.IsAuthenticated());
    EXPECT_EQ(s.playerName(), "");
    bool answer = false;
    s.Authenticate([&](bool ok) { answer = ok; });
    // Between the call and the pump the player is still signed out, although the outcome has been
    // decided by the options.
    EXPECT_FALSE(s.IsAuthenticated());
    s.Pump();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(s.IsAuthenticated());
    EXPECT_EQ(s.playerName(), "deniz");
  }
  {
    LocalGameServices::Options o;
    o.signInFails = true;
    LocalGameServices s(dir.str(), o);
    // Both flags start at the opposite of what is expected. A callback that never ran would leave
    // answered false and answer true, so silence cannot pass for a refusal.
    bool answered = false, answer = true;
    s.Authenticate([&](bool ok) {
      answered = true;
      answer = ok;
    });
    s.Pump();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(s.IsAuthenticated());
  }
}

TEST(LocalGameServices, TheLocalPlayerIsTheOsUser) {
  std::string name = LocalGameServices::OsPlayerName();
  EXPECT_FALSE(name.empty());
  // USER can be unset, for example in a bare build environment. Then only the check above applies,
  // that some non-empty name is found.
  if (const char* user = std::getenv("USER"); user && *user) {
    EXPECT_EQ(name, user);
  }
  cptest::ScratchDir dir;
  // No player name is given in the options, so signing in has to fall back to the name of the OS
  // user.
  LocalGameServices s(dir.str());
  SignIn(s);
  EXPECT_EQ(s.playerName(), name);
}

TEST(LocalGameServices, OnlyTheFirstInitialisationTakesEffect) {
  struct Case {
    bool first, second;
    ServiceStatus open;
  } cases[] = {
      {true, false, ServiceStatus::Success},         // the boot loader's order
      {false, true, ServiceStatus::NotAuthorized},   // enabling later does not help
  };
  for (const auto& c : cases) {
    cptest::ScratchDir dir;
    LocalGameServices s(dir.str());
    EXPECT_FALSE(s.initialized());
    s.Initialize({c.first});
    s.Initialize({c.second});
    // The later setting is sent twice, to show that repeating it does not wear down the first one.
    // In the second case the values are false, true, true: the setting stays false and the open is
    // refused.
    s.Initialize({c.second});
    EXPECT_TRUE(s.initialized());
    EXPECT_EQ(s.config().savedGamesEnabled, c.first);
    SignIn(s);
    EXPECT_EQ(Open(s, "tarnveliksave"), c.open) << c.first;
  }
}

TEST(LocalGameServices, SavedGamesAreRefusedBeforeSetUpOrWhileSignedOut) {
  // Each refused row lacks one thing needed for saved games: the set-up, the enabled flag or the
  // sign-in. Only the last row has all three.
  struct Case {
    const char* what;
    bool initialise, enabled, signIn;
    ServiceStatus expected;
  } cases[] = {
      {"not initialised", false, false, true, ServiceStatus::NotAuthorized},
      {"saved games not enabled", true, false, true, ServiceStatus::NotAuthorized},
      {"signed out", true, true, false, ServiceStatus::NotAuthorized},
      {"all set", true, true, true, ServiceStatus::Success},
  };
  for (const auto& c : cases) {
    cptest::ScratchDir dir;
    LocalGameServices s(dir.str());
    // Without this call the enabled column is not used at all; never initialised and initialised
    // without saved games are separate cases with the same refusal.
    if (c.initialise) s.Initialize({c.enabled});
    if (c.signIn) SignIn(s);
    SavedGameMetadata meta;
    EXPECT_EQ(Open(s, "tarnveliksave", &meta), c.expected) << c.what;
    // A refused open must hand back a handle that is not open, so that a caller who ignores the
    // status does not go on with it.
    EXPECT_EQ(meta.isOpen, c.expected == ServiceStatus::Success) << c.what;
    // A forged open handle does not get past the gate either.
    meta.name = "tarnveliksave";
    meta.isOpen = true;
    std::string text;
    // The read comes before the commit because a commit closes the saved game, and a read after it
    // would no longer test the same thing.
    EXPECT_EQ(Read(s, meta, &text), c.expected) << c.what;
    EXPECT_EQ(Commit(s, meta, "kaydediliyor", "x"), c.expected) << c.what;
  }
}

TEST(LocalGameServices, LeaderboardKeepsEachPlayersBestScore) {
  cptest::ScratchDir dir;
  {
    LocalGameServices a(dir.str(), As("ayse"));
    // Signed out: refused, nothing stored.
    bool ok = true;
    a.ReportScore(999, "kupa", [&](bool r) { ok = r; });
    a.Pump();
    EXPECT_FALSE(ok);
    SignIn(a);
    // After 100, 350 and 120 the stored best is 350. The report of 120 changes nothing and still
    // answers true: the answer says the report was accepted, not that it was a new best.
    for (std::int64_t score : {100, 350, 120}) {
      a.ReportScore(score, "kupa", [&](bool r) { ok = r; });
      a.Pump();
      EXPECT_TRUE(ok);
    }
    // No pump follows before the services are destroyed. The score is stored during the call
    // itself, so only the delivery of an answer would be lost, and none was asked for.
    a.ReportScore(5, "other", nullptr);
  }
  {
    LocalGameServices b(dir.str(), As("bora"));
    SignIn(b);
    b.ReportScore(200, "kupa", nullptr);
    // The lower score comes second this time, so bora stays at 200. Keeping the latest score
    // instead of the best would give 150.
    b.ReportScore(150, "kupa", nullptr);
  }
  LocalGameServices c(dir.str(), As("cem"));
  SignIn(c);
  // Both hold 200 behind ayse's 350, so both get rank 2. The test also fixes the order within the
  // tie: bora's row comes before cem's.
  c.ReportScore(200, "kupa", nullptr);  // ties bora
  std::vector<cp::LeaderboardEntry> rows;
  ServiceStatus st = ServiceStatus::Timeout;
  c.LoadScores("kupa", [&](ServiceStatus r, std::vector<cp::LeaderboardEntry> e) {
    st = r;
    rows = std::move(e);
  });
  c.Pump();
  ASSERT_EQ(st, ServiceStatus::Success);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].player, "ayse");
  EXPECT_EQ(rows[0].score, 350);
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[1].player, "bora");
  EXPECT_EQ(rows[1].score, 200);
  EXPECT_EQ(rows[1].rank, 2);
  EXPECT_EQ(rows[2].player, "cem");
  EXPECT_EQ(rows[2].score, 200);
  EXPECT_EQ(rows[2].rank, 2);

  rows.clear();
  // Leaderboards are kept apart by name: this one holds only ayse's 5 and none of the scores
  // reported to the first.
  c.LoadScores("other", [&](ServiceStatus, std::vector<cp::LeaderboardEntry> e) { rows = std::move(e); });
  c.Pump();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].score, 5);
}

// Loads a board and delivers it.
ServiceStatus Board(LocalGameServices& s, int mission, int level, int top, int around, cp::BoardView* out) {
  ServiceStatus st = ServiceStatus::Timeout;
  s.LoadBoard(mission, level, top, around, [&](ServiceStatus r, cp::BoardView v) {
    st = r;
    *out = std::move(v);
  });
  s.Pump();
  return st;
}

// "name rank time hits [*]" per row, for comparing whole boards at once.
std::string Rows(const std::vector<cp::BoardRow>& rows) {
  std::string t;
  for (const cp::BoardRow& r : rows) {
    char buf[160];
    // The score is printed after the hits, so "cem 1 21.00 0 0" means rank 1, 21 seconds, no hits,
    // score 0. The star marks the player's own row. snprintf cuts a row that is too long for the
    // buffer and does not write past its end.
    std::snprintf(buf, sizeof buf, "%s%s %d %.2f %d %lld%s", t.empty() ? "" : ", ", r.player.c_str(), r.rank, r.time,
                  r.hits, static_cast<long long>(r.score), r.me ? " *" : "");
    t += buf;
  }
  return t;
}

TEST(LocalGameServices, LevelBoardKeepsEachPlayersBestDriveByTimeThenHits) {
  cptest::ScratchDir dir;
  struct Drive {
    const char* player;
    int mission, level;
    double time;
    int hits;
  };
  // Reported in this order; each player keeps the faster time, or at the same time
  // the fewer hits, never a worse drive.
  const Drive drives[] = {
      {"ayse", 1, 2, 30.5, 2}, {"ayse", 1, 2, 28.25, 1}, {"ayse", 1, 2, 40.0, 0},  // slower: ignored
      {"bora", 1, 2, 28.25, 3}, {"bora", 1, 2, 28.25, 1},                         // same time, fewer hits
      {"cem", 1, 2, 21.0, 0},  {"cem", 1, 2, 22.0, 0},
      {"deniz", 1, 2, 35.0, 0}, {"deniz", 2, 2, 10.0, 0},                          // another mission's level
      {"ayse", 1, 3, 50.0, 0},
  };
  for (const Drive& d : drives) {
    // New services are opened on the same folder for each drive, so a drive is compared with the
    // best one in the file and not with something still held in memory.
    LocalGameServices s(dir.str(), As(d.player));
    s.ReportLevelResult(d.mission, d.level, d.time, d.hits);  // signed out: dropped
    SignIn(s);
    s.ReportLevelResult(d.mission, d.level, d.time, d.hits);
    // A drive that is slower than the stored one is ignored quietly; it is not an error.
    EXPECT_EQ(s.lastError(), "");
  }
  LocalGameServices bora(dir.str(), As("bora"));
  SignIn(bora);
  cp::BoardView v;
  ASSERT_EQ(Board(bora, 1, 2, 10, 1, &v), ServiceStatus::Success);
  EXPECT_TRUE(v.signedIn);
  // ayse and bora tie on time and hits: one rank, the next counts both.
  EXPECT_EQ(Rows(v.top), "cem 1 21.00 0 0, ayse 2 28.25 1 0, bora 2 28.25 1 0 *, deniz 4 35.00 0 0");
  // With one neighbour on each side, bora at index 2 gets the rows at indexes 1 to 3. Neighbours
  // are counted by position and not by rank, so ayse on the same rank takes up one place.
  EXPECT_EQ(Rows(v.around), "ayse 2 28.25 1 0, bora 2 28.25 1 0 *, deniz 4 35.00 0 0");
  ASSERT_EQ(Board(bora, 2, 2, 10, 1, &v), ServiceStatus::Success);
  EXPECT_EQ(Rows(v.top), "deniz 1 10.00 0 0");
  EXPECT_TRUE(v.around.empty()) << "bora has no drive on that level";
  // A valid level that nobody has driven is an empty board with Success. This differs from the
  // impossible mission and level numbers further down, which answer NotFound.
  ASSERT_EQ(Board(bora, 2, 7, 10, 1, &v), ServiceStatus::Success);
  EXPECT_TRUE(v.top.empty());
  EXPECT_TRUE(v.around.empty());

  // Nonsense is refused without touching the board.
  for (auto [g, b, t, h] : {std::tuple{0, 2, 1.0, 0}, {1, 0, 1.0, 0}, {1, 2, -1.0, 0}, {1, 2, 1.0, -1},
                            {1, 2, std::nan(""), 0}, {1, 2, std::numeric_limits<double>::infinity(), 0}})
    bora.ReportLevelResult(g, b, t, h);
  // Had one of the refused drives been stored, bora's row would show it: 1.00 seconds would beat
  // 28.25. With no neighbours asked for, the window still holds the player's own row.
  ASSERT_EQ(Board(bora, 1, 2, 10, 0, &v), ServiceStatus::Success);
  EXPECT_EQ(Rows(v.around), "bora 2 28.25 1 0 *");
  // Mission 0 with level 0 is the overall board. Zero with a real level is neither that nor a
  // level's board, so it is not found.
  EXPECT_EQ(Board(bora, 0, 3, 10, 0, &v), ServiceStatus::NotFound);
  EXPECT_EQ(Board(bora, -1, -1, 10, 0, &v), ServiceStatus::NotFound);
}

TEST(LocalGameServices, OverallBoardIsTheTrophyLeaderboard) {
  cptest::ScratchDir dir;
  auto as = [](const char* player) {
    LocalGameServices::Options o = As(player);
    o.overallBoard = "kupa";
    return o;
  };
  // The first element spells out the pair type; the plain braces after it are converted to that
  // type.
  for (auto [player, score] : {std::pair{"ayse", 500}, {"bora", 300}, {"cem", 300}, {"deniz", 100}}) {
    LocalGameServices s(dir.str(), as(player));
    SignIn(s);
    s.ReportScore(score, "kupa", nullptr);
    s.ReportScore(9999, "baska", nullptr);  // another leaderboard: not the overall board
  }
  LocalGameServices cem(dir.str(), as("cem"));
  cp::BoardView v;
  // Signed out: nothing to show, and the screen is told to ask for a sign-in.
  v.signedIn = true;
  // The view was marked as signed in beforehand, so the false checked next can only come from the
  // delivered view. The refusal must carry a view of its own and not leave the caller's old one
  // standing.
  EXPECT_EQ(Board(cem, 0, 0, 10, 2, &v), ServiceStatus::NotAuthorized);
  EXPECT_FALSE(v.signedIn);
  EXPECT_TRUE(v.top.empty());
  SignIn(cem);
  // Cem is at index 2 in a list cut to 2 rows at the top, so he appears only in the second list,
  // with rows 1 to 3. The neighbours are taken from the whole board and not from the shortened
  // top.
  ASSERT_EQ(Board(cem, 0, 0, 2, 1, &v), ServiceStatus::Success);
  EXPECT_TRUE(v.signedIn);
  // Overall rows carry a score and leave time and hits at zero; level rows do the opposite.
  EXPECT_EQ(Rows(v.top), "ayse 1 0.00 0 500, bora 2 0.00 0 300");
  EXPECT_EQ(Rows(v.around), "bora 2 0.00 0 300, cem 2 0.00 0 300 *, deniz 4 0.00 0 100");

  // Without a trophy leaderboard named, the overall board is empty, not another board.
  LocalGameServices plain(dir.str(), As("cem"));
  SignIn(plain);
  // The file still holds the scores of both leaderboards here, so the empty result comes from the
  // missing option and not from missing data.
  ASSERT_EQ(Board(plain, 0, 0, 10, 2, &v), ServiceStatus::Success);
  EXPECT_TRUE(v.top.empty());
  EXPECT_TRUE(v.around.empty());
}

TEST(LocalGameServices, BoardWindowTakesTheTopAndThePlayersNeighbours) {
  // Builds n rows ranked from 1, where me is an index from 0. Index 7 is therefore player p8, and
  // -1 marks no row as the player's own.
  auto board = [](int n, int me) {
    std::vector<cp::BoardRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back({.rank = i + 1, .player = "p" + std::to_string(i + 1), .me = i == me});
    return rows;
  };
  auto names = [](const std::vector<cp::BoardRow>& rows) {
    std::string t;
    for (const cp::BoardRow& r : rows) t += (t.empty() ? "" : " ") + r.player;
    return t;
  };
  struct Case {
    int n, me, top, around;
    const char* top_;
    const char* around_;
  };
  // In the first case the player is at index 7 with 2 neighbours on each side, which gives indexes
  // 5 to 9, p6 to p10. The cases after it run over the ends of the board, where the window must be
  // cut short and not shifted to fill up.
  const Case cases[] = {
      {10, 7, 3, 2, "p1 p2 p3", "p6 p7 p8 p9 p10"},
      {10, 9, 3, 2, "p1 p2 p3", "p8 p9 p10"},  // the last row: nothing below it
      {10, 0, 3, 2, "p1 p2 p3", "p1 p2 p3"},   // the first row: nothing above it
      {10, 4, 3, 0, "p1 p2 p3", "p5"},
      {4, 2, 10, 5, "p1 p2 p3 p4", "p1 p2 p3 p4"},
      {4, -1, 2, 2, "p1 p2", ""},  // unranked
      {0, -1, 10, 2, "", ""},
      {5, 2, -3, -1, "", "p3"},  // negative counts read as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " rows, me " + std::to_string(c.me));
    const cp::BoardView v = LocalGameServices::Window(board(c.n, c.me), c.top, c.around);
    // The window marks the view as signed in even for an empty board or a player without a row.
    // Having no rank is not the same as being signed out.
    EXPECT_TRUE(v.signedIn);
    EXPECT_EQ(names(v.top), c.top_);
    EXPECT_EQ(names(v.around), c.around_);
  }
}

TEST(LocalGameServices, LeaderboardScreenRequestIsKeptUntilDismissed) {
  cptest::ScratchDir dir;
  LocalGameServices s(dir.str());
  EXPECT_EQ(s.pendingLeaderboardScreen(), "");
  s.ShowLeaderboard("kupa");
  s.ShowLeaderboard("kupa");
  EXPECT_EQ(s.pendingLeaderboardScreen(), "kupa");
  // The second request for the same leaderboard leaves one screen pending but is counted again, so
  // a double request can be told from a single one.
  EXPECT_EQ(s.leaderboardRequests(), 2);
  s.DismissLeaderboardScreen();
  EXPECT_EQ(s.pendingLeaderboardScreen(), "");
}

TEST(LocalGameServices, EventCountsSurviveReopeningTheDatabase) {
  cptest::ScratchDir dir;
  {
    LocalGameServices s(dir.str(), As("ayse"));
    s.IncrementEvent("oynanan", 1);  // signed out: dropped
    SignIn(s);
    s.IncrementEvent("oynanan", 1);
    s.IncrementEvent("oynanan", 1);
    s.IncrementEvent("basarili", 3);
    s.IncrementEvent("basarili", 0);   // not a step
    s.IncrementEvent("basarili", -2);  // nor this
    // The counter grows by each step, 1 + 1. The call made while signed out would have made it 3.
    EXPECT_EQ(s.EventCount("oynanan"), 2);
  }
  {
    LocalGameServices s(dir.str(), As("bora"));
    SignIn(s);
    // Counts belong to a player: these 7 must not show up in ayse's count, which is read again
    // below.
    s.IncrementEvent("oynanan", 7);
  }
  LocalGameServices s(dir.str(), As("ayse"));
  // A stored count of 2 exists at this point, but without a sign-in there is no player to read it
  // for, so the answer is 0.
  EXPECT_EQ(s.EventCount("oynanan"), 0);  // signed out
  SignIn(s);
  EXPECT_EQ(s.EventCount("oynanan"), 2);
  EXPECT_EQ(s.EventCount("basarili"), 3);
  // An event that was never counted reads as 0 and, as the next check shows, sets no error.
  EXPECT_EQ(s.EventCount("basarisiz"), 0);
  EXPECT_EQ(s.lastError(), "");
}

TEST(LocalGameServices, WritesAreCommittedBeforeTheCallReturns) {
  // A second connection sees every write before the first one has delivered anything.
  cptest::ScratchDir dir;
  LocalGameServices writer(dir.str(), As("ayse"));
  writer.Initialize({true});
  SignIn(writer);
  SavedGameMetadata meta;
  ASSERT_EQ(Open(writer, "tarnveliksave", &meta), ServiceStatus::Success);
  writer.ReportScore(42, "kupa", [](bool) {});
  writer.IncrementEvent("oynanan", 4);
  // A null callback puts nothing in the queue. That is why only one answer is pending below,
  // although three writes were made.
  writer.CommitSavedGame(meta, {"kaydediliyor"}, Bytes("bulut"), nullptr);
  EXPECT_EQ(writer.pendingCallbacks(), 1u);  // the score report's answer, not yet delivered
  EXPECT_TRUE(std::filesystem::exists(dir / "games.db-wal"));  // write-ahead log

  // The writer stays open and unpumped while this second connection reads, so the data can come
  // neither from a clean shutdown nor from the delivery of results.
  LocalGameServices reader(dir.str(), As("ayse"));
  reader.Initialize({true});
  SignIn(reader);
  EXPECT_EQ(reader.EventCount("oynanan"), 4);
  std::vector<cp::LeaderboardEntry> rows;
  reader.LoadScores("kupa", [&](ServiceStatus, std::vector<cp::LeaderboardEntry> e) { rows = std::move(e); });
  reader.Pump();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].score, 42);
  SavedGameMetadata seen;
  ASSERT_EQ(Open(reader, "tarnveliksave", &seen), ServiceStatus::Success);
  EXPECT_EQ(seen.description, "kaydediliyor");
  std::string text;
  ASSERT_EQ(Read(reader, seen, &text), ServiceStatus::Success);
  EXPECT_EQ(text, "bulut");
}

TEST(LocalGameServices, SavedGameRoundTripKeepsContentAndDescription) {
  cptest::ScratchDir dir;
  {
    LocalGameServices s(dir.str());
    s.Initialize({true});
    SignIn(s);
    SavedGameMetadata meta;
    ASSERT_EQ(Open(s, "tarnveliksave", &meta), ServiceStatus::Success);
    EXPECT_TRUE(meta.isOpen);
    EXPECT_EQ(meta.name, "tarnveliksave");
    EXPECT_EQ(meta.description, "");  // never written: a new, empty saved game
    // The preset text shows that the callback ran: a read that delivered nothing would leave
    // "unread" and not an empty string.
    std::string text = "unread";
    ASSERT_EQ(Read(s, meta, &text), ServiceStatus::Success);
    EXPECT_EQ(text, "");
    SavedGameMetadata after;
    ASSERT_EQ(Commit(s, meta, "kaydediliyor", "merhaba bulut", &after), ServiceStatus::Success);
    EXPECT_EQ(after.description, "kaydediliyor");
    // Only the returned metadata says closed. The caller's own copy in meta still has isOpen set,
    // so the refusal that follows must come from what the services themselves keep track of.
    EXPECT_FALSE(after.isOpen);
    // A commit closes it: the same handle cannot write again.
    EXPECT_EQ(Commit(s, meta, "again", "x"), ServiceStatus::InternalError);
  }
  // New services on the same folder: the content has to come from the file now, as the first
  // object is gone.
  LocalGameServices s(dir.str());
  s.Initialize({true});
  SignIn(s);
  SavedGameMetadata meta;
  ASSERT_EQ(Open(s, "tarnveliksave", &meta), ServiceStatus::Success);
  EXPECT_EQ(meta.description, "kaydediliyor");
  std::string text;
  ASSERT_EQ(Read(s, meta, &text), ServiceStatus::Success);
  EXPECT_EQ(text, "merhaba bulut");
  // Bytes, not text: zeros and high bytes come back as they went.
  std::vector<std::uint8_t> raw = {0, 255, 'a', 0, 10};
  ServiceStatus st = ServiceStatus::Timeout;
  // The handle was read from just before and still accepts a commit, so reading does not close a
  // saved game; only committing does.
  s.CommitSavedGame(meta, {"ham"}, raw, [&](ServiceStatus r, SavedGameMetadata) { st = r; });
  s.Pump();
  ASSERT_EQ(st, ServiceStatus::Success);
  // Each commit closes the saved game, so it has to be opened again before its content can be
  // read.
  ASSERT_EQ(Open(s, "tarnveliksave", &meta), ServiceStatus::Success);
  std::vector<std::uint8_t> back;
  s.ReadSavedGame(meta, [&](ServiceStatus, std::vector<std::uint8_t> b) { back = std::move(b); });
  s.Pump();
  EXPECT_EQ(back, raw);
  // An empty commit stores an empty saved game, not a missing one.
  ASSERT_EQ(Commit(s, meta, "bos", ""), ServiceStatus::Success);
  ASSERT_EQ(Open(s, "tarnveliksave", &meta), ServiceStatus::Success);
  EXPECT_EQ(meta.description, "bos");
  ASSERT_EQ(Read(s, meta, &text), ServiceStatus::Success);
  // The text held "merhaba bulut" before, so an empty result here proves that the read delivered
  // the new, empty content.
  EXPECT_EQ(text, "");
}

TEST(LocalGameServices, SavedGamesBelongToTheirPlayer) {
  cptest::ScratchDir dir;
  {
    LocalGameServices a(dir.str(), As("ayse"));
    a.Initialize({true});
    SignIn(a);
    SavedGameMetadata meta;
    ASSERT_EQ(Open(a, "tarnveliksave", &meta), ServiceStatus::Success);
    ASSERT_EQ(Commit(a, meta, "ayse", "ayse'nin"), ServiceStatus::Success);
  }
  LocalGameServices b(dir.str(), As("bora"));
  b.Initialize({true});
  SignIn(b);
  SavedGameMetadata meta;
  // The same name opens a separate saved game for bora. It is new and empty, although ayse's
  // content lies in the same database.
  ASSERT_EQ(Open(b, "tarnveliksave", &meta), ServiceStatus::Success);
  EXPECT_EQ(meta.description, "");
  std::string text = "x";
  ASSERT_EQ(Read(b, meta, &text), ServiceStatus::Success);
  EXPECT_EQ(text, "");
}

TEST(LocalGameServices, ADatabaseThatCannotBeOpenedIsReportedWithItsPath) {
  cptest::ScratchDir dir;
  struct Case {
    const char* what;
    // This has to be a std::function and not a plain function pointer, because the step captures
    // the scratch folder.
    std::function<std::string()> prepare;  // returns the data folder to use
  } cases[] = {
      {"the data folder is a file",
       [&] {
         // The temporary stream is destroyed at the end of this statement, so the file is complete
         // and closed before the services try to use it as a folder.
         std::ofstream(dir / "plain") << "x";
         return dir / "plain";
       }},
  };
  for (const auto& c : cases) {
    std::string folder = c.prepare();
    try {
      // The constructor itself opens the database, so this is where the error must be thrown.
      // Reaching the next line means that the problem went unreported.
      LocalGameServices s(folder);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const cp::GameServicesError& e) {
      EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("games.db"), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// A damaged games.db never stops the game: it is moved aside and the services start
// afresh, saying so.
TEST(LocalGameServices, DamagedDatabaseIsMovedAsideAndStartedAfresh) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: made by `make`
    // If set, this builds the file and bytes is ignored. A null one means that bytes is written as
    // it stands, which for the empty case gives a file of zero length.
    void (*make)(const std::string& db);
  } cases[] = {
      {"not a database", std::string(4096, 'x'), nullptr},
      {"one byte", "S", nullptr},
      {"empty", "", nullptr},
      {"a table of another shape", "",
       [](const std::string& db) {
         // This gives a sound SQLite file whose scores table has the wrong columns. A check of the
         // file format alone would accept it, so the services have to look at the tables as well.
         sqlite3* h = nullptr;
         sqlite3_open(db.c_str(), &h);
         sqlite3_exec(h, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);", nullptr, nullptr, nullptr);
         sqlite3_close(h);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cptest::ScratchDir dir;
    const std::string db = dir / "games.db";
    if (c.make) {
      c.make(db);
    } else {
      std::ofstream(db, std::ios::binary) << c.bytes;
    }
    std::ifstream in(db, std::ios::binary);
    // The content is read before the services start, because they move the file and put a new one
    // under its name.
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LocalGameServices s(dir.str());
    const std::string note = s.recoveryNote();
    EXPECT_NE(note.find(db), std::string::npos) << note;
    std::string aside;
    // The file's new name is not known beyond its prefix, so the folder is searched for it. Names
    // with -wal and -shm are SQLite's side files and must not be taken for the database itself.
    for (const auto& e : std::filesystem::directory_iterator(dir.str()))
      if (const std::string n = e.path().filename().string();
          n.rfind("games.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(note.find(aside), std::string::npos) << note;
    std::ifstream kept(aside, std::ios::binary);
    // The damaged file must be kept byte for byte, so that whatever is in it can still be looked
    // at later.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), before);

    // The fresh services work.
    s.Initialize({true});
    SignIn(s);
    SavedGameMetadata meta;
    ASSERT_EQ(Open(s, "tarnveliksave", &meta), ServiceStatus::Success);
    ASSERT_EQ(Commit(s, meta, "x", "yedek"), ServiceStatus::Success);
  }
  cptest::ScratchDir sound;
  LocalGameServices fresh(sound.str());
  // A folder without any database is a normal first start and leaves no note, unlike a database
  // file that exists but is empty.
  EXPECT_EQ(fresh.recoveryNote(), "");
}

TEST(LocalGameServices, KeepsItsOwnFileBesideThePreferenceStore) {
  cptest::ScratchDir dir;
  LocalGameServices s(dir.str());
  EXPECT_EQ(s.databasePath(), dir / "games.db");
  EXPECT_TRUE(std::filesystem::exists(dir / "games.db"));
  // Opening the services must not create the preference store as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));
}

}  // namespace

namespace {

// games.db under faults: every read and write of a backup's way (open the services,
// sign in, commit a saved game, read it back) failing in turn, and a full disk. No
// call crashes, and a commit or read that answers Success is true of the file: a
// fresh start without faults reads the committed bytes.
TEST(LocalGameServices, EveryFailurePointAnswersTruthfully) {
  // Plays one whole session under the given faults, then starts again without them and checks the
  // file against what the session was told. It returns whether the commit and the read-back
  // answered Success, and reports the reads and writes counted on the way.
  auto run = [](const cp::test::FaultVfs& plan, long* reads, long* writes) {
    cptest::ScratchDir dir;
    cp::test::FaultVfs& f = cp::test::FaultVfs::Install();
    f = plan;
    // The name to watch is set after the plan is copied in, since the copy replaces all fields of
    // the shared object, this one included.
    f.watch = "games.db";
    LocalGameServices::Options o;
    o.vfs = cp::test::FaultVfs::kName;
    o.busyTimeoutMs = 1;
    bool committed = false, readBack = false;
    try {
      LocalGameServices s(dir.str(), o);
      s.Initialize({true});
      SignIn(s);
      SavedGameMetadata meta;
      if (Open(s, "tarnveliksave", &meta) == ServiceStatus::Success)
        committed = Commit(s, meta, "kaydediliyor", "900:1_1_2_30") == ServiceStatus::Success;
      std::string text;
      // The saved game is opened a second time because the commit closed it. If this open or the
      // read fails, committed stays true and only readBack is false, which is a truthful outcome.
      if (committed && Open(s, "tarnveliksave", &meta) == ServiceStatus::Success &&
          Read(s, meta, &text) == ServiceStatus::Success) {
        EXPECT_EQ(text, "900:1_1_2_30");
        readBack = true;
      }
    } catch (const cp::GameServicesError&) {
      // refused at the open, with the file named; the game plays on without services
    }
    // The counts are taken before the next Install, which sets the shared object back and would
    // lose them.
    if (reads) *reads = f.reads;
    if (writes) *writes = f.writes;
    cp::test::FaultVfs::Install();  // no faults
    // The faulty session's services are destroyed by now. These are built outside the try block,
    // so a file that the faults left impossible to open makes the test fail.
    LocalGameServices fresh(dir.str(), o);
    fresh.Initialize({true});
    SignIn(fresh);
    SavedGameMetadata meta;
    std::string text;
    // A commit that did not answer Success promises nothing, so the file is checked only in the
    // other case.
    if (committed) {
      EXPECT_EQ(Open(fresh, "tarnveliksave", &meta), ServiceStatus::Success);
      EXPECT_EQ(Read(fresh, meta, &text), ServiceStatus::Success);
      EXPECT_EQ(text, "900:1_1_2_30") << "a commit answered Success but is not in the file";
    }
    return std::pair<bool, bool>(committed, readBack);
  };
  long reads = 0, writes = 0;
  // The run without faults shows that the session works at all and counts its reads and writes.
  // These totals set how far the loops below go, so the faults follow along if the session gets
  // longer.
  ASSERT_EQ(run({}, &reads, &writes), std::make_pair(true, true));
  int failed = 0;
  for (long n = 1; n <= writes; ++n) {
    // Each write is tried in two ways: it fails alone, or it and all later ones fail as on a full
    // disk. With 10 writes counted, that makes 20 runs.
    for (int kind = 0; kind < 2; ++kind) {
      SCOPED_TRACE((kind ? "disk full from write #" : "write fails #") + std::to_string(n));
      cp::test::FaultVfs plan;
      (kind ? plan.fullFromWrite : plan.failWriteAt) = n;
      if (!run(plan, nullptr, nullptr).first) ++failed;
    }
  }
  // The count includes the reads of the read-back, so some of these faults strike after the commit
  // has already succeeded; such runs are not counted as failed.
  for (long n = 1; n <= reads; ++n) {
    SCOPED_TRACE("read fails #" + std::to_string(n));
    cp::test::FaultVfs plan;
    plan.failReadAt = n;
    if (!run(plan, nullptr, nullptr).first) ++failed;
  }
  // If the faults never reached the file, every run would commit and all the checks above would
  // pass without testing anything. At least one failed commit shows that they do.
  EXPECT_GT(failed, 0) << "no fault reached games.db";
}

}  // namespace
