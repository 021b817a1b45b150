#pragma once
// The level controller's three sound effects, on the same object as the controller.
#include "platform/audio.h"
#include "platform/scene.h"

class Sistem_Sesler : public cp::Component {
 public:
  cp::AudioSource* kazandin = nullptr;   // win
  cp::AudioSource* kaybettin = nullptr;  // lose
  cp::AudioSource* carpma = nullptr;     // each counted collision
};
