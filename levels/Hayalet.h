#pragma once
// The ghost of a level's best run. While a level runs, the car's pose is kept ten times
// a second of the level clock; when the car parks faster than the kept run of that
// level (or none is kept), the run is stored under its own key (kayit::Hayalet). When a
// level with a stored run starts, a translucent car drives it alongside the player on
// the same clock, and stays in the bay where it parked; it touches nothing. Off (the
// setting), no ghost shows, and runs are still kept for when it is switched on.
//
// Why the path and not the input: a kept input replays the run only in the world it
// was driven in; the path also survives a change to the car's handling, and the ghost
// needs no physics of its own.
#include <optional>
#include <string>
#include <vector>

#include "levels/Deneme.h"
#include "platform/math.h"
#include "platform/scene.h"

class Sistem_ParkEt;

// A kept run: the seconds it took to park and the car's pose along the level clock.
struct HayaletYolu {
  struct Ornek {
    float t = 0.f;
    cp::Vec3 konum{0.f};
    cp::Quat donus{1.f, 0.f, 0.f, 0.f};
  };
  float sure = 0.f;
  std::vector<Ornek> ornekler;  // in time order

  // The stored text: a line "hayalet 1 <sure>", then "t x y z qw qx qy qz" per sample.
  std::string Yaz() const;
  // Reads a stored text; nothing for a text the game did not write (wrong header, a
  // bad or non-finite number, times out of order, no sample).
  static std::optional<HayaletYolu> Oku(const std::string& metin);
  // The pose at clock `t`: between samples in a straight line and the shorter turn;
  // before the first and after the last, those.
  Ornek Konum(float t) const;
};

class Hayalet : public cp::Component {
 public:
  static constexpr float kAralik = 0.1f;  // seconds of level clock between samples

  // The level controller: the ghost follows its attempt, and hands it the run of a win
  // that beat the kept one, for the record's one write.
  Sistem_ParkEt* park = nullptr;
  cp::SceneObject* arac = nullptr;   // the player's car
  cp::SceneObject* golge = nullptr;  // the translucent car (no physics)

  void OnStart() override;
  void OnFrame() override;

  bool Gorunur() const { return golge && golge->activeSelf(); }

 private:
  // The attempt's events: a level started (its kept run is read, recording begins), the
  // car parked (the run is kept when it beat the kept one).
  void BolumBasladi(const Deneme& d);
  void ParkEtti(const Deneme& d);
  Deneme::Abonelik abonelik_;
  bool acik = true;
  bool kayitta = false;
  HayaletYolu kayit;
  std::optional<HayaletYolu> oynanan;
};
