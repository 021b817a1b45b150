#pragma once
// The pieces of a level object (bay, spawn point, obstacles, walls, dressing), built
// the first time they are needed: when the level is first shown, or when the level
// controller looks at them before it shows the level. A level scene holds every level
// of the catalogue and plays one or two, so the rest are never built.
#include <functional>

#include "platform/scene.h"

class BolumIcerigi : public cp::Component {
 public:
  // Builds the pieces under the level object; set by the scene.
  std::function<void(cp::SceneObject& bolum)> kur;

  // Builds the pieces unless they are built already.
  void Hazirla();
  bool hazir() const { return hazir_; }

  void OnAwake() override { Hazirla(); }

 private:
  bool hazir_ = false;
};
