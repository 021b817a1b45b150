// A record damaged byte by byte still boots: within seconds, with every row that
// can still be read by its rowid, and into a store that takes writes again.
//
// Each boot runs in a child process with a time limit, so a boot that would never
// end fails the case instead of stopping the test program. CI boots a sample of
// damaged copies; CP_PREFS_DAMAGE_ALL=1 boots every byte flipped and zeroed
// (tools/damage_loop.sh runs that and prints the figures).
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/prefs.h"
#include "support/prefs_support.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cp::PrefStore;
using cp::test::TempDir;
using Rows = std::map<std::string, std::string>;

constexpr int kBootSeconds = 20;

// A played record as the game writes it (enciphered keys and values): settings,
// totals, the status and best time of 90 levels and two kept runs long enough to
// need overflow pages. Folded into prefs.db alone, as a closed store leaves it.
std::string MakeRecord(const TempDir& d) {
  const auto& s = cp::test::GameSettings();
  {
    auto store = PrefStore::OpenSqlite(d.str());
    Myprefs::Bagla(store.get(), s.prefsPassword, s.prefsSalt);
    Myprefs::SetInt(kayit::kKupa, 1168);
    Myprefs::SetString(kayit::kDil, "turkce");
    Myprefs::SetInt(kayit::kAyarKalite, 3);
    Myprefs::SetInt(kayit::kAyarSes, 1);
    for (int g = 1; g <= 2; ++g) {
      for (int b = 1; b <= 45; ++b) {
        Myprefs::SetInt(kayit::BolumDurumu(g, b), b % 4);
        Myprefs::SetFloat(kayit::EnIyiSure(g, b), 10.f + static_cast<float>(b) * 1.5f);
      }
      Myprefs::SetInt(kayit::GorevYildiz(g), 30);
    }
    Myprefs::SetInt(kayit::kTumYildiz, 60);
    for (int b = 1; b <= 2; ++b) {
      std::string ghost = "hayalet 1\n";
      for (int i = 0; i < 120; ++i) ghost += std::to_string(i * 0.1f) + " 1.5 0 " + std::to_string(b * i) + " 0 0 0 1\n";
      Myprefs::SetString(kayit::Hayalet(1, b), ghost);
    }
    Myprefs::Coz();
  }
  return cp::test::ReadFile(d / "prefs.db");
}

// The header fields the store sets back before reading a damaged file's rows.
void MendHeader(std::string& bytes) {
  if (bytes.size() < 100) return;
  auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  bytes[18] = bytes[19] = 2;
  if (be32(44) > 4) bytes.replace(44, 4, std::string("\0\0\0\4", 4));
  if ((be32(56) & 3) > 1) bytes.replace(56, 4, std::string("\0\0\0\1", 4));
}

// The rows of `bytes` that a look-up by rowid still finds whole: what any salvage
// can be asked to keep.
Rows ReadableByRowid(const TempDir& scratch, std::string bytes, const std::map<sqlite3_int64, std::pair<std::string, std::string>>& original) {
  MendHeader(bytes);
  const std::string path = scratch / "oracle.db";
  cp::test::WriteFile(path, bytes);
  Rows out;
  sqlite3* h = nullptr;
  const std::string uri = "file:" + path + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, value FROM prefs NOT INDEXED WHERE rowid = ?1", -1, &s, nullptr) ==
        SQLITE_OK) {
      for (const auto& [rowid, kv] : original) {
        sqlite3_bind_int64(s, 1, rowid);
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT &&
            sqlite3_column_type(s, 1) == SQLITE_TEXT) {
          const std::string k(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
          const std::string v(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                              static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
          if (k == kv.first && v == kv.second) out[k] = v;
        }
        sqlite3_reset(s);
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  std::error_code ec;
  fs::remove(path, ec);
  return out;
}

std::map<sqlite3_int64, std::pair<std::string, std::string>> RowsByRowid(const std::string& db) {
  std::map<sqlite3_int64, std::pair<std::string, std::string>> out;
  sqlite3* h = nullptr;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(h, "SELECT rowid, key, value FROM prefs", -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW)
    out[sqlite3_column_int64(s, 0)] = {reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                       reinterpret_cast<const char*>(sqlite3_column_text(s, 2))};
  sqlite3_finalize(s);
  sqlite3_close(h);
  return out;
}

// Opens the store in `dir` in a child process; false when it did not finish within
// the time limit (the child is killed) or died.
bool BootsInTime(const std::string& dir, std::string& why) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    try {
      auto store = PrefStore::OpenSqlite(dir);
      store.reset();
    } catch (const cp::PrefStoreError&) {
      std::_Exit(4);
    }
    std::_Exit(0);
  }
  if (pid < 0) {
    why = "fork failed";
    return false;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kBootSeconds);
  int status = 0;
  while (true) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      why = "the boot did not end within " + std::to_string(kBootSeconds) + " s";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = WIFEXITED(status) ? "the store refused to open (exit " + std::to_string(WEXITSTATUS(status)) + ")"
                            : "the boot died of signal " + std::to_string(WTERMSIG(status));
    return false;
  }
  return true;
}

struct Outcome {
  bool ok = true;
  std::string why;
  std::size_t readable = 0, kept = 0;
};

