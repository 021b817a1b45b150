/*
 * Provides the engine that tests step by hand: fixed frame length, simulated clock, given seed and
 * no log echo.
 */
#include "support/test_engine.h"

#include "platform/files.h"
#include "support/fake_services.h"

namespace cptest {

std::string AssetDir() { return CP_SOURCE_ASSETS; }

cp::InputBindings GameBindings() {
  const cp::Files files(AssetDir());
  cp::TextRead r = files.ReadAsset(cp::kBindingsAsset);
  return cp::InputBindings::Parse(r.text, cp::kBindingsAsset);
}

TestEngine::TestEngine(double frameSeconds, unsigned long long seed, OyunAyarlari settings) : dt_(frameSeconds) {
  cp::Engine::Options o;
  o.assetDir = AssetDir();
  o.seed = seed;
  o.gameSettings = std::move(settings);
  o.simulatedClock = true;
  engine_ = std::make_unique<cp::Engine>(o);
  engine_->log().SetEcho(false);
  // A ScopedPlatform must exist before the engine is built, as this is where it gets connected.
  if (ScopedPlatform* p = ScopedPlatform::Current()) engine_->UsePlatforms(p->gameServices(), p->mobileAds());
}

TestEngine::~TestEngine() = default;

void TestEngine::Run(double seconds) {
  // The small margin absorbs rounding in the summed clock: one second at 1/60 takes 60 frames, not
  // a 61st because the sum fell just short.
  double end = engine_->time() + seconds - 1e-9;
  while (engine_->time() < end) Step();
}

cp::Button& ButtonOnCanvas(cp::Engine& engine, const std::string& name, cp::Vec2 size) {
  cp::SceneObject& canvas = engine.CreateObject(name + "_canvas");
  canvas.AddComponent<cp::Canvas>();
  cp::SceneObject& o = engine.CreateObject(name, &canvas);
  o.AddComponent<cp::UIRect>().sizeDelta = size;
  return o.AddComponent<cp::Button>();
}

}  // namespace cptest
