#pragma once
// Boxes in the world for the level's looks: where a mesh lies, and whether a line of
// sight passes through a box.
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace kutular {

// The world box of a mesh: its extents about its object, turned and moved with it.
cp::Bounds MeshKutusu(const cp::MeshRenderer& r);

// Whether the segment a -> b passes through the box (touching its face counts).
bool Keser(cp::Vec3 a, cp::Vec3 b, const cp::Bounds& k);

}  // namespace kutular
