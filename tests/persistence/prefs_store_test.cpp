// The SQLite preference store: durability, reopening, damaged files, the lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "persistence/Myprefs.h"
#include "platform/prefs.h"
#include "support/fault_vfs.h"
#include "support/prefs_support.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cp::PrefStore;
using cp::test::TempDir;

// Reads one value with a connection of its own, as another process would.
std::optional<std::string> ReadRaw(const std::string& db, const std::string& key) {
  sqlite3* h = nullptr;
  std::optional<std::string> out;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return out;
}

TEST(SqliteStore, WritesAreCommittedBeforeSetStringReturns) {
  TempDir dir;
  auto store = PrefStore::OpenSqlite(dir.str());
  store->SetString("a", "1");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), "1");
  store->SetString("a", "2");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), "2");
  store->DeleteKey("a");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), std::nullopt);
  EXPECT_TRUE(fs::exists(dir / "prefs.db-wal"));  // WAL mode
}

TEST(SqliteStore, ReopenedStoreHoldsEverything) {
  TempDir dir;
  const std::string data = dir / "yeni/alt";  // created when missing
  {
    auto store = PrefStore::OpenSqlite(data);
    store->SetString("b", "iki");
    store->SetString("a", "bir");
    store->SetString("bos", "");
    store->SetString("b", "üç");
    store->Save();
  }
  std::vector<std::string> notes;
  auto store = PrefStore::OpenSqlite(data, &notes);
  EXPECT_TRUE(notes.empty());
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(store->All(), (Rows{{"a", "bir"}, {"b", "üç"}, {"bos", ""}}));
  EXPECT_EQ(store->Find("bos"), std::optional<std::string>(""));
  EXPECT_EQ(store->Find("yok"), std::nullopt);
  EXPECT_EQ(store->GetString("yok", "v"), "v");
  EXPECT_TRUE(store->HasKey("bos"));
  store->DeleteAll();
  EXPECT_TRUE(store->All().empty());
}

TEST(SqliteStore, MyprefsValuesSurviveReopen) {
  TempDir dir;
  const auto& s = cp::test::GameSettings();
  {
    auto store = PrefStore::OpenSqlite(dir.str());
    Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
    Myprefs::SetInt("kupa", 1234);
    Myprefs::SetFloat("s:g1b1", 37.25f);
    Myprefs::SetString("Dil", "turkce");
    Myprefs::Coz();
  }
  auto store = PrefStore::OpenSqlite(dir.str());
  Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
  EXPECT_EQ(Myprefs::GetInt("kupa"), 1234);
  EXPECT_EQ(Myprefs::GetFloat("s:g1b1"), 37.25f);
  EXPECT_EQ(Myprefs::GetString("Dil"), "turkce");
  Myprefs::Coz();
}

// Ways a prefs.db can be damaged; each is moved aside and replaced by a fresh store
// holding every row that could still be read.
struct Damage {
  const char* name;
  void (*make)(const TempDir&);
  std::size_t intactAtLeast;  // rows that must come through whole
};

void Garbage(const TempDir& d) {
  cp::test::WriteFile(d / "prefs.db", "this is not a database, just some garbage bytes\n");
  cp::test::WriteFile(d / "prefs.db-wal", "wal garbage");
}

std::string Key(int i) { return "key" + std::to_string(i); }
const std::string kValue(200, 'x');

