#pragma once
// The screens of the game, each a recipe that plays a fresh game into one state the way
// a player would get there (taps, drives on the game clock). The gallery tool
// (tools/galeri) photographs every one at several window sizes in both languages; the
// layout tests run the same recipes headless and check each screen's UI state.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/platform_setup.h"
#include "sim/run_settings.h"
#include "platform/application.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace galeri {

// A recipe that cannot reach its state (a button missing, a drive that does not end
// where it should). The message says which step failed.
class GaleriHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A fresh game for one screen: an in-memory preference store, the local game services
// and rewarded video in a scratch folder, an engine on the simulated clock with every
// scene registered and the language file of `dil` ("turkce" or "english") read.
// One at a time: the store and the platforms are process-wide.
class Oyun {
 public:
  struct Secenekler {
    std::string assetDir;
    std::string surusKlasoru;  // the level drives (one script per level)
    cp::RunSettings ayarlar;
    std::string dil = "turkce";
    unsigned long long seed = 1;
  };
  explicit Oyun(const Secenekler& s);
  ~Oyun();
  Oyun(const Oyun&) = delete;
  Oyun& operator=(const Oyun&) = delete;

  cp::Engine& engine() { return *engine_; }
  // The scratch data folder of this game (its games.db, ...).
  const std::string& veriKlasoru() const { return veriKlasoru_; }

  // Loads a scene at once.
  void Sahne(const std::string& ad);
  // Runs game time in frames of 1/60 s.
  void Calistir(double saniye);
  // Runs frames until `kosul` holds; throws with `ne` when it has not after `enFazla` s.
  void Bekle(const std::function<bool()>& kosul, double enFazla, const std::string& ne);
  // Taps a button as a finger would; throws when there is none to tap.
  void Bas(const std::string& dugme);
  void Eksen(const std::string& ad, float deger);
  // Plays the drive script of a level (its times count from now) for `saniye` s.
  void Surus(int gorev, int bolum, double saniye);
  // Opens every level of both missions (no stars), as if each had been reached.
  void HepsiniAc();

 private:
  Secenekler secenekler_;
  std::string veriKlasoru_;
  std::unique_ptr<cp::PrefStore> store_;
  cp::LocalPlatform platform_;
  std::unique_ptr<cp::Engine> engine_;
};

struct Ekran {
  std::string ad;        // file name stem: "menu", "kazanma", "bolum_1_2", ...
  std::string aciklama;  // one line for the index
  std::function<void(Oyun&)> kur;
};

// Every screen and state, in the order a player meets them (one start per level of the
// level data in `assetDir`).
std::vector<Ekran> Ekranlar(const std::string& assetDir);

}  // namespace galeri
