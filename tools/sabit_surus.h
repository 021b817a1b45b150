#pragma once
// Drives a level with every control held at one value from the tap on its box to the
// end (the wheel, the throttle and the brake never move), on the real car in the level
// scene, and tells whether such a drive parks. A level that a drive like that wins is
// no parking task, so the catalogue's checks sweep a grid of settings over every level
// and want each to miss the bay by a clear distance.
//
// A run ends at the park, at the failure (a collision with no allowance left), when
// the car has stood still for a while (held against a wall or by the brake: with the
// controls held nothing changes any more), when it has come round to a pose it held
// before without touching anything since (a circle driven again), or after
// `enFazlaSure` seconds.
#include <string>
#include <vector>

namespace sabitsurus {

struct Ayar {
  float direksiyon = 0;  // "Direksiyon", -1 to 1
  float gaz = 0;         // "Gaz", -1 to 1
  float fren = 0;        // "Fren", 0 to 1
};

struct Sonuc {
  bool parkEtti = false;
  bool basarisiz = false;  // the level was failed
  int carpma = 0;          // collisions counted
  // How far the car's world box stayed from fitting in the bay's at its closest, once
  // the park check was armed: the most any of its four sides stuck out, in metres
  // (below 0 only when it parked).
  float enYakin = 1e9f;
  double sure = 0;       // seconds of game time driven
  std::string bitis;     // how the run ended: "park", "failed", "still", "circle", "time"
};

struct Secenekler {
  double enFazlaSure = 45;  // seconds from the tap
};

// Plays level `bolum` of mission `gorev` from the game's assets folder `assets`.
Sonuc Dene(const std::string& assets, int gorev, int bolum, const Ayar& ayar, const Secenekler& s = {});

// The grid of settings: the wheel and the throttle each from -1 to 1 in `adim` steps
// (1/adim apart), and each brake of `frenler`. Settings that cannot move the car
// (no throttle) are in it once, without brake.
std::vector<Ayar> Izgara(int direksiyonAdimi, int gazAdimi, const std::vector<float>& frenler);

}  // namespace sabitsurus
