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
  float yonDegisimCezasi = 8.f;  // cost of a change between forward and reverse, metres
  float geriCarpani = 1.4f;    // reverse costs this much more per metre
  int enFazlaAcilim = 400000;  // nodes expanded before the search gives up
  // Ends with a shot of full-lock arcs and straights (tools/reeds_shepp) onto the
  // middle of the bay, turned like it, whenever one is clear.
  bool atis = true;
  int atisAraligi = 4;  // tried at every this many nodes expanded
  // The most changes between forward and reverse a way may have; -1: no limit.
  int enFazlaYonDegisimi = -1;
  // Room the car must have inside the bay's lines at the end of the way; below 0, a
  // share of the bay's margin that a real car following the plan can keep.
  float ic = -1.f;
  // The grid that tells poses apart (metres, degrees) and how many wheel angles the
  // search tries each way from straight ahead.
  float hucre = 0.35f;
  float aciHucre = 7.5f;
  int direksiyonAdimi = 2;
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

// The pose of the rear axle where a level starts the car.
Poz Baslangic(const BolumTanimi& b);

Sonuc Planla(const BolumTanimi& b, const Ayarlar& a);
// From the rear axle at `bas` instead; `yolda`: a car stopped on its way, whose first
// stretch may go either way at no extra cost.
Sonuc Planla(const BolumTanimi& b, const Ayarlar& a, const Poz& bas, bool yolda);

// The fewest changes between forward and reverse with which the search finds a way
// into the bay at the car's full lock (`direksiyon` degrees) with `pay` metres of
// room, at most `enFazla`; -1 when it finds none within that. Every change costs more
// than any length of driving, so the search runs through all the ways with fewer
// changes before it takes one with more: a level that asks for a manoeuvre of several
// points shows it here. (The search tells poses apart on a grid, so a way it misses by
// a hair is not proof that none exists; the grid is finer than the planner's.)
int EnAzYonDegisimi(const BolumTanimi& b, float direksiyon, float pay, int enFazla);

}  // namespace planlayici
