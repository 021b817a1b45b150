#pragma once
// Short paths for a car that drives forward and in reverse with a bounded turning
// radius (the curves of Reeds and Shepp): from one pose to another by at most three
// pieces, each an arc at full lock or a straight, driven either way. The planner tries
// them as a last shot into the bay, so that the car ends where the bay is roomiest
// instead of wherever the search first touched it.
//
// Only the families "arc, straight, arc" and "arc, arc, arc" are built; each path is
// checked by driving it, so a family that does not reach the goal is never offered.
#include <vector>

namespace reedsshepp {

// A pose in a frame where the car at heading 0 looks along +x and a positive turn
// (a left turn) carries +x towards +y; lengths are in turning radii.
struct Poz {
  double x = 0, y = 0, aci = 0;  // radians
};

// One piece: turning left (+1), straight (0) or right (-1), over `boy` turning radii;
// a negative length is driven in reverse.
struct Parca {
  int donus = 0;
  double boy = 0;
};

using Yol = std::vector<Parca>;

// Every path of the two families from `bas` to `son` that reaches it, shortest first.
std::vector<Yol> Yollar(const Poz& bas, const Poz& son);

// The pose after driving `yol` from `bas`.
Poz Sur(const Poz& bas, const Yol& yol);
// The pose `s` turning radii along one piece from `bas` (0 <= s <= |boy|).
Poz ParcaBoyunca(const Poz& bas, const Parca& p, double s);
double Uzunluk(const Yol& yol);

}  // namespace reedsshepp
