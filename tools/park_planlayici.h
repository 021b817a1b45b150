#pragma once
// Finds a way for the police car from its starting place into a level's bay: a hybrid
// A* search over the car's own motion (arcs of its steering, forward and in reverse)
// among the level's obstacles and walls, with a heuristic from a grid search of the
// lot so that dead ends and corridors are costed right. The result is a list of poses
// of the rear axle, split where the car changes direction; park_surucu follows it on
// the real car and checks the outcome.
#include <string>
#include <vector>

#include "levels/BolumVerisi.h"

namespace planlayici {

struct Poz {
  float x = 0, z = 0;
  float yon = 0;  // heading in degrees about Y (0: +Z; a positive turn carries +Z towards +X)
};

// One stretch driven in one direction.
struct Parca {
  bool geri = false;
  std::vector<Poz> noktalar;  // rear-axle poses, about every 0.25 m
  float uzunluk() const;
};

struct Ayarlar {
  float pay = 0.3f;            // room kept between the car and anything solid, metres
  float direksiyon = 33.f;     // the widest wheel angle the plan uses, degrees
  float adim = 1.0f;           // arc length of one search step, metres
  float yonDegisimCezasi = 4.f;  // cost of a change between forward and reverse, metres
  float geriCarpani = 1.4f;    // reverse costs this much more per metre
  int enFazlaAcilim = 400000;  // nodes expanded before the search gives up
};

struct Sonuc {
  bool bulundu = false;
  std::vector<Parca> parcalar;
  int acilan = 0;  // nodes expanded
  std::string neden;  // why nothing was found
  int yonDegisimi() const { return parcalar.empty() ? 0 : static_cast<int>(parcalar.size()) - 1; }
};

// The car's measures the search uses (as the police car is built).
inline constexpr float kDingilArasi = 2.85f;  // wheelbase
// The rear axle lies this far behind the middle of the car.
inline constexpr float kArkaAks = kDingilArasi / 2;

// The pose of the rear axle for the car's middle at (x, z) with heading `yon`, and back.
Poz ArkaAksOf(float x, float z, float yon);
Poz OrtaOf(const Poz& arkaAks);

// True when the car with its middle at `orta` (its collider's footprint) lies strictly
// inside the bay's world box with `ic` metres to spare on every side.
bool ParkEtmis(const BolumTanimi& b, const Poz& orta, float ic);

Sonuc Planla(const BolumTanimi& b, const Ayarlar& a);

}  // namespace planlayici
