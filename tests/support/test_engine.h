#pragma once
// A fresh engine on the simulated clock, for tests: build a tiny scene, run N seconds
// of game time, assert on what happened.
#include <memory>
#include <string>

#include "common/OyunAyarlari.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cptest {

// The repository's assets folder.
std::string AssetDir();
// The game's controls, as assets/tuslar.json binds them.
cp::InputBindings GameBindings();
// The game's fields of assets/settings.json, read once (settings_fixture.cpp).
OyunAyarlari TestSettings();

// A button named `name`, `size` canvas units large at the middle of a fresh canvas of
// its own, where a tap (or a press by name) can reach it.
cp::Button& ButtonOnCanvas(cp::Engine& engine, const std::string& name, cp::Vec2 size = cp::Vec2(200.f));

class TestEngine {
 public:
  explicit TestEngine(double frameSeconds = 1.0 / 60, unsigned long long seed = 1, OyunAyarlari settings = {});
  ~TestEngine();
  cp::Engine& engine() { return *engine_; }
  cp::Engine* operator->() { return engine_.get(); }

  // One frame of the fixed length.
  void Step() { engine_->Frame(dt_); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  // Runs frames until `seconds` more of game time have passed.
  void Run(double seconds);
  double dt() const { return dt_; }

 private:
  double dt_;
  std::unique_ptr<cp::Engine> engine_;
};

}  // namespace cptest
