#pragma once
// Pieces of the level scene "Oyun_Park": the level objects built from the level data,
// and the panels. Used by scenes/oyun_park*.cpp only.
#include <string>
#include <vector>

#include "levels/BolumKatalogu.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Sistem_ParkEt;
class Hazirlik;

namespace oyunpark {

// ---- level objects (oyun_park_bolumler.cpp) ----
// The level objects of one mission, inactive, element B for level B (element 0 empty).
// Each builds its pieces (bay, spawn point, obstacles, walls, dressing) when it is
// first shown. While one is shown, the scene's sun `gunes` takes its time of day.
std::vector<cp::SceneObject*> BolumleriKur(cp::Engine& e, const GorevVerisi& gorev, cp::SceneObject& gunes);

// ---- panels (oyun_park_arayuz.cpp) ----
// Builds the canvas with every panel the level controller and the level boxes need,
// sets the controller's UI fields and binds the buttons. Hands back the HUD root, a rect
// over the whole canvas drawn under every panel, for the driving screen, and the speed
// read-out on it for the drive controller.
struct ArayuzParcalari {
  cp::SceneObject* hud = nullptr;
  cp::Text* hiz = nullptr;
};
ArayuzParcalari ArayuzKur(cp::Engine& e, Sistem_ParkEt& kontrol, Hazirlik& hazirlik, const BolumKatalogu& katalog);

}  // namespace oyunpark
