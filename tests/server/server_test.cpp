// The game-services server over HTTP on a loopback port: accounts, names, verified
// scores and the forgeries they refuse, boards, cloud saves, limits and the access log.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <pqxx/pqxx>
#include <set>
#include <thread>
#include <sstream>

#include "server/Tokens.h"
#include "pg_cluster.h"
#include "server_fixture.h"

namespace cptest {
namespace {

// Every case runs on SQLite and on PostgreSQL.
class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      std::string why;
      if (!PgCluster::Shared(why)) GTEST_SKIP() << "PostgreSQL cannot run here: " << why;
    }
  }
  // The database of a new server: a fresh SQLite file or a fresh PostgreSQL database.
  std::string Db() {
    if (GetParam() == "sqlite") return "sqlite";
    std::string why;
    return PgCluster::Shared(why)->NewDatabase();
  }
  static void SetUpTestSuite() {
    g1b1_ = new cps::ReplayOutcome(Truth(1, 1, Drive("g1b1")));
    ASSERT_TRUE(g1b1_->parked) << "the shipped drive of level 1 must park";
  }
  static void TearDownTestSuite() { delete g1b1_; }
  static const cps::ReplayOutcome& Honest() { return *g1b1_; }
  static cps::ReplayOutcome* g1b1_;
};
cps::ReplayOutcome* ServerTest::g1b1_ = nullptr;

TEST_P(ServerTest, AnAccountIsAnIdAndASecretOfWhichOnlyTheHashIsKept) {
  TestServer s(TestConfig(), Db());
  const std::string token = s.NewAccount();
  auto cred = cps::ParseCredential(token);
  ASSERT_TRUE(cred);
  Reply me = s.Call("GET", "/v1/me", nullptr, token);
  EXPECT_EQ(me.status, 200);
  EXPECT_EQ(me.body["account"], cred->accountId);

  const std::string other = s.NewAccount();
  auto otherCred = cps::ParseCredential(other);
  struct Case {
    const char* what;
    std::string token;
  } cases[] = {
      {"no token", ""},
      {"not a token", "hello"},
      {"my id with another account's secret", cred->accountId + "." + otherCred->secret},
      {"an unknown id", std::string(24, 'a') + "." + cred->secret},
      {"my secret one digit off", token.substr(0, token.size() - 1) + (token.back() == '0' ? "1" : "0")},
  };
  for (const Case& c : cases) {
    Reply r = s.Call("GET", "/v1/me", nullptr, c.token);
    EXPECT_EQ(r.status, 401) << c.what;
    EXPECT_EQ(r.body["error"], "unauthorized") << c.what;
  }
  s.Stop();
  if (GetParam() != "sqlite") return;
  std::ifstream db(s.dbPath(), std::ios::binary);
  std::stringstream bytes;
  bytes << db.rdbuf();
  std::ifstream wal(s.dbPath() + "-wal", std::ios::binary);
  bytes << wal.rdbuf();
  EXPECT_EQ(bytes.str().find(cred->secret), std::string::npos) << "the secret itself is on disk";
  EXPECT_NE(bytes.str().find(cps::Sha256Hex(cred->secret)), std::string::npos);
}

TEST_P(ServerTest, DisplayNamesFollowTheRulesAndNobodyPassesForAnother) {
  TestServer s(TestConfig(), Db());
  const std::string ali = s.NewAccount(), other = s.NewAccount();
  json name{{"name", "Ali Çakar"}};
  ASSERT_EQ(s.Call("PUT", "/v1/me/name", &name, ali).status, 200);
  EXPECT_EQ(s.Call("GET", "/v1/me", nullptr, ali).body["name"], "Ali Çakar");
  struct Case {
    const char* name;
    int status;
  } cases[] = {
      {"ALİ ÇAKAR", 409},     // case and the dotted capital I
      {"A1i_Cakar", 409},     // a look-alike digit, a separator for the space
      {"ali-çakar", 409},
      {"Alı Çakar", 409},     // dotless i
      {"Ayşe", 200},
      {"ab", 422},            // too short
      {"abcdefghijklmnopq", 422},  // 17 characters
      {" Ayşe", 422},         // a space at an end
      {"Ay  şe", 422},        // two in a row
      {"Ayşe<script>", 422},
      {"Admin", 422},         // reserved
      {"Çakarpark Destek", 422},
  };
  for (const Case& c : cases) {
    json body{{"name", c.name}};
    Reply r = s.Call("PUT", "/v1/me/name", &body, other);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.dump();
  }
  // Bytes that are not UTF-8 are refused before any rule is tried.
  Reply bytes = s.Raw("PUT", "/v1/me/name", "{\"name\":\"ab\xC3\x28x\"}", other);
  EXPECT_EQ(bytes.status, 400);
  EXPECT_EQ(s.Call("GET", "/v1/me", nullptr, other).body["name"], "Ayşe");
}