// A store of 2000 rows of 200 bytes, folded into prefs.db alone; its bytes.
std::string FullStore(const TempDir& d) {
  // Written in one transaction, the store's table as the store makes it.
  sqlite3* h = nullptr;
  sqlite3_open((d / "prefs.db").c_str(), &h);
  sqlite3_exec(h, "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, "INSERT INTO prefs VALUES(?1, ?2)", -1, &s, nullptr);
  for (int i = 0; i < 2000; ++i) {
    sqlite3_bind_text(s, 1, Key(i).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, kValue.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  return cp::test::ReadFile(d / "prefs.db");
}

void Truncated(const TempDir& d) {
  // Overwrite the middle of the file: pages the b-tree points to turn to noise.
  const std::string db = d / "prefs.db";
  std::string bytes = FullStore(d);
  ASSERT_GT(bytes.size(), 40000u);
  for (std::size_t i = 8192; i < bytes.size() - 4096; i += 7) bytes[i] = static_cast<char>(i * 31);
  cp::test::WriteFile(db, bytes);
}

// One page in the middle turns to noise: the rows on every other page are still there.
void OneBadPage(const TempDir& d) {
  const std::string db = d / "prefs.db";
  std::string bytes = FullStore(d);
  const std::size_t page = 4096, at = bytes.size() / page / 2 * page;
  for (std::size_t i = at; i < at + page; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  cp::test::WriteFile(db, bytes);
}

void ForeignSchema(const TempDir& d) {
  sqlite3* h = nullptr;
  sqlite3_open((d / "prefs.db").c_str(), &h);
  sqlite3_exec(h, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

void Empty(const TempDir& d) { cp::test::WriteFile(d / "prefs.db", ""); }
void OneByte(const TempDir& d) { cp::test::WriteFile(d / "prefs.db", "S"); }

TEST(SqliteStore, DamagedDatabaseIsMovedAsideAndAFreshOneUsed) {
  // A bad page holds at most 19 of the 200-byte rows.
  const Damage cases[] = {{"garbage", Garbage, 0},          {"overwritten pages", Truncated, 0},
                          {"one bad page", OneBadPage, 1981}, {"foreign schema", ForeignSchema, 0},
                          {"empty file", Empty, 0},          {"one byte", OneByte, 0}};
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string before = cp::test::ReadFile(dir / "prefs.db");
    std::vector<std::string> notes;
    auto store = PrefStore::OpenSqlite(dir.str(), &notes);
    ASSERT_EQ(notes.size(), 1u);

    std::vector<fs::path> moved;
    for (const auto& e : fs::directory_iterator(dir.str()))
      if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) moved.push_back(e.path());
    ASSERT_FALSE(moved.empty());
    std::sort(moved.begin(), moved.end());
    const fs::path aside = moved.front();  // the -wal/-shm companions sort after it
    const std::string stamp = aside.filename().string().substr(std::string("prefs.db.corrupt-").size());
    EXPECT_EQ(stamp.size(), 15u) << stamp;  // YYYYMMDD-HHMMSS
    EXPECT_EQ(stamp[8], '-');
    EXPECT_TRUE(cp::test::ReadFile(aside.string()) == before) << "the damaged file was changed before moving";
    if (std::string(c.name) == "garbage") {
      EXPECT_EQ(cp::test::ReadFile(aside.string() + "-wal"), "wal garbage");
    }
    EXPECT_NE(notes[0].find(dir / "prefs.db"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(aside.string()), std::string::npos) << notes[0];

    // Rows on intact pages come through whole, and the repair says how many rows.
    const auto rows = store->All();
    std::size_t intact = 0;
    for (const auto& [k, v] : rows)
      if (k.rfind("key", 0) == 0 && v == kValue) ++intact;
    EXPECT_GE(intact, c.intactAtLeast) << "of " << rows.size() << " rows read";
    if (c.make == Garbage || c.make == ForeignSchema || c.make == Empty || c.make == OneByte) {
      EXPECT_TRUE(rows.empty()) << rows.size() << " rows";
    }
    const cp::PrefStoreStatus st = store->Status();
    ASSERT_EQ(st.repairs.size(), 1u);
    EXPECT_EQ(st.repairs[0].rowsSaved, rows.size());
    EXPECT_EQ(st.repairs[0].asidePath, aside.string());
    EXPECT_EQ(st.pending, 0u);

    store->SetString("k", "v");
    store.reset();
    notes.clear();
    store = PrefStore::OpenSqlite(dir.str(), &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(store->GetString("k"), "v");
    EXPECT_EQ(store->All().size(), rows.size() + 1);
    EXPECT_TRUE(store->Status().repairs.empty());
  }
}

// Changes one byte of a key stored in the key index (not in the table): the index
// stays well-formed, so quick_check passes, but a look-up by that key finds nothing.
void SpoilKeyIndex(const std::string& db, const std::string& key) {
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_stmt* s = nullptr;
  int root = 0, pageSize = 0;
  sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'prefs'", -1, &s,
                     nullptr);
  if (sqlite3_step(s) == SQLITE_ROW) root = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW) pageSize = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  sqlite3_close(h);
  ASSERT_GT(root, 0);
  std::string bytes = cp::test::ReadFile(db);
  const std::size_t page = static_cast<std::size_t>(root - 1) * static_cast<std::size_t>(pageSize);
  const std::size_t at = bytes.find(key, page);
  ASSERT_NE(at, std::string::npos);
  ASSERT_LT(at, page + static_cast<std::size_t>(pageSize)) << "the key is not on the index page";
  bytes[at + key.size() - 1] = '~';  // sorts after every digit: the order still holds
  cp::test::WriteFile(db, bytes);
}

std::string Check(const std::string& db, const char* pragma) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  std::string out;
  sqlite3_prepare_v2(h, pragma, -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(h);
  return out;
}

TEST(SqliteStore, DamagedKeyIndexIsRepairedWithEveryRow) {
  TempDir dir;
  {
    auto store = PrefStore::OpenSqlite(dir.str());
    for (int i = 0; i < 30; ++i) store->SetString(Key(i), "v" + std::to_string(i));
  }
  SpoilKeyIndex(dir / "prefs.db", Key(17));
  if (HasFatalFailure()) return;
  ASSERT_EQ(Check(dir / "prefs.db", "PRAGMA quick_check"), "ok") << "the fixture should pass quick_check";
  ASSERT_NE(Check(dir / "prefs.db", "PRAGMA integrity_check"), "ok");

  std::vector<std::string> notes;
  auto store = PrefStore::OpenSqlite(dir.str(), &notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("saved 30 entries"), std::string::npos) << notes[0];
  ASSERT_EQ(store->Status().repairs.size(), 1u);
  EXPECT_EQ(store->Status().repairs[0].rowsSaved, 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(store->Find(Key(i)), "v" + std::to_string(i)) << i;
  // The fresh file is sound and finds every key by its index.
  store.reset();
  EXPECT_EQ(Check(dir / "prefs.db", "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", Key(17)), "v17");
}

TEST(SqliteStore, InterruptedRepairIsFinishedByTheNextOpen) {
  // A repair that died after writing the repaired file but before it took the
  // damaged one's place: the repaired file wins, the damaged one is kept aside.
  TempDir dir;
  {
    auto store = PrefStore::OpenSqlite(dir.str());
    store->SetString("kurtarilan", "1");
  }
  fs::rename(dir / "prefs.db", dir / "prefs.db.repair");
  Garbage(dir);
  cp::test::WriteFile(dir / "prefs.db.repair-tmp", "half written");
  std::vector<std::string> notes;
  auto store = PrefStore::OpenSqlite(dir.str(), &notes);
  EXPECT_EQ(store->GetString("kurtarilan"), "1");
  EXPECT_FALSE(fs::exists(dir / "prefs.db.repair"));
  EXPECT_FALSE(fs::exists(dir / "prefs.db.repair-tmp"));
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(notes[0].find("interrupted"), std::string::npos) << notes[0];
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir.str()))
    if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 2);  // the garbage and its -wal
}

// Another program holds the write lock of the store (a write transaction of its own).
class HeldLock {
 public:
  explicit HeldLock(const std::string& db) {
    sqlite3_open(db.c_str(), &h_);
    ok_ = sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldLock() { Release(); }
  void Release() {
    if (h_) {
      sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(h_);
    }
    h_ = nullptr;
  }
  bool ok() const { return ok_; }

 private:
  sqlite3* h_ = nullptr;
  bool ok_ = false;
};

TEST(SqliteStore, WriteRefusedByAHeldLockStaysInForceAndGoesOutLater) {
  TempDir dir;
  cp::SqliteStoreOptions options;
  options.busyTimeoutMs = 50;
  auto store = PrefStore::OpenSqlite(dir.str(), nullptr, options);
  ASSERT_TRUE(store->SetString("a", "1"));
  HeldLock lock(dir / "prefs.db");
  ASSERT_TRUE(lock.ok());

  EXPECT_FALSE(store->SetString("a", "2"));
  EXPECT_FALSE(store->SetString("b", "3"));
  EXPECT_FALSE(store->DeleteKey("a"));
  EXPECT_FALSE(store->SetString("a", "4"));
  EXPECT_EQ(store->Find("a"), "4");  // in force for the run
  EXPECT_EQ(store->Find("b"), "3");
  cp::PrefStoreStatus st = store->Status();
  EXPECT_EQ(st.pending, 2u);
  EXPECT_EQ(st.problem, cp::PrefSaveProblem::Locked);
  EXPECT_NE(st.lastError.find(dir / "prefs.db"), std::string::npos) << st.lastError;
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), "1");  // nothing half-written meanwhile

  lock.Release();
  EXPECT_TRUE(store->Save());
  st = store->Status();
  EXPECT_EQ(st.pending, 0u);
  EXPECT_EQ(st.problem, cp::PrefSaveProblem::None);
  EXPECT_TRUE(st.lastError.empty());
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), "4");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "b"), "3");
}

