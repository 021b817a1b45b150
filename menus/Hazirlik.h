#pragma once
// Opens the level panel of the chosen mission in the level scene.
#include <vector>

#include "platform/scene.h"

class Hazirlik : public cp::Component {
 public:
  // Level panels by mission number (element 1 is mission 1's panel; element 0 unused).
  std::vector<cp::SceneObject*> Gorevler;
  // The Gorevler of the opener that started last.
  static std::vector<cp::SceneObject*> Gorevler_Statik;

  void OnStart() override;
  // The panels die with the scene; the static copy must not outlive them.
  void OnDestroyed() override;
  static void GorevPaneliAc(int gorevno);
};
