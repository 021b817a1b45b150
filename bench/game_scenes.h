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
#include "sim/run_settings.h"
#include "boot/Dil.h"
#include "levels/BolumKatalogu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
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

// The engine as the game sets it up on the assets in `assets`: a fresh in-memory store,
// the local services and rewarded video in a temporary folder, the Turkish texts; no
// scene loaded yet. `mission` is the mission a level panel opens on; `quality` 0 leaves
// the engine's own quality level (and the stored setting) as they are. `ownCatalogue`: the level catalogue is read afresh from
// these assets and forgotten again afterwards (when sides on different assets alternate).
class GameEngine {
 public:
  explicit GameEngine(const std::string& assets, int mission = 1, int quality = 0, bool ownCatalogue = false)
      : ownCatalogue_(ownCatalogue) {
    char tmpl[] = "/tmp/cp-bench-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    store_ = cp::PrefStore::CreateInMemory();
    Myprefs::Bagla(store_.get(), GameSettings().game.prefsPassword, GameSettings().game.prefsSalt);
    platform_ = cp::MakeLocalPlatform(dir_, GameSettings().ads, GameSettings().game.gpgs.leaderboard_usta_ofrler);
    cp::Engine::Options o;
    o.assetDir = assets;
    o.seed = 1;
    o.gameSettings = GameSettings().game;
    o.simulatedClock = true;
    engine_ = std::make_unique<cp::Engine>(o);
    engine_->log().SetEcho(false);
    engine_->UsePlatforms(platform_.services.get(), platform_.ads.get());
    if (quality > 0) {
      // Stored too, or the boot scene would apply the stored level (or its default).
      Myprefs::SetInt(kayit::kAyarKalite, quality);
      engine_->app().SetQualityLevel(quality);
    }
    sahneler::HepsiniKaydet(*engine_);
    Gorevkutusu::Oynanangorev = mission;
    if (ownCatalogue_) BolumKatalogu::Unut();
    Dil::HemenYukle(*engine_);
  }
  ~GameEngine() {
    engine_.reset();
    platform_ = {};
    Myprefs::Coz();
    Gorevkutusu::Oynanangorev = 0;
    if (ownCatalogue_) BolumKatalogu::Unut();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  GameEngine(const GameEngine&) = delete;
  GameEngine& operator=(const GameEngine&) = delete;

  cp::Engine& engine() { return *engine_; }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine_->Frame(dt);
  }

 protected:
  cp::Engine& e() const { return *engine_; }

 private:
  bool ownCatalogue_;
  std::string dir_;
  std::unique_ptr<cp::PrefStore> store_;
  cp::LocalPlatform platform_;
  std::unique_ptr<cp::Engine> engine_;
};

// A scene of the game loaded by name.
class GameScene : public GameEngine {
 public:
  // `scene`: a scene name; for "Oyun_Park", `mission` and `level` pick the level started
  // (level 0: none, the mission's level panel stays up).
  explicit GameScene(const std::string& scene, int mission = 1, int level = 1, int quality = 1)
      : GameEngine(CP_SOURCE_ASSETS, mission, quality) {
    engine().LoadSceneNow(scene);
    Frames(2);
    // The boot screen as it stays: its showroom up, the opening cover faded out.
    if (scene == sahneler::kYukleyici) Frames(30);
    if (scene == sahneler::kOyunPark && level > 0) {
      engine().ui().PressButton("B_G" + std::to_string(mission) + "_B" + std::to_string(level));
      Frames(4 * 60);  // past the start cover and the start protection
    }
  }

  // The level's car is on the ground with gravity on (the level really started).
  bool LevelRunning() const {
    cp::SceneObject* car = e().FindWithTag("oyuncu");
    auto* rb = car ? car->GetComponent<cp::Rigidbody>() : nullptr;
    return rb && rb->useGravity();
  }
};

}  // namespace benchscenes