TEST(SqliteStore, PendingChangesAreTriedOnceMoreWhenTheStoreCloses) {
  TempDir dir;
  cp::SqliteStoreOptions options;
  options.busyTimeoutMs = 20;
  {
    auto store = PrefStore::OpenSqlite(dir.str(), nullptr, options);
    {
      HeldLock lock(dir / "prefs.db");
      ASSERT_TRUE(lock.ok());
      EXPECT_FALSE(store->SetString("son", "yazildi"));
    }
  }
  auto store = PrefStore::OpenSqlite(dir.str());
  EXPECT_EQ(store->GetString("son"), "yazildi");
}

TEST(SqliteStore, SecondOpenWhileHeldIsRefused) {
  TempDir dir;
  auto first = PrefStore::OpenSqlite(dir.str());
  first->SetString("a", "1");
  try {
    PrefStore::OpenSqlite(dir.str());
    FAIL() << "second open succeeded";
  } catch (const cp::PrefStoreError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("is in use by another running copy of the game"), std::string::npos) << what;
    EXPECT_NE(what.find(dir / "prefs.db"), std::string::npos) << what;
  }
  EXPECT_EQ(first->GetString("a"), "1");  // the holder is untouched
  first.reset();
  auto again = PrefStore::OpenSqlite(dir.str());
  EXPECT_EQ(again->GetString("a"), "1");
}

