#pragma once
// The light of a level's lot, on its level object: while that level is shown, the sun
// and the sky are those of its time of day (a night lot is dark but for its lamp posts
// and the car's own lamps). Each level object carries one, so that the level started
// next puts its own light back.
#include "platform/math.h"
#include "platform/scene.h"

class BolumOrtami : public cp::Component {
 public:
  float gunesYogunlugu = 1.1f;                      // the sun's intensity
  cp::Vec4 gokRengi{0.53f, 0.71f, 0.86f, 1.f};      // the sky behind the lot
  void OnFrame() override;

  // The light of a night lot.
  static constexpr float kGeceGunesi = 0.06f;
  static constexpr cp::Vec4 kGeceGogu{0.02f, 0.03f, 0.07f, 1.f};
};