TEST_P(ServerTest, AnHonestDriveIsReplayedAndListedWithItsTime) {
  TestServer s(TestConfig(), Db());
  const std::string token = s.NewAccount();
  json body = Submission(1, 1, Drive("g1b1"), Honest().time, Honest().stars, s.catalogue(), "req-honest-1");
  Reply r = s.Call("POST", "/v1/scores", &body, token);
  ASSERT_EQ(r.status, 201) << r.body.dump();
  EXPECT_EQ(r.body["accepted"], true);
  EXPECT_EQ(r.body["stars"], Honest().stars);
  EXPECT_EQ(r.body["reward"], Honest().reward);

  Reply board = s.Call("GET", "/v1/boards/1/1", nullptr, token);
  ASSERT_EQ(board.status, 200);
  ASSERT_EQ(board.body["top"].size(), 1u);
  EXPECT_NEAR(board.body["top"][0]["time"].get<double>(), Honest().time, 1e-6);
  EXPECT_EQ(board.body["me"]["rank"], 1);
  Reply overall = s.Call("GET", "/v1/boards/overall", nullptr, token);
  EXPECT_EQ(overall.body["me"]["trophies"], Honest().reward);
  // Signed out, the board is there without a "me".
  Reply anon = s.Call("GET", "/v1/boards/1/1");
  EXPECT_EQ(anon.status, 200);
  EXPECT_TRUE(anon.body["me"].is_null());
}

TEST_P(ServerTest, ForgedSubmissionsAreRefusedWithAReason) {
  cps::ServerConfig cfg = TestConfig();
  cfg.maxDriveSeconds = 120;
  TestServer s(cfg, Db());
  const std::string token = s.NewAccount();
  const std::string drive = Drive("g1b1");
  const std::string standStill = "0.10 press B_G1_B1\n";  // starts the level, never drives
  struct Case {
    const char* what;
    json body;
    int status;
    const char* error;
  } cases[] = {
      {"edited time", Submission(1, 1, drive, Honest().time - 1.0, Honest().stars, s.catalogue(), "forge-01"), 422,
       "time_mismatch"},
      {"time off by one frame", Submission(1, 1, drive, Honest().time - 1.0 / 60, Honest().stars, s.catalogue(), "forge-02"),
       422, "time_mismatch"},
      {"edited stars", Submission(1, 1, drive, Honest().time, Honest().stars - 1, s.catalogue(), "forge-03"), 422,
       "stars_mismatch"},
      {"a drive of another level", Submission(1, 2, drive, Honest().time, Honest().stars, s.catalogue(), "forge-04"), 422,
       "other_level"},
      {"a drive that does not park", Submission(1, 1, standStill, Honest().time, 3, s.catalogue(), "forge-05"), 422,
       "not_parked"},
      {"another catalogue", Submission(1, 1, drive, Honest().time, Honest().stars, "0123456789abcdef", "forge-06"), 409,
       "catalogue_version"},
      {"a drive longer than the limit", Submission(1, 1, drive + "500 axis Gaz 0\n", Honest().time, 3, s.catalogue(), "forge-07"),
       422, "drive_too_long"},
      {"a drive that is not a script", Submission(1, 1, "0.1 fly away\n", 10, 3, s.catalogue(), "forge-08"), 422,
       "bad_drive"},
      {"a level the catalogue lacks", Submission(1, 99, drive, Honest().time, 3, s.catalogue(), "forge-09"), 422,
       "no_such_level"},
  };
  for (Case& c : cases) {
    Reply r = s.Call("POST", "/v1/scores", &c.body, token);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.dump();
    EXPECT_EQ(r.body["error"], c.error) << c.what;
    EXPECT_FALSE(r.body.value("reason", "").empty()) << c.what;
  }
  json otherVersion = Submission(1, 1, drive, Honest().time, Honest().stars, s.catalogue(), "forge-10");
  otherVersion["game_version"] = "0.9.0";
  EXPECT_EQ(s.Call("POST", "/v1/scores", &otherVersion, token).body["error"], "game_version");
  json trophies = Submission(1, 1, drive, Honest().time, Honest().stars, s.catalogue(), "forge-11");
  trophies["trophies"] = 5000;
  EXPECT_EQ(s.Call("POST", "/v1/scores", &trophies, token).body["error"], "trophies_mismatch");
  EXPECT_EQ(s.Call("GET", "/v1/boards/1/1").body["entries"], 0);
}

