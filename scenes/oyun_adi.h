#pragma once
// The game's name in large letters with a red and blue beacon bar under it and a
// beacon light at each end, as the boot and menu screens show it.
#include "platform/math.h"
#include "platform/scene.h"

namespace sahneler {

// Centred at `konum` of `ust`; `boy` is the letter size.
void OyunAdi(cp::Engine& e, cp::SceneObject* ust, cp::Vec2 konum, float boy);

}  // namespace sahneler
