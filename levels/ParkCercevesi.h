#pragma once
// The bay's outline turns green while the car would count as parked: its painted lines
// take a bright green in every frame in which the car's box lies inside the bay's by
// the level controller's own rule, and their paint again as soon as it does not, so
// the player sees which edge still sticks out. It watches whichever bay the running
// level has; off (the setting) it never paints.
#include <memory>
#include <utility>
#include <vector>

#include "levels/Deneme.h"
#include "platform/render.h"
#include "platform/scene.h"

class ParkCercevesi : public cp::Component {
 public:
  Deneme* deneme = nullptr;             // the attempt whose bay it outlines
  cp::Collider* arabaKutusu = nullptr;  // the car's box the park test uses

  void OnStart() override;
  void OnFrame() override;

  // The renderers of the bay's outline: its objects named "cizgi_..." under the bay.
  static std::vector<cp::MeshRenderer*> Cizgiler(cp::SceneObject& bay);

 private:
  void Boya(bool yesilMi);
  // A level started: its bay is the one to watch.
  void BayDegisti(const BolumYerleri& yer);
  Deneme::Abonelik abonelik_;
  bool acik = true;
  bool yesil = false;
  BolumYerleri yer_;  // the running level's bay, as its start handed it over
  std::vector<std::pair<cp::MeshRenderer*, std::shared_ptr<cp::Material>>> cizgiler;  // with their own paint
  std::shared_ptr<cp::Material> yesilBoya;
};
