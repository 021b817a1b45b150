/*
 * Builds the CPU vertex and index lists of the unit shapes. Each shape function fills a local
 * Builder and returns its MeshData. Vertices go in first, because a triangle is made from their
 * indices and reads their stored normals to choose its winding. BuildShape gives the full shapes;
 * BuildShadowShape calls the same functions with fewer segments, or hands over to BuildShape where
 * there is nothing to reduce. Round shapes are cut into `seg` equal slices around their axis.
 */
#include "frontend/gl/mesh_shapes.h"

#include <cmath>
#include <numbers>

namespace cp::gl {

namespace {

// Single precision, so that angles such as 2 * kPi * i / seg are worked out in float from the left
// and the integers i and seg never divide each other.
constexpr float kPi = std::numbers::pi_v<float>;

// Collects one mesh. Indices are positions in m.vertices, so vertices may be appended but not
// removed or reordered once a triangle uses them.
struct Builder {
  MeshData m;
  // Appends a vertex and returns its index for Tri or Quad. The normal may have any length except
  // zero, which cannot be normalised; Cone passes (cos, 0.5, sin) as it is.
  std::uint32_t Vertex(Vec3 p, Vec3 n, float hub = 0.f) {
    n = glm::normalize(n);
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, hub});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
  }
  // Adds a triangle, turning it so its face points along its vertices' normals.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    auto P = [&](std::uint32_t i) { return Vec3(m.vertices[i].pos[0], m.vertices[i].pos[1], m.vertices[i].pos[2]); };
    auto N = [&](std::uint32_t i) {
      return Vec3(m.vertices[i].normal[0], m.vertices[i].normal[1], m.vertices[i].normal[2]);
    };
    // With corners (-h,0,-h), (h,0,-h), (h,0,h) the cross product is (0,-1,0). Normals of +Y give
    // a dot of -3, so b and c are swapped; normals of -Y keep the order. That is how Plane can
    // list the same corners for both sides.
    Vec3 face = glm::cross(P(b) - P(a), P(c) - P(a));
    if (glm::dot(face, N(a) + N(b) + N(c)) < 0.f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // The quad is split along a-c, so the corners must go round its outline; either direction will
  // do, since Tri turns each half by itself.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Flat quad from four corners in order with one normal.
  void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, float hub = 0.f) {
    // C++ does not fix the order in which these four arguments are evaluated, so the vertices may
    // be stored in any order. Each index still reaches its own corner, so the triangles are the
    // same.
    Quad(Vertex(a, n, hub), Vertex(b, n, hub), Vertex(c, n, hub), Vertex(d, n, hub));
  }
  // Disc in the plane x = `x`, facing `nx` (+1 or -1), rings between r0 and r1.
  void Annulus(float x, float nx, float r0, float r1, int seg, float hub) {
    Vec3 n(nx, 0.f, 0.f);
    for (int i = 0; i < seg; ++i) {
      float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
      Vec3 o0(x, std::cos(a0), std::sin(a0)), o1(x, std::cos(a1), std::sin(a1));
      auto at = [&](Vec3 o, float r) { return Vec3(x, o.y * r, o.z * r); };
      // With no inner radius the two inner corners would both be the centre and half of the quad
      // would have no area, so a single triangle is made instead.
      if (r0 <= 0.f) {
        Tri(Vertex(Vec3(x, 0, 0), n, hub), Vertex(at(o0, r1), n, hub), Vertex(at(o1, r1), n, hub));
      } else {
        FlatQuad(at(o0, r0), at(o0, r1), at(o1, r1), at(o1, r0), n, hub);
      }
    }
  }
  // Side of a cylinder along X between x0 and x1 with radius r.
  void Tube(float x0, float x1, float r, int seg, float hub) {
    // The tube is open at both ends; callers close it with Annulus. Neighbouring slices store
    // their shared edge twice but with equal radial normals, so the side shades smoothly.
    for (int i = 0; i < seg; ++i) {
      float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
      Vec3 n0(0, std::cos(a0), std::sin(a0)), n1(0, std::cos(a1), std::sin(a1));
      Quad(Vertex(Vec3(x0, n0.y * r, n0.z * r), n0, hub), Vertex(Vec3(x1, n0.y * r, n0.z * r), n0, hub),
           Vertex(Vec3(x1, n1.y * r, n1.z * r), n1, hub), Vertex(Vec3(x0, n1.y * r, n1.z * r), n1, hub));
    }
  }
};

MeshData Box() {
  Builder b;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      // For axis 0 and s = 1 the face centre c is (0.5, 0, 0), u is (0, 0.5, 0) and v is (0, 0,
      // 0.5), which gives the corners (0.5, ±0.5, ±0.5). Each face has its own four vertices, 24
      // in all, so the edges stay sharp.
      Vec3 n(0.f);
      n[axis] = s;
      Vec3 u(0.f), v(0.f);
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vec3 c = n * h;
      b.FlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return b.m;
}

