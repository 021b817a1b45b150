// Myprefs throughput: sets and gets per second over the in-memory and the SQLite
// store, with and without the derived-key cache, and a level panel opening
// (20 level boxes, each reading its status and best time, and creating them on
// the first display).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/DriveSave.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/prefs.h"
#include "sim/run_settings.h"

namespace {

const OyunAyarlari& GameSettings() {
  static const OyunAyarlari s = cp::RunSettings::Load(CP_SOURCE_ASSETS "/settings.json").game;
  return s;
}

// Attaches Myprefs to the store kind chosen by the benchmark's first argument
// (0 in memory, 1 SQLite in a temporary folder) and sets the key cache from the second.
class Bench {
 public:
  explicit Bench(const benchmark::State& state) {
    if (state.range(0) == 1) {
      char tmpl[] = "/tmp/cp-bench-prefs-XXXXXX";
      dir_ = ::mkdtemp(tmpl);
      store_ = cp::PrefStore::OpenSqlite(dir_);
    } else {
      store_ = cp::PrefStore::CreateInMemory();
    }
    Myprefs::Bagla(store_.get(), GameSettings().prefsPassword, GameSettings().prefsSalt);
    Myprefs::KeyCache(state.range(1) == 1);
  }
  ~Bench() {
    Myprefs::Coz();
    store_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
  std::unique_ptr<cp::PrefStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  Bench bench(state);
  int i = 0;
  for (auto _ : state) {
    Myprefs::SetInt(kayit::BolumDurumu(1, 1 + i % 20), i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_GetInt(benchmark::State& state) {
  Bench bench(state);
  for (int b = 1; b <= 20; ++b) Myprefs::SetInt(kayit::BolumDurumu(1, b), b % 5);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Myprefs::GetInt(kayit::BolumDurumu(1, 1 + i % 20)));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

// One level panel opening: per box HasKey of the status; on the first display
// SetInt status + SetFloat best time + GetInt status; then GetInt status and
// GetFloat best time. Third argument: 1 first display (store emptied before each
// opening, outside the timing), 0 a later display.
void BM_LevelPanel(benchmark::State& state) {
  Bench bench(state);
  const bool first = state.range(2) == 1;
  for (auto _ : state) {
    if (first) {
      state.PauseTiming();
      Myprefs::DeleteAll();
      state.ResumeTiming();
    }
    for (int b = 1; b <= 20; ++b) {
      const std::string status = kayit::BolumDurumu(1, b);
      const std::string best = kayit::EnIyiSure(1, b);
      if (!Myprefs::HasKey(status)) {
        Myprefs::SetInt(status, b == 1 ? kayit::kDurumAcik : kayit::kDurumKilitli);
        Myprefs::SetFloat(best, 0.0f);
        benchmark::DoNotOptimize(Myprefs::GetInt(status));
      }
      benchmark::DoNotOptimize(Myprefs::GetInt(status));
      benchmark::DoNotOptimize(Myprefs::GetFloat(best));
    }
  }
  state.SetItemsProcessed(state.iterations());  // panels
}

// A restore from a backup text of N segments over the SQLite store, one
// transaction: the time per segment must stay flat as N grows tenfold (a hostile
// text of 200,000 segments once took 39 s, quadratic in the segments).
void BM_RestoreLargeBackup(benchmark::State& state) {
  char tmpl[] = "/tmp/cp-bench-restore-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl);
  auto store = cp::PrefStore::OpenSqlite(dir);
  Myprefs::Bagla(store.get(), GameSettings().prefsPassword, GameSettings().prefsSalt);
  std::string text = "100:1_1_3_20:1_2_2_30:1_3_0_500";
  for (long i = 0; i < state.range(0); ++i)
    text += ":" + std::to_string(1 + i % 2) + "_" + std::to_string(1 + i % 999) + "_" + std::to_string(i % 4) + "_" +
            std::to_string(10 + i % 50);
  for (auto _ : state) benchmark::DoNotOptimize(DriveSave::GeriYukle(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));  // segments
  Myprefs::Coz();
  store.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_RestoreLargeBackup)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetInt)->ArgNames({"sqlite", "cache"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInt)->ArgNames({"sqlite", "cache"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelPanel)
    ->ArgNames({"sqlite", "cache", "first"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
