/*
 * Stateless geometry: one function finds a mesh's box along the world axes, the other tests a
 * segment against such a box.
 */
#include "levels/Kutular.h"

#include <algorithm>
#include <cmath>

namespace kutular {

cp::Bounds MeshKutusu(const cp::MeshRenderer& r) {
  const glm::mat4 m = r.transform().localToWorld();
  // Starts inside out, so the first corner sets both ends.
  cp::Bounds b{cp::Vec3(1e9f), cp::Vec3(-1e9f)};
  for (int c = 0; c < 8; ++c) {
    const cp::Vec3 kose((c & 1 ? 0.5f : -0.5f) * r.size.x, (c & 2 ? 0.5f : -0.5f) * r.size.y,
                        (c & 4 ? 0.5f : -0.5f) * r.size.z);
    const cp::Vec3 w = cp::Vec3(m * glm::vec4(kose, 1.f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

bool Keser(cp::Vec3 a, cp::Vec3 b, const cp::Bounds& k) {
  float t0 = 0.f, t1 = 1.f;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (std::fabs(d) < 1e-6f) {
      if (a[i] < k.min[i] || a[i] > k.max[i]) return false;
      continue;
    }
    // Fractions of the segment at the slab's two faces: from 0 to 10, a slab 2 to 4 gives 0.2 and
    // 0.4.
    float u = (k.min[i] - a[i]) / d, v = (k.max[i] - a[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace kutular
