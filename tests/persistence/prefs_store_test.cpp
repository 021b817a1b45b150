// The SQLite preference store: durability, reopening, damaged files, the lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "persistence/Myprefs.h"
#include "platform/prefs.h"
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

// Ways a prefs.db can be damaged; each is moved aside and a fresh store is used.
struct Damage {
  const char* name;
  void (*make)(const TempDir&);
};

void Garbage(const TempDir& d) {
  cp::test::WriteFile(d / "prefs.db", "this is not a database, just some garbage bytes\n");
  cp::test::WriteFile(d / "prefs.db-wal", "wal garbage");
}

void Truncated(const TempDir& d) {
  {
    auto store = PrefStore::OpenSqlite(d.str());
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    store->Save();
  }
  // Overwrite the middle of the file: pages the b-tree points to turn to noise.
  const std::string db = d / "prefs.db";
  fs::remove(d / "prefs.db-wal");
  fs::remove(d / "prefs.db-shm");
  std::string bytes = cp::test::ReadFile(db);
  ASSERT_GT(bytes.size(), 40000u);
  for (std::size_t i = 8192; i < bytes.size() - 4096; i += 7) bytes[i] = static_cast<char>(i * 31);
  cp::test::WriteFile(db, bytes);
}

void ForeignSchema(const TempDir& d) {
  sqlite3* h = nullptr;
  sqlite3_open((d / "prefs.db").c_str(), &h);
  sqlite3_exec(h, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

TEST(SqliteStore, DamagedDatabaseIsMovedAsideAndAFreshOneUsed) {
  const Damage cases[] = {{"garbage", Garbage}, {"overwritten pages", Truncated}, {"foreign schema", ForeignSchema}};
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

    EXPECT_TRUE(store->All().empty());
    store->SetString("k", "v");
    store.reset();
    notes.clear();
    store = PrefStore::OpenSqlite(dir.str(), &notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(store->GetString("k"), "v");
  }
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
