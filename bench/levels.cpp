// What the level objects cost the level scene: the game's own "Oyun_Park" with every
// level of the catalogue, against the same scene with one level a mission (the least a
// level scene can hold), built and run in the same process, iteration by iteration.
//
//   BM_LevelSceneLoad   loading the scene (building it and its first frame): time, scene
//                       objects and heap in use afterwards, each side and their ratio;
//                       and, as a third side, the load that also builds every level's
//                       pieces at once (what a load cost before levels were built when
//                       first shown): built_ms, built_objects, built_heap_MB, and
//                       built_ratio, its time against the load as it is now.
//   BM_LevelFrame       one frame of level 1 under way, the car idling (frame hooks,
//                       physics steps, contacts): each side and their ratio.
//   BM_LevelPhysicsStep one physics step of the same (the world step with its syncing):
//                       what the colliders of the levels not running cost it; built_us
//                       and built_ratio the same with every level's pieces built.
//   BM_LevelStartFrame  the frame in which a tap on level 1's box starts it, against an
//                       ordinary frame of the same scene: what a start costs at once.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/platform_setup.h"
#include "sim/run_settings.h"
#include "bench/game_scenes.h"
#include "boot/Dil.h"
#include "levels/BolumIcerigi.h"
#include "levels/BolumKatalogu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// A copy of the game's assets whose missions keep their first level only.
class OneLevelAssets {
 public:
  OneLevelAssets() {
    char tmpl[] = "/tmp/cp-bench-levels-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    fs::copy(CP_SOURCE_ASSETS, dir_, fs::copy_options::recursive);
    for (const char* name : {"gorev1.json", "gorev2.json"}) {
      const fs::path p = fs::path(dir_) / "levels" / name;
      nlohmann::json j = nlohmann::json::parse(std::ifstream(p));
      j["bolumler"] = nlohmann::json::array({j["bolumler"][0]});
      std::ofstream(p) << j.dump(1);
    }
  }
  ~OneLevelAssets() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// The level scene as the game sets it up, on the given assets with a catalogue of their
// own; the load itself is left to the caller.
class LevelScene : public benchscenes::GameEngine {
 public:
  explicit LevelScene(const std::string& assets) : GameEngine(assets, 1, 0, true) {}

