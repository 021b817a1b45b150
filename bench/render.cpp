// Frame time of the GL renderer off screen (llvmpipe on a machine without a GPU):
// 200 boxes on a ground plane with the sun's shadow map and a HUD of labels and buttons.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/gl/gl_api.h"
#include "engine/sdl/sdl_frontend.h"
#include "platform/application.h"
#include "platform/quality.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using namespace cp;

Engine::Options Opts() {
  Engine::Options o;
  o.assetDir = CP_SOURCE_ASSETS;
  o.seed = 1;
  return o;
}

void BuildScene(Engine& e, int boxes) {
  auto& cam = e.CreateObject("Kamera");
  cam.transform().SetPosition(Vec3(0.f, 12.f, -30.f));
  cam.transform().LookAt(Vec3(0.f, 0.f, 10.f));
  cam.AddComponent<Camera>();
  auto& ground = e.CreateObject("Zemin");
  auto& g = ground.AddComponent<MeshRenderer>();
  g.shape = MeshShape::Plane;
  g.size = Vec3(200.f, 1.f, 200.f);
  g.SetMaterial(Material::Make("asfalt", Vec4(0.3f, 0.3f, 0.32f, 1.f)));
  auto mat = Material::Make("kutu", Vec4(0.8f, 0.3f, 0.2f, 1.f));
  for (int i = 0; i < boxes; ++i) {
    auto& o = e.CreateObject("Kutu");
    o.transform().SetPosition(Vec3(static_cast<float>(i % 20) * 3.f - 30.f, 0.5f, static_cast<float>(i / 20) * 4.f));
    o.transform().SetEulerAngles(Vec3(0.f, static_cast<float>(i * 17 % 360), 0.f));
    auto& m = o.AddComponent<MeshRenderer>();
    m.SetMaterial(mat);
  }
  auto& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 8; ++i) {
    auto& o = e.CreateObject("Etiket", &canvas);
    auto& r = o.AddComponent<UIRect>();
    r.anchorMin = r.anchorMax = Vec2(0.1f + 0.1f * static_cast<float>(i), 0.9f);
    r.sizeDelta = Vec2(200.f, 80.f);
    o.AddComponent<Image>().sprite = "rounded";
    o.AddComponent<Button>();
    auto& t = o.AddComponent<Text>();
    t.text = "Süre 01:15";
    t.color = Color32{20, 20, 20, 255};
  }
}

void BM_Frame(benchmark::State& state) {
  FrontEndOptions fo;
  fo.width = 1280;
  fo.height = 720;
  fo.offscreen = true;
  fo.audio = false;
  std::string why;
  auto front = SdlFrontEnd::Create(fo, why);
  if (!front) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  cp::QualityPreset q = cp::QualityFor(3);
  q.samples = static_cast<int>(state.range(1));
  front->renderer().SetQuality(q);
  Engine engine(Opts());
  engine.log().SetEcho(false);
  BuildScene(engine, static_cast<int>(state.range(0)));
  front->renderer().Render(engine);
  gl::Finish();
  for (auto _ : state) {
    front->renderer().Render(engine);
    gl::Finish();
  }
  state.counters["draws"] = front->renderer().stats().drawCalls;
  state.counters["meshes"] = front->renderer().stats().meshes;
  state.counters["samples"] = front->renderer().samples();
}
BENCHMARK(BM_Frame)->Args({200, 1})->Args({200, 4})->Args({1000, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
