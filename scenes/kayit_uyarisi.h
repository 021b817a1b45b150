#pragma once
// The store notice (KayitUyarisi) on a canvas of its own, drawn over every other
// screen of the scene; every scene is built with one.
#include "platform/scene.h"

namespace sahneler {

// `ustBosluk`: canvas units between the top edge and the band, chosen per scene to
// keep the band off what the player needs most there.
void KayitUyarisiKur(cp::Engine& e, float ustBosluk = 150.f);

}  // namespace sahneler
