#pragma once
// The pieces of a level object (bay, spawn point, obstacles, walls, dressing), built
// the first time they are needed: when the level is first shown, or when the level
// controller looks at them before it shows the level. A level scene holds every level
// of the catalogue and plays one or two, so the rest are never built.
//
// What the level controller needs of a built level comes back typed from the builder:
// the bay with its trigger box and guide ring, and where the car starts (BolumYerleri).
#include <functional>

#include "levels/BolumYerleri.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"

class BolumIcerigi : public cp::Component {
 public:
  // Builds the pieces under the level object and says where its bay and spawn are; set
  // by the scene.
  std::function<BolumYerleri(cp::SceneObject& bolum)> kur;

  // Builds the pieces unless they are built already.
  void Hazirla();
  // The bay and spawn of the built level (empty before Hazirla).
  BolumYerleri yerler;

  void OnAwake() override { Hazirla(); }

 private:
  bool hazir_ = false;
};
