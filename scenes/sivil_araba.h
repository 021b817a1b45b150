#pragma once
// A parked civilian car for the scenes to place: body, cabin with its windows, wheels,
// bumpers and lamps, built as visuals only (no collider) inside a box of the given
// size, standing on the ground at its parent's origin and facing +Z.
#include "platform/math.h"
#include "platform/scene.h"

namespace sivil_araba {

// The body colour comes from a small set of everyday paints, picked by `renk`
// (any number; it wraps).
cp::SceneObject& Kur(cp::Engine& e, cp::SceneObject& ust, cp::Vec3 boyut, int renk);

}  // namespace sivil_araba