// Boots `bytes` as prefs.db and checks it from outside: every readable row kept,
// the store writable, a second boot clean.
Outcome BootDamaged(const std::string& bytes, const std::map<sqlite3_int64, std::pair<std::string, std::string>>& original) {
  TempDir dir;
  Outcome o;
  const Rows readable = ReadableByRowid(dir, bytes, original);
  o.readable = readable.size();
  cp::test::WriteFile(dir / "prefs.db", bytes);
  if (!BootsInTime(dir.str(), o.why)) {
    o.ok = false;
    return o;
  }
  std::vector<std::string> notes;
  std::unique_ptr<PrefStore> store;
  try {
    store = PrefStore::OpenSqlite(dir.str(), &notes);
  } catch (const cp::PrefStoreError& e) {
    o.ok = false;
    o.why = std::string("the second boot refused: ") + e.what();
    return o;
  }
  if (!notes.empty()) {
    o.ok = false;
    o.why = "the second boot still had to mend: " + notes.front();
    return o;
  }
  for (const auto& [k, v] : readable) {
    if (store->Find(k) == v) {
      ++o.kept;
    } else if (o.ok) {
      o.ok = false;
      o.why = "a readable row was lost";
    }
  }
  if (!store->SetString("yoklama", "1") || store->Status().pending != 0) {
    o.ok = false;
    o.why = "the store does not take writes: " + store->Status().lastError;
  }
  if (fs::exists(dir / "prefs.db.salvage")) {
    o.ok = false;
    o.why = "a salvage copy was left behind";
  }
  return o;
}

struct Record {
  std::string bytes;
  std::map<sqlite3_int64, std::pair<std::string, std::string>> rows;
};

const Record& TheRecord() {
  static const Record r = [] {
    TempDir d;
    Record rec;
    rec.bytes = MakeRecord(d);
    rec.rows = RowsByRowid(d / "prefs.db");
    return rec;
  }();
  return r;
}

std::size_t PageOf(const std::string& /*bytes*/, int page) { return static_cast<std::size_t>(page - 1) * 4096; }

// The table's leaf pages (type 13), by page number.
std::vector<int> TableLeaves(const std::string& bytes) {
  std::vector<int> out;
  for (int p = 2; PageOf(bytes, p) < bytes.size(); ++p)
    if (bytes[PageOf(bytes, p)] == 13) out.push_back(p);
  return out;
}

TEST(PrefsDamage, RecordSpansSeveralLeaves) {
  const Record& r = TheRecord();
  EXPECT_GE(r.rows.size(), 180u);
  EXPECT_GE(TableLeaves(r.bytes).size(), 3u);
}

// Single damages that once hung the boot, stopped every start, left the store
// read-only for good or lost a readable row.
TEST(PrefsDamage, KnownShapesBootWithEverythingReadable) {
  const Record& r = TheRecord();
  struct Case {
    std::string name;
    std::size_t at;
    char value;
  };
  std::vector<Case> cases = {
      {"write version", 18, 3},        {"read version", 19, 3},         {"write version 1", 18, 1},
      {"schema format", 47, 5},        {"schema format high byte", 44, '\x80'},
      {"text encoding", 59, 2},        {"text encoding UTF-16BE", 59, 3},
  };
  // Every leaf of the table with its cell count raised (the low byte of the count).
  for (int leaf : TableLeaves(r.bytes)) {
    cases.push_back({"leaf " + std::to_string(leaf) + " cell count 252", PageOf(r.bytes, leaf) + 4, '\xfc'});
    cases.push_back({"leaf " + std::to_string(leaf) + " cell count high byte", PageOf(r.bytes, leaf) + 3, '\x01'});
    cases.push_back({"leaf " + std::to_string(leaf) + " first cell pointer", PageOf(r.bytes, leaf) + 8, '\x00'});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = r.bytes;
    bytes[c.at] = c.value;
    const Outcome o = BootDamaged(bytes, r.rows);
    EXPECT_TRUE(o.ok) << o.why << " (kept " << o.kept << " of " << o.readable << " readable rows)";
  }
}

// Every byte flipped and zeroed, one at a time: a sample in CI, all of them with
// CP_PREFS_DAMAGE_ALL=1.
TEST(PrefsDamage, SingleByteDamageBoots) {
  const Record& r = TheRecord();
  const bool all = std::getenv("CP_PREFS_DAMAGE_ALL") != nullptr;
  const std::size_t stride = all ? 1 : 401;
  long boots = 0, failures = 0, readableLost = 0;
  std::size_t readable = 0, kept = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < r.bytes.size(); at += (at < 100 && !all ? 7 : stride)) {
    for (int mode = 0; mode < 2; ++mode) {
      std::string bytes = r.bytes;
      const char was = bytes[at];
      bytes[at] = mode == 0 ? static_cast<char>(~was) : '\0';
      if (bytes[at] == was) continue;
      ++boots;
      const Outcome o = BootDamaged(bytes, r.rows);
      readable += o.readable;
      kept += o.kept;
      if (!o.ok) {
        ++failures;
        if (o.kept < o.readable) ++readableLost;
        if (failures <= 20)
          ADD_FAILURE() << "byte " << at << (mode == 0 ? " flipped" : " zeroed") << ": " << o.why << " (kept "
                        << o.kept << " of " << o.readable << " readable rows)";
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("damages booted: %ld of a %zu-byte record, failed: %ld, losing a readable row: %ld, "
              "readable rows kept: %zu of %zu, %.1f s\n",
              boots, r.bytes.size(), failures, readableLost, kept, readable, seconds);
}

}  // namespace