TEST(SqliteStore, UnusableFolderIsAnError) {
  TempDir dir;
  cp::test::WriteFile(dir / "dosya", "x");
  EXPECT_THROW(PrefStore::OpenSqlite(dir / "dosya"), cp::PrefStoreError);
}

}  // namespace

namespace {

// A damaged store on a full disk: the repaired file cannot be written yet. The game
// plays on with what could be read, the damaged file stays untouched where it is, and
// the repair goes through once there is room.
TEST(SqliteStore, RepairThatCannotBeWrittenYetWaitsForRoom) {
  TempDir dir;
  {
    auto store = PrefStore::OpenSqlite(dir.str());
    for (int i = 0; i < 30; ++i) store->SetString(Key(i), "v" + std::to_string(i));
  }
  SpoilKeyIndex(dir / "prefs.db", Key(17));
  if (HasFatalFailure()) return;
  const std::string before = cp::test::ReadFile(dir / "prefs.db");
  cp::test::FaultVfs& f = cp::test::FaultVfs::Install();
  f.watch = "prefs.db";
  f.fullFromWrite = 1;
  cp::SqliteStoreOptions o;
  o.vfs = cp::test::FaultVfs::kName;
  std::vector<std::string> notes;
  auto store = PrefStore::OpenSqlite(dir.str(), &notes, o);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("cannot write the repaired store yet"), std::string::npos) << notes[0];
  EXPECT_EQ(store->Find(Key(17)), "v17");  // read without the index
  EXPECT_EQ(store->All().size(), 30u);
  EXPECT_FALSE(store->SetString("yeni", "1"));
  cp::PrefStoreStatus st = store->Status();
  EXPECT_GT(st.pending, 0u);
  EXPECT_EQ(st.problem, cp::PrefSaveProblem::DiskFull);
  EXPECT_TRUE(st.repairs.empty());
  EXPECT_TRUE(cp::test::ReadFile(dir / "prefs.db") == before) << "the damaged file was touched";

