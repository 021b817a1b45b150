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
//         "engeller": [ { "tur": "araba" | "koni" | "bariyer" | "duvar",
//                         "konum": [x, y, z], "boyut": [x, y, z], "yon": deg } ],
//         "sinirlar": [ { "konum": [x, y, z], "boyut": [x, y, z], "yon": deg } ] } ] }
// Levels are numbered 1, 2, 3, ... in file order. "yon" may be left out (0); "boyut" of
// an obstacle may be left out for the kind's usual size.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math.h"

class BolumVerisiHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BolumEngeli {
  std::string tur;  // "araba", "koni", "bariyer", "duvar"; boundaries are "sinir"
  cp::Vec3 konum{0.f};
  cp::Vec3 boyut{1.f};
  float yon = 0.f;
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
};

struct GorevVerisi {
  int gorev = 0;
  std::vector<BolumTanimi> bolumler;
};

namespace bolumverisi {

// Usual size of an obstacle kind (a parked car, a cone, a barrier, a wall piece).
cp::Vec3 VarsayilanBoyut(const std::string& tur);
// Parses and validates; throws BolumVerisiHatasi naming `dosya`, the level and the field.
GorevVerisi Coz(const std::string& jsonMetni, const std::string& dosya);
// Reads the file and parses it; an unreadable file throws too.
GorevVerisi Yukle(const std::string& dosya);

}  // namespace bolumverisi
