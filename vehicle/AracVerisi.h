#pragma once
// The police car as data: vehicle/polis_arabasi.json holds its body and wheels with
// their tuning, its materials, every body part, lamp and beacon lens, the lights
// (headlight spots, beacon lights) and the sound sources. The build puts the file into
// the program as it stands, and PolisArabasi::Kur builds the car from it; nothing of the
// car's look or handling is a number in the code.
//
// Lengths are metres in the car's frame: origin on the ground under the middle of the
// car, +Z forward, +X right. Every field is required and typed (a part's "golge" and a
// light's "egim", a sound's "ses" are optional), an unknown field is refused, and every
// material, group and name a part refers to must exist; a problem names the file and the
// field.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"

// The text of vehicle/polis_arabasi.json as the build put it into the program.
extern const char* const kPolisArabasiVerisi;

class AracVerisiHatasi : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AracVerisi {
  struct Govde {
    float kutle = 0;
    cp::Vec3 agirlikMerkezi{0.f};
    float acisalSonum = 0;
    float havaDirenci = 0;
    bool uyumaz = true;  // never sleeps: slow parking moves must not freeze
    cp::Vec3 kutuBoyut{0.f};
    cp::Vec3 kutuMerkez{0.f};
    float kutuSurtunme = 0;
  } govde;
  struct Teker {
    float dingilArasi = 0, iz = 0, yaricap = 0, genislik = 0, kutle = 0;
    float suspansiyon = 0, yay = 0, sonum = 0, hedefKonum = 0;
    cp::FrictionCurve ileriSurtunme, yanSurtunme;
    float aktarmaOrani = 0, yuvarlanmaDirenci = 0, motorDevirSiniri = 0;
    bool kilitlenmez = true;
    std::string malzeme;
    // Front-left, front-right, rear-left, rear-right.
    std::array<std::string, 4> carpismaAdlari, modelAdlari;
  } teker;
  struct Malzeme {
    std::string ad;
    cp::Vec4 renk{1.f}, isima{0.f};
    float puruz = 0.6f, metal = 0.f;
  };
  std::vector<Malzeme> malzemeler;
  struct Grup {
    std::string ad;  // "kasa", "lambalar" or "cakarlar"
    cp::Vec3 yer{0.f};
  };
  std::vector<Grup> gruplar;
  struct Parca {
    std::string ad, grup, malzeme;
    cp::MeshShape sekil = cp::MeshShape::Box;
    cp::Vec3 boyut{1.f}, yer{0.f};
    bool golge = true;
  };
  std::vector<Parca> parcalar;
  struct Isik {
    std::string ad, grup;
    cp::Light::Type tur = cp::Light::Type::Point;
    cp::Vec3 yer{0.f};
    float egim = 0;  // degrees about +X: a spot aimed down
    cp::Vec4 renk{1.f};
    float guc = 1, menzil = 10, aci = 30;
  };
  std::vector<Isik> isiklar;
  struct Ses {
    std::string ad, klip;
    double sure = 0;
    bool dongu = false;
    float ses = 1;
  };
  std::vector<Ses> sesler;

  // Throws AracVerisiHatasi "<file>: field \"<path>\": <what>".
  static AracVerisi Coz(const std::string& jsonMetni, const std::string& dosya);
  // The police car, read once from the file the build put into the program; throws
  // AracVerisiHatasi when that file is wrong (its test reads it first).
  static const AracVerisi& Polis();
  static constexpr const char* kDosya = "vehicle/polis_arabasi.json";
};