  f.fullFromWrite = 0;
  EXPECT_TRUE(store->Save());
  st = store->Status();
  EXPECT_EQ(st.pending, 0u);
  ASSERT_EQ(st.repairs.size(), 1u);
  EXPECT_EQ(st.repairs[0].rowsSaved, 31u);
  EXPECT_TRUE(cp::test::ReadFile(st.repairs[0].asidePath) == before);
  store.reset();
  cp::test::FaultVfs::Install();
  store = PrefStore::OpenSqlite(dir.str());
  EXPECT_EQ(store->All().size(), 31u);
  EXPECT_EQ(store->GetString("yeni"), "1");
  EXPECT_TRUE(store->Status().repairs.empty());
}

}  // namespace

namespace {

// On a full disk the WAL's shared-memory index cannot be made, which stops every
// read; the store then keeps that index in its own memory (it holds the only lock on
// the store anyway) and reads and writes as usual.
TEST(SqliteStore, OpensWhenTheSharedIndexCannotBeMade) {
  TempDir dir;
  PrefStore::OpenSqlite(dir.str())->SetString("a", "1");
  cp::test::FaultVfs& f = cp::test::FaultVfs::Install();
  f.watch = "prefs.db";
  f.failShm = true;
  cp::SqliteStoreOptions o;
  o.vfs = cp::test::FaultVfs::kName;
  auto store = PrefStore::OpenSqlite(dir.str(), nullptr, o);
  EXPECT_GT(f.injected, 0);
  EXPECT_EQ(store->GetString("a"), "1");
  EXPECT_TRUE(store->SetString("b", "2"));
  store.reset();
  cp::test::FaultVfs::Install();
  store = PrefStore::OpenSqlite(dir.str());
  EXPECT_EQ(store->GetString("b"), "2");
}

}  // namespace

namespace {

// Damage that appears while the game runs is found by the next write: the store is
// repaired from what the game has in force, and the write goes through.
TEST(SqliteStore, DamageFoundByAWriteIsRepairedFromTheRecordInForce) {
  TempDir dir;
  auto store = PrefStore::OpenSqlite(dir.str());
  for (int i = 0; i < 30; ++i) store->SetString(Key(i), "v" + std::to_string(i));
  ASSERT_TRUE(store->Save());  // the rows now live in prefs.db itself

  // Noise over the key index, then a write by another connection, so that the store's
  // next transaction reads its pages from the file again.
  sqlite3* h = nullptr;
  sqlite3_open((dir / "prefs.db").c_str(), &h);
  sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);  // pages come from the file
  sqlite3_stmt* s = nullptr;
  int root = 0;
  sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW) root = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  ASSERT_GT(root, 1);
  {
    std::fstream file(dir / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(root - 1) * 4096);
    const std::string noise(4096, '\x5a');  // not even a page type
    file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  sqlite3_exec(h, "CREATE TABLE baska(x)", nullptr, nullptr, nullptr);
  sqlite3_close(h);

  EXPECT_TRUE(store->SetString(Key(3), "yeni"));
  const cp::PrefStoreStatus st = store->Status();
  ASSERT_EQ(st.repairs.size(), 1u);
  EXPECT_EQ(st.repairs[0].rowsSaved, 30u);
  EXPECT_EQ(st.pending, 0u);
  store.reset();
  store = PrefStore::OpenSqlite(dir.str());
  EXPECT_TRUE(store->Status().repairs.empty());
  EXPECT_EQ(store->All().size(), 30u);
  EXPECT_EQ(store->GetString(Key(3)), "yeni");
  EXPECT_EQ(store->GetString(Key(29)), "v29");
}

}  // namespace