  void Load() {
    engine().LoadSceneNow(sahneler::kOyunPark);
    Frames(1);
  }
  // Builds the pieces of every level object now, hidden as they are.
  void BuildAll() {
    for (cp::SceneObject* o : engine().Objects())
      if (auto* b = o->GetComponent<BolumIcerigi>()) b->Hazirla();
  }
  // Taps level 1's box and runs past the start cover and protection; the car idles.
  void StartLevel1() {
    engine().ui().PressButton("B_G1_B1");
    Frames(4 * 60);
  }
};

struct Side {
  double seconds = 0, objects = 0, heap = 0;
};

void Report(benchmark::State& state, const Side& full, const Side& one, const char* unit, double scale) {
  const double n = static_cast<double>(state.iterations());
  state.counters[std::string("all_") + unit] = full.seconds / n * scale;
  state.counters[std::string("one_") + unit] = one.seconds / n * scale;
  state.counters["ratio"] = one.seconds > 0 ? full.seconds / one.seconds : 0.0;
}

void BM_LevelSceneLoad(benchmark::State& state) {
  OneLevelAssets small;
  Side full, one, built;
  auto load = [](const std::string& assets, Side& side, bool buildAll) {
    LevelScene s(assets);
    const double heap0 = HeapInUse();
    const auto t0 = Clock::now();
    s.Load();
    if (buildAll) s.BuildAll();
    const auto t1 = Clock::now();
    side.seconds += Seconds(t0, t1);
    side.objects = static_cast<double>(s.engine().Objects().size());
    side.heap = HeapInUse() - heap0;
    return Seconds(t0, t1);
  };
  for (auto _ : state) {
    load(small.dir(), one, false);
    load(CP_SOURCE_ASSETS, built, true);
    state.SetIterationTime(load(CP_SOURCE_ASSETS, full, false));
  }
  Report(state, full, one, "ms", 1e3);
  const double n = static_cast<double>(state.iterations());
  state.counters["all_objects"] = full.objects;
  state.counters["one_objects"] = one.objects;
  state.counters["all_heap_MB"] = full.heap / 1048576.0;
  state.counters["one_heap_MB"] = one.heap / 1048576.0;
  state.counters["built_ms"] = built.seconds / n * 1e3;
  state.counters["built_objects"] = built.objects;
  state.counters["built_heap_MB"] = built.heap / 1048576.0;
  state.counters["built_ratio"] = full.seconds > 0 ? built.seconds / full.seconds : 0.0;
}
BENCHMARK(BM_LevelSceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

void BM_LevelFrame(benchmark::State& state) {
  OneLevelAssets small;
  LevelScene full(CP_SOURCE_ASSETS), one(small.dir());
  full.Load();
  full.StartLevel1();
  one.Load();
  one.StartLevel1();
  constexpr int kFrames = 60;
  Side a, b;
  bool first = true;
  for (auto _ : state) {
    // Turn about, so that neither side always runs on the other's warm cache.
    LevelScene& x = first ? one : full;
    LevelScene& y = first ? full : one;
    const auto t0 = Clock::now();
    x.Frames(kFrames);
    const auto t1 = Clock::now();
    y.Frames(kFrames);
    const auto t2 = Clock::now();
    const double tx = Seconds(t0, t1), ty = Seconds(t1, t2);
    b.seconds += (first ? tx : ty) / kFrames;
    a.seconds += (first ? ty : tx) / kFrames;
    state.SetIterationTime(first ? ty : tx);
    first = !first;
  }
  Report(state, a, b, "us", 1e6);
}
BENCHMARK(BM_LevelFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_LevelPhysicsStep(benchmark::State& state) {
  OneLevelAssets small;
  LevelScene full(CP_SOURCE_ASSETS), one(small.dir()), built(CP_SOURCE_ASSETS);
  full.Load();
  full.StartLevel1();
  one.Load();
  one.StartLevel1();
  built.Load();
  built.BuildAll();
  built.StartLevel1();
  constexpr int kSteps = 200;
  std::vector<cp::ContactPair> began;
  auto steps = [&](LevelScene& s) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      began.clear();
      s.engine().physics().Step(cp::Engine::kPhysicsStep, began);
    }
    return Seconds(t0, Clock::now()) / kSteps;
  };
  Side a, b, c;
  bool first = true;
  for (auto _ : state) {
    double ta, tb, tc;
    if (first) {
      tb = steps(one);
      tc = steps(built);
      ta = steps(full);
    } else {
      ta = steps(full);
      tc = steps(built);
      tb = steps(one);
    }
    a.seconds += ta;
    b.seconds += tb;
    c.seconds += tc;
    state.SetIterationTime(ta * kSteps);
    first = !first;
  }
  Report(state, a, b, "us", 1e6);
  state.counters["built_us"] = c.seconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["built_ratio"] = a.seconds > 0 ? c.seconds / a.seconds : 0.0;
}
BENCHMARK(BM_LevelPhysicsStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_LevelStartFrame(benchmark::State& state) {
  double start = 0, plain = 0;
  for (auto _ : state) {
    LevelScene s(CP_SOURCE_ASSETS);
    s.Load();
    s.Frames(2);
    auto t0 = Clock::now();
    s.Frames(1);
    auto t1 = Clock::now();
    s.engine().ui().PressButton("B_G1_B1");  // the level starts in this frame
    s.Frames(1);
    auto t2 = Clock::now();
    plain += Seconds(t0, t1);
    start += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t1, t2));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["start_ms"] = start / n * 1e3;
  state.counters["plain_ms"] = plain / n * 1e3;
  state.counters["ratio"] = plain > 0 ? start / plain : 0.0;
}
BENCHMARK(BM_LevelStartFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