// The settings a drive opens with are the player's own: only what the game lets a player
// choose is replayed; anything else is refused, saying what, before the level is played.
TEST_P(ServerTest, ADriveWhoseSettingsNoPlayerCanChooseIsRefusedWithAReason) {
  TestServer s(TestConfig(), Db());
  const std::string token = s.NewAccount();
  const std::string drive = Drive("g1b1");
  struct Case {
    const char* header;
    const char* error;
    const char* reasonHas;
  } cases[] = {
      {"set steering-speed 5\n", "bad_setting", "range"},
      {"set steering-speed 0.49\n", "bad_setting", "range"},
      {"set steering-speed 0\n", "bad_setting", "range"},
      {"set keys ucmak J\n", "bad_setting", "no action"},
      {"set keys geri J\n", "bad_setting", "keeps its own keys"},
      {"set keys gaz Escape\n", "bad_setting", "back key"},
      {"set pad-buttons fren PadB\n", "bad_setting", "back key"},
      {"set pad-buttons fren PadStickUp\n", "bad_setting", "menus"},
      {"set keys gaz J\nset keys fren J\n", "bad_setting", "takes keys"},
      {"set keys gaz PadA\n", "bad_drive", "gamepad button"},
      {"set keys gaz J,J\n", "bad_drive", "twice"},
      {"set steering-speed nan\n", "bad_drive", "number"},
      {"set steering-speed 1\nset steering-speed 2\n", "bad_drive", "twice"},
      {"set hint shown\n", "bad_drive", "hint seen"},
      {"set fly 1\n", "bad_drive", "unknown setting"},
  };
  int n = 0;
  for (const Case& c : cases) {
    json body = Submission(1, 1, c.header + drive, Honest().time, Honest().stars, s.catalogue(),
                           "setting-" + std::to_string(++n));
    Reply r = s.Call("POST", "/v1/scores", &body, token);
    EXPECT_EQ(r.status, 422) << c.header << r.body.dump();
    EXPECT_EQ(r.body["error"], c.error) << c.header;
    EXPECT_NE(r.body.value("reason", "").find(c.reasonHas), std::string::npos) << c.header << r.body.dump();
  }
  // A setting after the drive has begun is no setting the game writes.
  json late = Submission(1, 1, drive + "set hint seen\n", Honest().time, Honest().stars, s.catalogue(), "setting-late");
  EXPECT_EQ(s.Call("POST", "/v1/scores", &late, token).body["error"], "bad_drive");
  EXPECT_EQ(s.Call("GET", "/v1/boards/1/1").body["entries"], 0);
  // Settings a player can choose, on a drive of the axes alone: replayed, and it counts.
  json legal = Submission(1, 1, "set steering-speed 1.5\nset keys gaz J\nset pad-buttons fren -\n" + drive,
                          Honest().time, Honest().stars, s.catalogue(), "setting-legal");
  Reply ok = s.Call("POST", "/v1/scores", &legal, token);
  EXPECT_EQ(ok.status, 201) << ok.body.dump();
}

