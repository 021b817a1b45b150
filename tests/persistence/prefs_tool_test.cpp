// The `prefs` command line tool. It is part of the game executable; its source is
// compiled into this test program directly.
#include "app/prefs_tool.h"
#include "persistence/Myprefs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/prefs_support.h"
#include "temp_dir.h"

namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result Prefs(const std::string& dir, std::vector<std::string> args, const std::vector<std::string>& bolumler = {}) {
  std::ostringstream out, err;
  int code = RunPrefsTool(args, dir, cp::test::GameSettings(), bolumler, out, err);
  return {code, out.str(), err.str()};
}

TEST(PrefsTool, SetGetAndListDecipheredValues) {
  cp::test::TempDir dir;
  EXPECT_EQ(Prefs(dir.str(), {"set", "kupa", "350"}).code, 0);
  EXPECT_EQ(Prefs(dir.str(), {"prefs", "set", "Dil", "türkçe dil"}).code, 0);
  EXPECT_EQ(Prefs(dir.str(), {"set", "bos", ""}).code, 0);

  Result got = Prefs(dir.str(), {"get", "kupa"});
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, "350\n");
  EXPECT_EQ(Prefs(dir.str(), {"get", "Dil"}).out, "türkçe dil\n");
  EXPECT_EQ(Prefs(dir.str(), {"get", "bos"}).out, "\n");

  Result list = Prefs(dir.str(), {"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "Dil=türkçe dil\nbos=\nkupa=350\n");

  // What the tool wrote is what the game reads.
  auto store = cp::PrefStore::OpenSqlite(dir.str());
  Myprefs::Bagla(store.get(), cp::test::GameSettings().prefsPassword, cp::test::GameSettings().prefsSalt);
  EXPECT_EQ(Myprefs::GetInt("kupa"), 350);
  EXPECT_FALSE(store->HasKey("kupa"));
  Myprefs::Coz();
}

// The levels' keys come first, in the order they are given (the catalogue's): level 10
// after level 9; keys of no level given follow, sorted, a stale level's among them.
TEST(PrefsTool, ListsTheLevelsKeysInTheirOwnOrder) {
  cp::test::TempDir dir;
  for (const char* k : {"kupa", "d:g1b10", "s:g1b2", "d:g1b2", "d:g1b9", "d:g1b1", "d:g2b1", "d:g1b99"})
    ASSERT_EQ(Prefs(dir.str(), {"set", k, "1"}).code, 0) << k;
  const std::vector<std::string> bolumler = {"d:g1b1", "s:g1b1", "d:g1b2", "s:g1b2", "d:g1b9", "s:g1b9",
                                             "d:g1b10", "s:g1b10", "d:g2b1", "s:g2b1"};
  EXPECT_EQ(Prefs(dir.str(), {"list"}, bolumler).out,
            "d:g1b1=1\nd:g1b2=1\ns:g1b2=1\nd:g1b9=1\nd:g1b10=1\nd:g2b1=1\nd:g1b99=1\nkupa=1\n");
}

TEST(PrefsTool, AbsentKeyPrintsNothingAndFails) {
  cp::test::TempDir dir;
  Result r = Prefs(dir.str(), {"get", "kupa"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("kupa"), std::string::npos);
}

TEST(PrefsTool, BadUsageExitsWithTwo) {
  cp::test::TempDir dir;
  const std::vector<std::string> cases[] = {
      {}, {"prefs"}, {"get"}, {"get", "a", "b"}, {"set", "a"}, {"set", "a", "b", "c"}, {"list", "x"}, {"sil", "a"},
  };
  for (const auto& args : cases) {
    Result r = Prefs(dir.str(), args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));  // nothing opened on bad usage
}

TEST(PrefsTool, StoreInUseIsReported) {
  cp::test::TempDir dir;
  auto held = cp::PrefStore::OpenSqlite(dir.str());
  Result r = Prefs(dir.str(), {"list"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("in use by another running copy of the game"), std::string::npos) << r.err;
}

}  // namespace
