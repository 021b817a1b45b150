#pragma once
// Pieces of the level scene "Oyun_Park": UI helpers, the level objects built from the
// level data, and the panels. Used by scenes/oyun_park*.cpp only.
#include <functional>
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

// ---- UI helpers (oyun_park_arayuz.cpp) ----
struct Yerlesim {
  cp::Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  cp::Vec2 konum{0.f};  // anchored position
  cp::Vec2 boyut{100.f, 100.f};
  cp::Vec2 pivot{0.5f};
};
Yerlesim Orta(cp::Vec2 konum, cp::Vec2 boyut);
Yerlesim TamEkran();

cp::SceneObject& UiNesne(cp::Engine& e, cp::SceneObject* parent, const std::string& name, const Yerlesim& y);
cp::Image& Resim(cp::Engine& e, cp::SceneObject* parent, const std::string& name, const Yerlesim& y, cp::Color32 renk,
                 const std::string& sprite = {});
// A plain label; with a language key it is localised by DilToText when it starts.
cp::Text& Yazi(cp::Engine& e, cp::SceneObject* parent, const std::string& name, const Yerlesim& y,
               const std::string& dilAnahtari, float punto, cp::Color32 renk = {255, 255, 255, 255},
               cp::TextAlign hiza = cp::TextAlign::Center);
cp::RichText& ZenginYazi(cp::Engine& e, cp::SceneObject* parent, const std::string& name, const Yerlesim& y,
                         float punto, cp::Color32 renk = {255, 255, 255, 255});
// A button with a localised caption in its child "Text".
cp::Button& Dugme(cp::Engine& e, cp::SceneObject* parent, const std::string& name, const Yerlesim& y,
                  const std::string& dilAnahtari, cp::Color32 renk, std::function<void()> tik);
// Swallows taps on a panel's background so that widgets under it cannot be reached.
void TiklamaEngeli(cp::SceneObject& panel);

// ---- level objects (oyun_park_bolumler.cpp) ----
// The level objects of one mission, inactive, element B for level B (element 0 empty).
std::vector<cp::SceneObject*> BolumleriKur(cp::Engine& e, const GorevVerisi& gorev);

// ---- panels (oyun_park_arayuz.cpp) ----
// Builds the canvas with every panel the level controller and the level boxes need,
// sets the controller's UI fields and binds the buttons.
void ArayuzKur(cp::Engine& e, Sistem_ParkEt& kontrol, Hazirlik& hazirlik, const BolumKatalogu& katalog);

}  // namespace oyunpark
