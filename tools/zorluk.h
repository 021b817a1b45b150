#pragma once
// How hard a level is, measured on its own way into the bay: the room the bay leaves
// the car, the changes between forward and reverse and the length of the way the
// planner finds (tools/park_planlayici), the time that way takes at a careful pace, and
// one score that weighs them. The levels of a mission are ordered by the score, and
// docs/zorluk.md publishes the table.
#include <string>
#include <vector>

#include "levels/BolumKatalogu.h"
#include "tools/park_planlayici.h"

namespace zorluk {

struct Olcu {
  bool bulundu = false;  // the planner found a way
  float pay = 0;         // room on each side of the car in the bay, metres
  int yonDegisimi = 0;   // changes between forward and reverse of the way
  float yol = 0;         // length of the way, metres
  float sure = 0;        // seconds the level takes along it, start cover and outcome wait included
  float puan = 0;        // the score: yol + 10 per change of direction + 4 / pay
  std::vector<planlayici::Parca> yolu;  // the way itself
};

// The car's full lock as the planning model's wheel angle (park_surucu measures it on
// the real car: 41.4 degrees).
inline constexpr float kTamKilit = 41.4f;

Olcu Olc(const BolumTanimi& b);

// The table of docs/zorluk.md for the whole catalogue, one row a level.
std::string Tablo(const BolumKatalogu& k, const std::vector<std::vector<Olcu>>& olculer);

}  // namespace zorluk
