#pragma once
// The light of a level's lot, on its level object: while that level is shown, the scene's
// look (sky, ambient light, haze, the sun's strength) is that of its time of day: a night
// lot has the dark starry look, lit by its lamp posts and the car's own lamps. Each level
// object carries one, so that the level started next puts its own light back.
#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene.h"

class BolumOrtami : public cp::Component {
 public:
  cp::SceneObject* gunes = nullptr;                 // the scene's sun: its light and its look
  float gunesYogunlugu = 1.1f;                      // the sun's intensity
  cp::Vec4 gokRengi{0.53f, 0.71f, 0.86f, 1.f};      // the camera's clear colour
  cp::EnvironmentLook gorunum = cp::EnvironmentLook::Day();
  void OnFrame() override;

  // A night lot: the night look, under which the moon's light comes from the look's own
  // dim sunlight, so the light keeps its day strength.
  void GeceYap();
  static constexpr cp::Vec4 kGeceGogu{0.02f, 0.03f, 0.07f, 1.f};
};