TEST_P(ServerTest, ARetryIsAnsweredAgainAndCountedOnceAndACapturedDriveIsRefused) {
  TestServer s(TestConfig(), Db());
  const std::string mine = s.NewAccount(), thief = s.NewAccount();
  json body = Submission(1, 1, Drive("g1b1"), Honest().time, Honest().stars, s.catalogue(), "req-retry-1");
  Reply first = s.Call("POST", "/v1/scores", &body, mine);
  ASSERT_EQ(first.status, 201);
  Reply again = s.Call("POST", "/v1/scores", &body, mine);
  EXPECT_EQ(again.status, 201);
  EXPECT_EQ(again.body, first.body);
  json changed = body;
  changed["stars"] = 2;
  EXPECT_EQ(s.Call("POST", "/v1/scores", &changed, mine).body["error"], "request_id_reused");
  json newId = body;
  newId["request_id"] = "req-retry-2";
  EXPECT_EQ(s.Call("POST", "/v1/scores", &newId, mine).body["error"], "drive_reused");
  // Another account sending the captured request (its own token, the same drive).
  EXPECT_EQ(s.Call("POST", "/v1/scores", &body, thief).body["error"], "drive_reused");
  Reply board = s.Call("GET", "/v1/boards/1/1");
  EXPECT_EQ(board.body["entries"], 1);
}

// A database that holds the first statement starting with `prefix`, before or after it
// runs, until Release(): one request stopped at a chosen point while another goes by.
class HoldingDb : public cps::Database {
 public:
  enum class When { Before, After };
  HoldingDb(std::unique_ptr<cps::Database> inner, std::string prefix, When when)
      : inner_(std::move(inner)), prefix_(std::move(prefix)), when_(when) {}
  std::string dialect() const override { return inner_->dialect(); }
  void Transaction(const std::function<void(cps::DbTransaction&)>& work) override {
    ++writes_;
    inner_->Transaction([&](cps::DbTransaction& tx) {
      Holding h(*this, tx);
      work(h);
    });
  }
  void Read(const std::function<void(cps::DbTransaction&)>& work) override {
    inner_->Read([&](cps::DbTransaction& tx) {
      Holding h(*this, tx);
      work(h);
    });
  }
  // The next statement that starts with the prefix is held.
  void Arm() {
    std::lock_guard<std::mutex> lock(mu_);
    armed_ = true;
    held_ = released_ = false;
  }
  // Whether a statement is held (waits for it at most `patience`).
  bool WaitHeld(std::chrono::seconds patience) {
    std::unique_lock<std::mutex> lock(mu_);
    return cv_.wait_for(lock, patience, [&] { return held_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mu_);
    released_ = true;
    cv_.notify_all();
  }
  // Write transactions begun (the held one among them).
  int writes() const { return writes_; }

 private:
  struct Holding : cps::DbTransaction {
    HoldingDb& db;
    cps::DbTransaction& tx;
    Holding(HoldingDb& d, cps::DbTransaction& t) : db(d), tx(t) {}
    std::vector<cps::DbRow> Query(const std::string& sql, const std::vector<cps::DbValue>& params) override {
      if (db.when_ == When::Before) db.MaybeHold(sql);
      auto rows = tx.Query(sql, params);
      if (db.when_ == When::After) db.MaybeHold(sql);
      return rows;
    }
    std::int64_t Changes() override { return tx.Changes(); }
    bool TryExec(const std::string& sql, const std::vector<cps::DbValue>& params) override {
      return tx.TryExec(sql, params);
    }
  };
  void MaybeHold(const std::string& sql) {
    std::unique_lock<std::mutex> lock(mu_);
    if (!armed_ || sql.compare(0, prefix_.size(), prefix_) != 0) return;
    armed_ = false;
    held_ = true;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(60), [&] { return released_; });
  }
  std::unique_ptr<cps::Database> inner_;
  std::string prefix_;
  When when_;
  std::atomic<int> writes_{0};
  std::mutex mu_;
  std::condition_variable cv_;
  bool armed_ = false, held_ = false, released_ = false;
};

// Backends waiting on a lock in a PostgreSQL database (`conninfo`).
int LockWaiters(const std::string& conninfo) {
  pqxx::connection c(conninfo);
  pqxx::nontransaction w(c);
  return w.exec1("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND datname = current_database()")[0]
      .as<int>();
}

