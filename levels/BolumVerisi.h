#pragma once
// Level data of one mission, read from assets/levels/gorev<G>.json: per level the spawn
// point, the bay, the obstacles and the boundary walls. The file is validated as a
// whole; a bad one is refused with a message naming the file, the level and the field.
//
// Format (lengths in metres, headings in degrees about Y, positions in world space;
// y of a spawn point or bay is the ground under it):
//   { "gorev": 1,
//     "bolumler": [
//       { "bolum": 1, "ad": "Düz giriş",
//         "oyuncu": { "konum": [x, y, z], "yon": deg },
//         "park":   { "merkez": [x, y, z], "boyut": [width, length], "yon": deg },
//         "engeller": [ { "tur": "araba" | "koni" | "bariyer" | "duvar" | "kolon"
//                                 | "kaldirim" | "rampa",
//                         "konum": [x, y, z], "boyut": [x, y, z], "yon": deg } ],
//         "sinirlar": [ { "konum": [x, y, z], "boyut": [x, y, z], "yon": deg } ],
//         "susler":   [ { "tur": "bina" | "agac" | "lamba" | "cit" | "tavan" | "ok" | "cizgi",
//                         "konum": [x, y, z], "boyut": [x, y, z], "yon": deg,
//                         "renk": [r, g, b] } ],
//         "ortam": { "gece": true } } ] }
// Levels are numbered 1, 2, 3, ... in file order. "yon" may be left out (0); "boyut" of
// an obstacle or a dressing piece may be left out for the kind's usual size.
//
// Obstacles are solid. A "kaldirim" (raised kerb or platform, at most 0.3 m high) and a
// "rampa" (boyut: width, rise, length; it climbs along its local +Z) are solid too but
// meant to be driven over. Dressing pieces ("susler") are looks only, without colliders:
// the tall ones (buildings, trees, lamp posts, fences) stand outside the boundary walls,
// painted lines and arrows lie on the ground anywhere, a garage ceiling ("tavan") hangs
// at least 2.6 m up (whatever of it comes between the chase camera and the car turns
// see-through while it is in the way). A lamp post carries a light, lit in a night lot
// ("ortam.gece").
//
// Checks when a file loads (a level that fails one is refused, naming the file, the
// level and the field): every position within kSahaYaricapi of the origin and every
// size in plausible metres; the bay wide and long enough for the car with
// kParkPayi to spare on each side, inside the boundary walls and free of obstacles;
// the car's starting place inside the walls and clear of every obstacle.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math.h"

class BolumVerisiHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BolumEngeli {
  std::string tur;  // "araba", "koni", "bariyer", "duvar", "kolon", "kaldirim", "rampa"; boundaries are "sinir"
  cp::Vec3 konum{0.f};
  cp::Vec3 boyut{1.f};
  float yon = 0.f;
  // Meant to be driven over (a raised kerb or a ramp), not around.
  bool surulebilir() const { return tur == "kaldirim" || tur == "rampa"; }
};

// A dressing piece: looks only, no collider.
struct BolumSusu {
  std::string tur;  // "bina", "agac", "lamba", "cit", "tavan", "ok", "cizgi"
  cp::Vec3 konum{0.f};
  cp::Vec3 boyut{1.f};
  float yon = 0.f;
  cp::Vec3 renk{-1.f};  // -1: the kind's own colour
};

struct BolumTanimi {
  int bolum = 0;
  std::string ad;
  cp::Vec3 oyuncuKonum{0.f};
  float oyuncuYon = 0.f;
  cp::Vec3 parkMerkez{0.f};
  cp::Vec2 parkBoyut{3.f, 6.f};  // width (local X), length (local Z)
  float parkYon = 0.f;
  std::vector<BolumEngeli> engeller;
  std::vector<BolumEngeli> sinirlar;
  std::vector<BolumSusu> susler;
  bool gece = false;  // a night lot: dark sky, lamp posts lit
};

struct GorevVerisi {
  int gorev = 0;
  std::vector<BolumTanimi> bolumler;
};

namespace bolumverisi {

// The police car's footprint (width, length) in metres, and where the level start puts
// it: the spawn point plus this along world Z.
inline constexpr float kAracEni = 1.9f;
inline constexpr float kAracBoyu = 4.8f;
inline constexpr float kBaslangicKaymasi = 1.f;
// Room a bay must leave the car on each side, once the car stands in it aligned.
inline constexpr float kParkPayi = 0.15f;
// Every position lies within this many metres of the origin (the lot's ground is 400 m).
inline constexpr float kSahaYaricapi = 180.f;

// The room the car has on each side when it stands in the middle of the bay, turned
// like the bay: half of what the bay's world box leaves of the car's on the tighter
// axis (park detection compares the two world boxes).
float ParkPayi(const BolumTanimi& b);

// Usual size of an obstacle or dressing kind (a parked car, a cone, a barrier, ...).
cp::Vec3 VarsayilanBoyut(const std::string& tur);
// Parses and validates; throws BolumVerisiHatasi naming `dosya`, the level and the field.
GorevVerisi Coz(const std::string& jsonMetni, const std::string& dosya);
// Reads the file and parses it; an unreadable file throws too.
GorevVerisi Yukle(const std::string& dosya);

}  // namespace bolumverisi
