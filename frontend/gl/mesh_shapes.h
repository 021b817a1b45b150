#pragma once
// The unit meshes of the MeshRenderer shapes, built once on the CPU and cached by
// the renderer. Every shape fits a unit box centred on the origin and is scaled by the
// renderer's `size`: Cylinder and Wheel lie along local X, a Cone points +Y, a Plane
// lies in XZ facing +Y, a Quad lies in XY facing -Z. Plane and Quad are two-sided.
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace cp::gl {

struct MeshVertex {
  float pos[3];
  float normal[3];
  float hub;  // 1 on a wheel's hub (drawn metallic grey), else 0
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Triangles are wound so that (b - a) x (c - a) points out of the surface, along the
// vertex normals.
MeshData BuildShape(MeshShape shape);
// The same shape with fewer facets, for the sun's shadow map: at its texel size the
// silhouette looks the same (a wheel becomes a plain cylinder).
MeshData BuildShadowShape(MeshShape shape);

}  // namespace cp::gl