namespace {

// A batch writes nothing until its end, then everything in one transaction; an
// inner batch's end writes nothing yet; reads see the held writes at once.
TEST(SqliteStore, ABatchWritesOnceAtItsEnd) {
  TempDir dir;
  auto store = PrefStore::OpenSqlite(dir.str());
  ASSERT_TRUE(store->SetString("a", "0"));
  store->BeginBatch();
  store->SetString("a", "1");
  store->SetString("b", "2");
  store->BeginBatch();
  store->DeleteKey("c");
  store->SetString("c", "3");
  EXPECT_FALSE(store->EndBatch());  // the outer batch is still open
  EXPECT_EQ(store->Find("a"), "1");
  EXPECT_EQ(store->Find("c"), "3");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), "0");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "b"), std::nullopt);
  EXPECT_EQ(store->Status().pending, 3u);
  EXPECT_TRUE(store->EndBatch());
  EXPECT_EQ(store->Status().pending, 0u);
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "a"), "1");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "b"), "2");
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "c"), "3");
  // After the batch, every write goes out at once again.
  EXPECT_TRUE(store->SetString("d", "4"));
  EXPECT_EQ(ReadRaw(dir / "prefs.db", "d"), "4");
}

// Through Myprefs: the scoped batch writes at its end, and Bitir says whether it did.
TEST(SqliteStore, MyprefsBatchWritesWhenItGoes) {
  TempDir dir;
  const auto& s = cp::test::GameSettings();
  auto store = PrefStore::OpenSqlite(dir.str());
  Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
  {
    Myprefs::Toplu t;
    Myprefs::SetInt("kupa", 7);
    EXPECT_EQ(Myprefs::GetInt("kupa"), 7);
    EXPECT_EQ(ReadRaw(dir / "prefs.db", Myprefs::Encrypt("kupa", s.prefsPassword)), std::nullopt);
  }
  EXPECT_EQ(ReadRaw(dir / "prefs.db", Myprefs::Encrypt("kupa", s.prefsPassword)), Myprefs::Encrypt("7", s.prefsPassword));
  Myprefs::Toplu t;
  Myprefs::SetInt("kupa", 8);
  EXPECT_TRUE(t.Bitir());
  EXPECT_EQ(ReadRaw(dir / "prefs.db", Myprefs::Encrypt("kupa", s.prefsPassword)), Myprefs::Encrypt("8", s.prefsPassword));
  Myprefs::Coz();
}

}  // namespace

namespace {

// A lock another program holds while a result is written never holds the frame up for
// long: the write waits about a frame, then the change waits in the store; the open and
// the last write at the close may wait the whole busy timeout.
TEST(SqliteStore, AWriteWaitsAboutAFrameForALockNotTheWholeTimeout) {
  TempDir dir;
  PrefStore::OpenSqlite(dir.str())->SetString("a", "0");
  cp::test::FaultVfs& f = cp::test::FaultVfs::Install();
  f.watch = "prefs.db";
  cp::SqliteStoreOptions o;
  o.vfs = cp::test::FaultVfs::kName;
  o.busyTimeoutMs = 2000;
  auto store = PrefStore::OpenSqlite(dir.str(), nullptr, o);
  f.holdLock = true;
  f.sleptUs = 0;
  EXPECT_FALSE(store->SetString("a", "1"));
  EXPECT_EQ(store->Status().problem, cp::PrefSaveProblem::Locked);
  EXPECT_LE(f.sleptUs, 20'000) << "a write waited " << f.sleptUs / 1000 << " ms for the lock";
  EXPECT_FALSE(store->SetString("b", "2"));  // failing: no wait at all
  EXPECT_LE(f.sleptUs, 20'000);
  f.holdLock = false;
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(store->GetString("a"), "1");
  store.reset();
  cp::test::FaultVfs::Install();
  EXPECT_EQ(PrefStore::OpenSqlite(dir.str())->GetString("b"), "2");
}

}  // namespace
