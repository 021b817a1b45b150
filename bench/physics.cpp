// Physics throughput. Baseline: steps of an empty world. Then the police car on a lot
// with 50 static boxes, and a headless free drive in "SerbestSurus" (full throttle,
// weaving), reported as simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/deneme_pisti.h"
#include "scenes/sahneler.h"

namespace {

std::unique_ptr<cp::Engine> Yeni() {
  cp::Engine::Options o;
  o.seed = 1;
  auto e = std::make_unique<cp::Engine>(o);
  e->log().SetEcho(false);
  return e;
}

void BM_EmptyWorldStep(benchmark::State& state) {
  auto e = Yeni();
  for (auto _ : state) e->Frame(cp::Engine::kPhysicsStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyWorldStep);

void BM_CarOnLotWith50Boxes(benchmark::State& state) {
  auto e = Yeni();
  e->RegisterScene("lot", [](cp::Engine& en) {
    sahneler::DenemePistiKur(en);
    for (int i = 0; i < 50; ++i) {
      cp::SceneObject& o = en.CreateObject("kutu" + std::to_string(i));
      o.transform().SetPosition(cp::Vec3(float(i % 10) * 6.f - 27.f, 0.5f, float(i / 10) * 8.f + 10.f));
      o.AddComponent<cp::BoxCollider>().size = cp::Vec3(1.f);
    }
  });
  e->LoadSceneNow("lot");
  e->input().SetDeviceAxis("Gaz", 0.3f);
  int i = 0;
  for (auto _ : state) {
    e->input().SetDeviceAxis("Direksiyon", std::sin(++i * 0.01f));
    e->Frame(cp::Engine::kPhysicsStep);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CarOnLotWith50Boxes);

void BM_FreeDriveHeadless(benchmark::State& state) {
  auto e = Yeni();
  sahneler::HepsiniKaydet(*e);
  e->LoadSceneNow(sahneler::kSerbestSurus);
  e->input().SetDeviceAxis("Gaz", 1.f);
  int i = 0;
  for (auto _ : state) {
    e->input().SetDeviceAxis("Direksiyon", 0.15f * std::sin(++i * 0.005f));
    e->Frame(1.0 / 60);
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(state.iterations() / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeDriveHeadless);

}  // namespace

BENCHMARK_MAIN();
