#pragma once
// The game's own scenes for the benchmarks, set up as the game sets them up: a fresh
// in-memory store, the local game services and rewarded video in a temporary folder,
// the Turkish texts, and the scene loaded by name; a level is started by tapping its
// box and driven past its start cover.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/platform_setup.h"
#include "app/run_settings.h"
#include "boot/Dil.h"
#include "menus/Gorevkutusu.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"

namespace benchscenes {

inline const cp::RunSettings& GameSettings() {
  static const cp::RunSettings s = cp::RunSettings::Load(CP_SOURCE_ASSETS "/settings.json");
  return s;
}

class GameScene {
 public:
  // `scene`: a scene name; for "Oyun_Park", `mission` and `level` pick the level started
  // (level 0: none, the mission's level panel stays up).
  explicit GameScene(const std::string& scene, int mission = 1, int level = 1, int quality = 1) {
    char tmpl[] = "/tmp/cp-bench-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    store_ = cp::PrefStore::CreateInMemory();
    Myprefs::Bagla(store_.get(), GameSettings().game.prefsPassword, GameSettings().game.prefsSalt);
    platform_ = cp::MakeLocalPlatform(dir_, GameSettings().ads);
    cp::Engine::Options o;
    o.assetDir = CP_SOURCE_ASSETS;
    o.seed = 1;
    o.gameSettings = GameSettings().game;
    o.simulatedClock = true;
    engine_ = std::make_unique<cp::Engine>(o);
    engine_->log().SetEcho(false);
    engine_->UsePlatforms(platform_.services.get(), platform_.ads.get());
    engine_->app().SetQualityLevel(quality);
    sahneler::HepsiniKaydet(*engine_);
    Gorevkutusu::Oynanangorev = mission;
    Dil::HemenYukle(*engine_);
    engine_->LoadSceneNow(scene);
    Frames(2);
    if (scene == sahneler::kOyunPark && level > 0) {
      engine_->ui().PressButton("B_G" + std::to_string(mission) + "_B" + std::to_string(level));
      Frames(4 * 60);  // past the start cover and the start protection
    }
  }
  ~GameScene() {
    engine_.reset();
    platform_ = {};
    Myprefs::Coz();
    Gorevkutusu::Oynanangorev = 0;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  cp::Engine& engine() { return *engine_; }
  // The level's car is on the ground with gravity on (the level really started).
  bool LevelRunning() const {
    cp::SceneObject* car = engine_->FindWithTag("oyuncu");
    auto* rb = car ? car->GetComponent<cp::Rigidbody>() : nullptr;
    return rb && rb->useGravity();
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }

 private:
  std::string dir_;
  std::unique_ptr<cp::PrefStore> store_;
  cp::LocalPlatform platform_;
  std::unique_ptr<cp::Engine> engine_;
};

}  // namespace benchscenes