TEST_P(ServerTest, ARequestSentAgainWhileTheFirstIsUnderWayGetsTheFirstsAnswer) {
  // The client gave up waiting and sent the request again. The first copy looked for an
  // earlier answer, found none, and is held before it looks whether the drive is known;
  // meanwhile the second copy is verified and stored. The first then finds the drive
  // known: it is its own, and its answer is the stored one, not a refusal.
  HoldingDb* holding = nullptr;
  TestServer s(TestConfig(), Db(), [&](std::unique_ptr<cps::Database> inner) {
    auto h = std::make_unique<HoldingDb>(std::move(inner), "SELECT 1 FROM drives", HoldingDb::When::Before);
    holding = h.get();
    return h;
  });
  const std::string token = s.NewAccount();
  json body = Submission(1, 1, Drive("g1b1"), Honest().time, Honest().stars, s.catalogue(), "req-twin-1");
  holding->Arm();
  Reply first;
  std::thread firstCopy([&] { first = s.Call("POST", "/v1/scores", &body, token); });
  const bool held = holding->WaitHeld(std::chrono::seconds(60));
  Reply second = s.Call("POST", "/v1/scores", &body, token);
  holding->Release();
  firstCopy.join();
  ASSERT_TRUE(held) << "the first copy never looked the drive up";
  EXPECT_EQ(second.status, 201) << second.body.dump();
  EXPECT_EQ(first.status, 201) << first.body.dump();
  EXPECT_EQ(first.body, second.body);
  EXPECT_EQ(s.Call("GET", "/v1/boards/1/1").body["entries"], 1);
  // A copy with another body under the same id, and the same drive under a new id, are
  // still refused for what they are.
  json changed = body;
  changed["stars"] = Honest().stars - 1;
  EXPECT_EQ(s.Call("POST", "/v1/scores", &changed, token).body["error"], "request_id_reused");
  json newId = body;
  newId["request_id"] = "req-twin-2";
  EXPECT_EQ(s.Call("POST", "/v1/scores", &newId, token).body["error"], "drive_reused");
}