// Both sides are separate quads with opposite normals at the same place, so each side is wound and
// lit for its own direction.
MeshData Plane(bool quad) {
  Builder b;
  const float h = 0.5f;
  if (!quad) {
    for (float s : {1.f, -1.f})
      b.FlatQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, s, 0});
  } else {
    for (float s : {-1.f, 1.f})
      b.FlatQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, s});
  }
  return b.m;
}

// The caps have their own rim vertices with normals along X, apart from the side's radial ones;
// sharing them would round off the shading at the edge.
MeshData Cylinder(int seg = 28) {
  Builder b;
  b.Tube(-0.5f, 0.5f, 0.5f, seg, 0.f);
  b.Annulus(0.5f, 1.f, 0.f, 0.5f, seg, 0.f);
  b.Annulus(-0.5f, -1.f, 0.f, 0.5f, seg, 0.f);
  return b.m;
}

MeshData Wheel() {
  Builder b;
  const int seg = 28;
  // The hub face stands 0.02 proud of the tyre wall at 0.5, and the rim lip bridges that step at
  // hubR.
  const float hubR = 0.3f, out = 0.52f;
  b.Tube(-0.5f, 0.5f, 0.5f, seg, 0.f);
  for (float s : {-1.f, 1.f}) {
    b.Annulus(0.5f * s, s, hubR, 0.5f, seg, 0.f);  // tyre wall
    // For s = -1 the ends are -0.5 and -0.52; min and max pass the smaller one as x0.
    b.Tube(std::min(0.5f * s, out * s), std::max(0.5f * s, out * s), hubR, seg, 1.f);  // rim lip
    b.Annulus(out * s, s, 0.f, hubR, seg, 1.f);  // hub face
  }
  return b.m;
}

// Vertices form a grid of rings + 1 rows by seg + 1 columns, 17 x 25 = 425 by default, and the
// triangles share them. On a sphere around the origin the normal is the direction of the point
// itself.
MeshData Sphere(int seg = 24, int rings = 16) {
  Builder b;
  std::vector<std::uint32_t> idx;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;
    // The last column repeats the first at angle 2 pi, so the triangles below can use s + 1
    // without wrapping round.
    for (int s = 0; s <= seg; ++s) {
      float th = 2 * kPi * s / seg;
      Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
      idx.push_back(b.Vertex(n * 0.5f, n));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      auto at = [&](int rr, int ss) { return idx[static_cast<std::size_t>(rr * (seg + 1) + ss)]; };
      // Every vertex of the first row is the top pole and every vertex of the last row the bottom
      // one. There one triangle of each cell would have no area, so it is left out: 24 * 15 * 2 =
      // 720 triangles remain by default.
      if (r > 0) b.Tri(at(r, s), at(r + 1, s), at(r, s + 1));
      if (r < rings - 1) b.Tri(at(r, s + 1), at(r + 1, s), at(r + 1, s + 1));
    }
  return b.m;
}

MeshData Cone(int seg = 28) {
  Builder b;
  // Side normals lean up by the slope (radius 0.5 over height 1).
  for (int i = 0; i < seg; ++i) {
    // The tip has no single normal, so each slice gets its own tip vertex with the normal of the
    // slice's middle angle.
    float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg, am = (a0 + a1) * 0.5f;
    // The side runs from the rim to the tip along (-0.5 cos a, 1, -0.5 sin a). Its dot product
    // with this normal is -0.5 + 0.5 = 0, so the normal is square to the side.
    auto n = [](float a) { return Vec3(std::cos(a), 0.5f, std::sin(a)); };
    b.Tri(b.Vertex({0, 0.5f, 0}, n(am)), b.Vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, n(a0)),
          b.Vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, n(a1)));
    Vec3 down(0, -1, 0);
    b.Tri(b.Vertex({0, -0.5f, 0}, down), b.Vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, down),
          b.Vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, down));
  }
  return b.m;
}

}  // namespace

MeshData BuildShadowShape(MeshShape shape) {
  switch (shape) {
    case MeshShape::Cylinder:
    case MeshShape::Wheel: return Cylinder(16);  // a multiple of 4: the outline reaches the unit box
    // Ten rings put row 5 exactly on the equator, and 16 segments put vertices on the X and Z
    // axes, so this sphere too reaches the full 0.5 radius along each axis.
    case MeshShape::Sphere: return Sphere(16, 10);
    case MeshShape::Cone: return Cone(16);
    // Box, Plane and Quad come here; they have no segments to save.
    default: return BuildShape(shape);
  }
}

MeshData BuildShape(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return Box();
    case MeshShape::Cylinder: return Cylinder();
    case MeshShape::Plane: return Plane(false);
    case MeshShape::Sphere: return Sphere();
    case MeshShape::Wheel: return Wheel();
    case MeshShape::Cone: return Cone();
    case MeshShape::Quad: return Plane(true);
  }
  // A value outside the listed shapes gets a box instead of an empty mesh.
  return Box();
}

}  // namespace cp::gl
