#pragma once
// Where a built level's pieces are that a level start and its aids need: the bay with its
// trigger box and the guide ring over it, and where the car starts, straight from the
// level's data. The level's builder hands them back; the level controller gives them to
// the attempt it starts, whose "started" event carries them to whoever listens.
#include "platform/math.h"

namespace cp {
class Collider;
class SceneObject;
class SpriteRenderer;
}  // namespace cp

struct BolumYerleri {
  cp::SceneObject* park = nullptr;         // the bay
  cp::Collider* parkKutusu = nullptr;      // its trigger box, which the park test uses
  cp::SpriteRenderer* klavuz = nullptr;    // the guide ring over it, shown while driving; optional
  bool baslangicVar = false;               // whether the builder placed a spawn point
  cp::Vec3 baslangicKonum{0.f};            // the spawn point
  cp::Quat baslangicDonus{1.f, 0.f, 0.f, 0.f};
};