// Runs `held` until the database holds it, then `other`, and lets `held` go on once
// `other` has answered or is seen waiting for it (a lock in PostgreSQL, the one writer
// of SQLite). Whether `held` was held.
bool OneWhileTheOtherIsHeld(HoldingDb& holding, const std::string& conninfo, const std::function<void()>& held,
                            const std::function<void()>& other) {
  holding.Arm();
  std::thread first(held);
  const bool wasHeld = holding.WaitHeld(std::chrono::seconds(60));
  const int writes = holding.writes();
  std::atomic<bool> done{false};
  std::thread second([&] {
    other();
    done = true;
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (wasHeld && !done && std::chrono::steady_clock::now() < until) {
    if (conninfo == "sqlite" ? holding.writes() > writes : LockWaiters(conninfo) > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  holding.Release();
  first.join();
  second.join();
  return wasHeld;
}

TEST_P(ServerTest, TwoSavesAtOnceKeepTheRuleOfMorePlayTime) {
  // A save has read the current one (less play time than its own) and is held there; a
  // save with more play time still comes meanwhile. The one with the most play time is
  // current at the end, and each is stored once.
  const std::string db = Db();
  HoldingDb* holding = nullptr;
  TestServer s(TestConfig(), db, [&](std::unique_ptr<cps::Database> inner) {
    auto h = std::make_unique<HoldingDb>(std::move(inner), "SELECT revision", HoldingDb::When::After);
    holding = h.get();
    return h;
  });
  const std::string token = s.NewAccount();
  auto save = [](double play) {
    return json{{"backup", std::to_string(static_cast<int>(play))}, {"record", json::object()}, {"play_seconds", play}};
  };
  const json first = save(50), less = save(100), more = save(200);
  ASSERT_EQ(s.Call("PUT", "/v1/save", &first, token).status, 200);
  Reply r1, r2;
  ASSERT_TRUE(OneWhileTheOtherIsHeld(
      *holding, db, [&] { r1 = s.Call("PUT", "/v1/save", &less, token); },
      [&] { r2 = s.Call("PUT", "/v1/save", &more, token); }));
  EXPECT_EQ(r1.status, 200) << r1.body.dump();
  EXPECT_EQ(r2.status, 200) << r2.body.dump();
  Reply now = s.Call("GET", "/v1/save", nullptr, token);
  EXPECT_EQ(now.body["current"]["play_seconds"], 200) << now.body.dump();
  std::multiset<double> history;
  for (const json& h : now.body["history"]) history.insert(h["play_seconds"].get<double>());
  EXPECT_EQ(history, (std::multiset<double>{50, 100})) << now.body.dump();
}

TEST_P(ServerTest, TwoDrivesOfOnePlayerAtOnceLeaveTheFasterOnTheBoard) {
  // A drive faster than the player's best has read that best and is held; a faster one
  // still is stored meanwhile. The board keeps the fastest.
  const std::string db = Db();
  HoldingDb* holding = nullptr;
  TestServer s(TestConfig(), db, [&](std::unique_ptr<cps::Database> inner) {
    auto h = std::make_unique<HoldingDb>(std::move(inner), "SELECT time_s, hits FROM best", HoldingDb::When::After);
    holding = h.get();
    return h;
  });
  const std::string token = s.NewAccount();
  std::vector<json> drives;
  std::vector<double> times;
  // Level 2: the first level's clock waits for the player behind its how-to-play card.
  for (double late : {0.6, 0.3, 0.0}) {
    const std::string d = Held(Drive("g1b2"), late);
    const cps::ReplayOutcome t = Truth(1, 2, d);
    ASSERT_TRUE(t.parked) << late;
    times.push_back(t.time);
    drives.push_back(Submission(1, 2, d, t.time, t.stars, s.catalogue(), "best-" + std::to_string(drives.size()) + "-r"));
  }
  ASSERT_TRUE(times[0] > times[1] && times[1] > times[2]) << "setting off later must take longer";
  ASSERT_EQ(s.Call("POST", "/v1/scores", &drives[0], token).status, 201);
  Reply r1, r2;
  ASSERT_TRUE(OneWhileTheOtherIsHeld(
      *holding, db, [&] { r1 = s.Call("POST", "/v1/scores", &drives[1], token); },
      [&] { r2 = s.Call("POST", "/v1/scores", &drives[2], token); }));
  EXPECT_EQ(r1.status, 201) << r1.body.dump();
  EXPECT_EQ(r2.status, 201) << r2.body.dump();
  Reply board = s.Call("GET", "/v1/boards/1/2");
  EXPECT_EQ(board.body["entries"], 1);
  EXPECT_NEAR(board.body["top"][0]["time"].get<double>(), times[2], 1e-6) << board.body.dump();
}

TEST_P(ServerTest, TheBoardRanksByTimeAndShowsMyNeighbours) {
  // Level 2: the first level waits for the player behind its how-to-play card.
  TestServer s(TestConfig(), Db());
  std::vector<std::string> tokens;
  std::vector<double> times;
  // Six players, each setting off a little later than the one before.
  for (int i = 0; i < 6; ++i) {
    tokens.push_back(s.NewAccount());
    const std::string drive = Held(Drive("g1b2"), 0.3 * i);
    const cps::ReplayOutcome t = Truth(1, 2, drive);
    ASSERT_TRUE(t.parked) << i;
    times.push_back(t.time);
    json body = Submission(1, 2, drive, t.time, t.stars, s.catalogue(), "rank-" + std::to_string(i) + "-xx");
    ASSERT_EQ(s.Call("POST", "/v1/scores", &body, tokens.back()).status, 201);
  }
  // A slower drive of a player already listed is accepted and leaves the board as it was.
  const std::string slower = Held(Drive("g1b2"), 3.0) + "30 axis Gaz 0\n";
  json slow = Submission(1, 2, slower, Truth(1, 2, slower).time, 3, s.catalogue(), "rank-slower");
  ASSERT_EQ(s.Call("POST", "/v1/scores", &slow, tokens[5]).status, 201);
  // The expected order: by time, a tie going to the earlier drive.
  std::vector<int> order{0, 1, 2, 3, 4, 5};
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return times[x] < times[y]; });
  ASSERT_LT(times[order[0]], times[order[5]]) << "the drives must differ in time";
  const int me = order[3];  // fourth on the board

  Reply b = s.Call("GET", "/v1/boards/1/2?top=3&around=1", nullptr, tokens[me]);
  ASSERT_EQ(b.status, 200);
  EXPECT_EQ(b.body["entries"], 6);
  ASSERT_EQ(b.body["top"].size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(b.body["top"][i]["time"].get<double>(), times[order[i]], 1e-6);
  EXPECT_EQ(b.body["me"]["rank"], 4);
  ASSERT_EQ(b.body["around"].size(), 3u);
  EXPECT_EQ(b.body["around"][0]["rank"], 3);
  EXPECT_NEAR(b.body["around"][2]["time"].get<double>(), times[order[4]], 1e-6);
  // The player with two accepted drives is one entry overall, with one level.
  Reply o = s.Call("GET", "/v1/boards/overall", nullptr, tokens[5]);
  EXPECT_EQ(o.body["entries"], 6);
  EXPECT_EQ(o.body["me"]["levels"], 1);
}

TEST_P(ServerTest, CloudSavesKeepTheOneWithMorePlayTimeAndAShortHistory) {
  cps::ServerConfig cfg = TestConfig();
  cfg.keepSaves = 3;
  TestServer s(cfg, Db());
  const std::string token = s.NewAccount();
  auto save = [&](double play, const std::string& backup) {
    json body{{"backup", backup}, {"record", {{"kupa", backup}}}, {"play_seconds", play}, {"description", "kaydediliyor"}};
    return s.Call("PUT", "/v1/save", &body, token);
  };
  EXPECT_TRUE(s.Call("GET", "/v1/save", nullptr, token).body["current"].is_null());
  struct Step {
    double play;
    const char* backup;
    const char* outcome;
    const char* current;
  } steps[] = {
      {100, "100:1_1_3_25.5:1_2_0_0:1_3_0_500", "current", "100:1_1_3_25.5:1_2_0_0:1_3_0_500"},
      {200, "200:1_1_3_20:1_2_1_30:1_3_0_500", "current", "200:1_1_3_20:1_2_1_30:1_3_0_500"},
      {150, "150:1_1_3_22:1_2_0_0:1_3_0_500", "kept_aside", "200:1_1_3_20:1_2_1_30:1_3_0_500"},
      {200, "210:1_1_3_20:1_2_1_30:1_3_0_500", "conflict", "200:1_1_3_20:1_2_1_30:1_3_0_500"},
      {200, "200:1_1_3_20:1_2_1_30:1_3_0_500", "current", "200:1_1_3_20:1_2_1_30:1_3_0_500"},  // a retry
      {300, "300:1_1_3_19:1_2_2_28:1_3_0_500", "current", "300:1_1_3_19:1_2_2_28:1_3_0_500"},
  };
  for (const Step& st : steps) {
    Reply r = save(st.play, st.backup);
    ASSERT_EQ(r.status, 200) << r.body.dump();
    EXPECT_EQ(r.body["outcome"], st.outcome) << st.backup;
    EXPECT_EQ(r.body["current"]["backup"], st.current) << st.backup;
  }
  Reply all = s.Call("GET", "/v1/save", nullptr, token);
  EXPECT_EQ(all.body["current"]["backup"], "300:1_1_3_19:1_2_2_28:1_3_0_500");
  EXPECT_EQ(all.body["current"]["record"]["kupa"], "300:1_1_3_19:1_2_2_28:1_3_0_500");
  // Three kept: the current one and the two saves before it; the conflicting one among them.
  ASSERT_EQ(all.body["history"].size(), 2u);
  EXPECT_EQ(all.body["history"][0]["backup"], "210:1_1_3_20:1_2_1_30:1_3_0_500");
  EXPECT_EQ(all.body["history"][1]["backup"], "150:1_1_3_22:1_2_0_0:1_3_0_500");
}

TEST_P(ServerTest, BodiesAreCheckedAndSizeAndRateAreBounded) {
  cps::ServerConfig cfg = TestConfig();
  cfg.maxBodyBytes = 4096;
  TestServer s(cfg, Db());
  const std::string token = s.NewAccount();
  struct Case {
    const char* what;
    std::string body;
    int status;
    const char* says;
  } cases[] = {
      {"not JSON", "{", 400, "not JSON"},
      {"not an object", "[1]", 400, "object"},
      {"an unknown field", R"({"backup":"","record":{},"play_seconds":1,"admin":true})", 400, "\"admin\""},
      {"a missing field", R"({"backup":"","record":{}})", 400, "\"play_seconds\""},
      {"a wrong type", R"({"backup":5,"record":{},"play_seconds":1})", 400, "\"backup\""},
      {"a number out of range", R"({"backup":"","record":{},"play_seconds":-1})", 400, "\"play_seconds\""},
      {"a record value that is not text", R"({"backup":"","record":{"kupa":5},"play_seconds":1})", 400, "\"kupa\""},
      {"too large", std::string(5000, ' '), 413, "larger"},
  };
  for (const Case& c : cases) {
    Reply r = s.Raw("PUT", "/v1/save", c.body, token);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_NE(r.body.value("reason", "").find(c.says), std::string::npos) << c.what << ": " << r.body.dump();
  }

  cfg.maxBodyBytes = 256 * 1024;
  cfg.accountRate = 0.01;
  cfg.accountBurst = 3;
  cfg.addressRate = 0.01;
  cfg.addressBurst = 6;
  TestServer limited(cfg, Db());
  const std::string a = limited.NewAccount();  // 1 of the address's 6
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limited.Call("GET", "/v1/me", nullptr, a).status, 200);
  Reply over = limited.Call("GET", "/v1/me", nullptr, a);
  EXPECT_EQ(over.status, 429);
  EXPECT_EQ(over.body["reason"], "too many requests from this account");
  EXPECT_EQ(limited.Call("GET", "/v1/health").status, 200);  // 6 of 6
  Reply address = limited.Call("GET", "/v1/health");
  EXPECT_EQ(address.status, 429);
  EXPECT_EQ(address.body["reason"], "too many requests from this address");
}

TEST_P(ServerTest, TheAccessLogHasALineForEachRequestAndNoSecret) {
  TestServer s(TestConfig(), Db());
  const std::string token = s.NewAccount();
  auto cred = cps::ParseCredential(token);
  s.Call("GET", "/v1/me", nullptr, token);
  json bad = Submission(1, 1, "0.1 fly\n", 1, 3, s.catalogue(), "log-check-1");
  s.Call("POST", "/v1/scores", &bad, token);
  s.Call("GET", "/v1/nothing-here");
  s.Stop();
  const std::string log = s.logText();
  EXPECT_EQ(log.find(cred->secret), std::string::npos);
  EXPECT_EQ(log.find("Bearer"), std::string::npos);
  std::istringstream in(log);
  std::string line;
  std::vector<json> lines;
  while (std::getline(in, line)) lines.push_back(json::parse(line));
  ASSERT_EQ(lines.size(), 4u) << log;
  // Each line is written once its answer has gone, so lines of quick requests may swap.
  auto find = [&](const std::string& path) {
    for (const json& l : lines)
      if (l["path"] == path) return l;
    return json();
  };
  EXPECT_EQ(find("/v1/me")["account"], cred->accountId);
  EXPECT_EQ(find("/v1/scores")["status"], 422);
  EXPECT_EQ(find("/v1/scores")["refused"], "bad_drive");
  EXPECT_EQ(find("/v1/nothing-here")["status"], 404);
  EXPECT_FALSE(find("/v1/nothing-here").contains("account"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace cptest

namespace {

// With a site folder the server also serves the browser build beside its API: the page
// at "/", the program with its type, nothing outside the folder; the API still answers.
TEST(ServerWebRoot, TheBrowserBuildIsServedBesideTheApi) {
  cptest::ScratchDir site;
  std::ofstream(site / "index.html") << "<!doctype html><title>cakarpark</title>";
  std::ofstream(site / "cakarpark.wasm", std::ios::binary) << std::string("\0asm\1\0\0\0", 8);
  std::ofstream(site / "manifest.webmanifest") << "{}";
  cps::ServerConfig c = cptest::TestConfig();
  c.webRoot = site.str();
  cptest::TestServer s(c);
  httplib::Client cl("127.0.0.1", s.port());
  auto page = cl.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<title>cakarpark</title>"), std::string::npos);
  auto wasm = cl.Get("/cakarpark.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->status, 200);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->body.size(), 8u);
  auto manifest = cl.Get("/manifest.webmanifest");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->get_header_value("Content-Type"), "application/manifest+json");
  for (const char* out : {"/../server.db", "/%2e%2e/server.db", "/nothing.js"}) {
    auto r = cl.Get(out);
    ASSERT_TRUE(r) << out;
    EXPECT_NE(r->status, 200) << out;
  }
  cptest::Reply health = s.Call("GET", "/v1/health");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.body.value("ok", false), true);
}

}  // namespace
