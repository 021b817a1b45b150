#pragma once
// Says what keeps a car that looks parked from counting: when the car has stood still
// (below 1 km/h) for a second with its box over the bay's but not wholly inside it, a
// line under the top bar names the side of the car that sticks out and by how much
// ("Rear 12 cm over the line"). It goes as soon as the car moves, parks or leaves the
// bay. The boxes are those of the park rule, so the line speaks of what the rule sees,
// and only while the attempt's park test is armed and its clock flows.
#include <optional>
#include <string>

#include "levels/Deneme.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

class ParkUyarisi : public cp::Component {
 public:
  Deneme* deneme = nullptr;             // the attempt whose bay the line speaks of
  cp::SceneObject* araba = nullptr;     // the car (its body's speed)
  cp::Collider* arabaKutusu = nullptr;  // the car's box the park test uses
  cp::SceneObject* pano = nullptr;  // the line's plate, shown with it
  cp::Text* yazi = nullptr;
  float durmaHizi = 1.f / 3.6f;  // m/s: below 1 km/h the car stands
  double bekleme = 1.0;          // seconds standing before the line comes

  // The side that sticks out furthest and by how much, for a car box over a bay box
  // but not wholly inside it; nullopt when the boxes do not meet or the car is inside.
  // `ileri` is the car's forward direction in the world. The side is a language key:
  // "tasma_on", "tasma_arka", "tasma_sol" or "tasma_sag".
  struct Tasma {
    std::string yan;
    int santim = 0;  // whole centimetres, at least 1
  };
  static std::optional<Tasma> Hesapla(const cp::Bounds& araba, const cp::Bounds& bay, cp::Vec3 ileri);
  // The line for it in the current language.
  static std::string Metin(const Tasma& t);

  void OnStart() override;
  void OnFrame() override;
  bool gosteriyor() const { return gosteriyor_; }

 private:
  double durdu_ = 0;  // seconds the car has stood
  bool gosteriyor_ = false;
  void Goster(bool on, const std::string& metin = {});
};
