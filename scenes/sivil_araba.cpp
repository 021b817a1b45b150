/*
 * Builds a parked car out of boxes and wheels, its main measures derived from the size it is
 * given, so one routine serves small and large cars. Kur makes an empty root under the parent and
 * hangs the parts on it through Parca, in the root's own space with y = 0 at the ground. The
 * materials are made on the first call and the same objects are handed to later cars.
 */
#include "scenes/sivil_araba.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

namespace sivil_araba {

namespace {

using cp::Vec3;
using cp::Vec4;

std::shared_ptr<cp::Material> Boya(const char* name, Vec4 c, float rough, float metal = 0.f, Vec4 em = Vec4(0.f)) {
  auto m = cp::Material::Make(name, c, em);
  m->roughness = rough;
  m->metallic = metal;
  return m;
}

struct Malzemeler {
  std::vector<std::shared_ptr<cp::Material>> boyalar = {
      Boya("sivil_gumus", Vec4(0.70f, 0.72f, 0.75f, 1.f), 0.35f, 0.5f),
      Boya("sivil_kirmizi", Vec4(0.70f, 0.10f, 0.09f, 1.f), 0.35f, 0.2f),
      Boya("sivil_lacivert", Vec4(0.13f, 0.24f, 0.52f, 1.f), 0.35f, 0.2f),
      Boya("sivil_yesil", Vec4(0.16f, 0.42f, 0.26f, 1.f), 0.4f, 0.2f),
      Boya("sivil_bej", Vec4(0.84f, 0.75f, 0.55f, 1.f), 0.45f),
      Boya("sivil_antrasit", Vec4(0.22f, 0.23f, 0.25f, 1.f), 0.35f, 0.4f)};
  std::shared_ptr<cp::Material> cam = Boya("sivil_cam", Vec4(0.10f, 0.14f, 0.20f, 1.f), 0.1f, 0.3f);
  std::shared_ptr<cp::Material> lastik = Boya("sivil_lastik", Vec4(0.06f, 0.06f, 0.07f, 1.f), 0.9f);
  std::shared_ptr<cp::Material> jant = Boya("sivil_jant", Vec4(0.62f, 0.64f, 0.67f, 1.f), 0.3f, 0.7f);
  std::shared_ptr<cp::Material> tampon = Boya("sivil_tampon", Vec4(0.14f, 0.15f, 0.16f, 1.f), 0.7f);
  std::shared_ptr<cp::Material> far = Boya("sivil_far", Vec4(0.95f, 0.93f, 0.85f, 1.f), 0.2f, 0.f, Vec4(0.15f, 0.15f, 0.12f, 0.f));
  std::shared_ptr<cp::Material> stop = Boya("sivil_stop", Vec4(0.75f, 0.05f, 0.05f, 1.f), 0.3f, 0.f, Vec4(0.2f, 0.f, 0.f, 0.f));
  std::shared_ptr<cp::Material> plaka = Boya("sivil_plaka", Vec4(0.95f, 0.95f, 0.95f, 1.f), 0.5f);
};

// Kept until the program ends. Cars share these materials, so treat them as read-only: a change
// meant for one car would reach the others.
const Malzemeler& Hazir() {
  static const Malzemeler m;
  return m;
}

cp::SceneObject& Parca(cp::Engine& e, cp::SceneObject& ust, const std::string& name, cp::MeshShape shape, Vec3 size,
                       Vec3 pos, std::shared_ptr<cp::Material> m) {
  // Size goes before position here. Both are Vec3, so swapping them would still compile.
  return cp::AddMeshPart(e, &ust, {name, shape, size, pos, std::move(m)});
}

}  // namespace

cp::SceneObject& Kur(cp::Engine& e, cp::SceneObject& ust, Vec3 s, int renk) {
  const Malzemeler& m = Hazir();
  const int n = static_cast<int>(m.boyalar.size());
  // The remainder of a negative number is negative in C++, hence the second step: with 6 paints,
  // renk -1 gives -1, then 5, while 7 gives 1.
  auto boya = m.boyalar[static_cast<std::size_t>(((renk % n) + n) % n)];
  cp::SceneObject& kok = e.CreateObject("sivil_araba", &ust);

  const float w = s.x, h = s.y, l = s.z;
  const float r = std::min(0.34f, h * 0.23f);       // wheel radius
  const float tw = std::min(0.26f, w * 0.14f);      // tyre width
  // At l = 4.4 this is 2.2 - 0.792 = 1.408. Below about 4.17 the fixed 0.75 takes over, which
  // keeps the wheels, at most 0.34 in radius, inside the car's ends.
  const float aks = l * 0.5f - std::max(0.75f, l * 0.18f);  // axle distance from the middle
  const float alt = r * 0.75f;                      // underside of the body
  const float kemer = h * 0.58f;                    // belt line: body below, cabin above
  // Lower body, a little narrower than the box so the wheels stand out at the sides.
  Parca(e, kok, "govde", cp::MeshShape::Box, Vec3(w * 0.96f, kemer - alt, l * 0.98f), Vec3(0.f, (alt + kemer) / 2, 0.f),
        boya);
  // Cabin set back from the bonnet; its windows are glass panes just proud of its faces.
  const float kw = w * 0.84f, kh = h - kemer, kl = l * 0.5f, kz = -l * 0.05f;
  Parca(e, kok, "kabin", cp::MeshShape::Box, Vec3(kw, kh, kl), Vec3(0.f, kemer + kh / 2, kz), boya);
  // The glass spans 0.13 to 0.75 of the cabin's height, leaving a painted strip under the roof.
  const float ch = kh * 0.62f, cy = kemer + kh * 0.44f;
  // One box makes both side windows: it runs through the cabin and shows 0.015 on each side. The
  // next box does the same lengthwise.
  Parca(e, kok, "yan_camlar", cp::MeshShape::Box, Vec3(kw + 0.03f, ch, kl * 0.84f), Vec3(0.f, cy, kz), m.cam);
  Parca(e, kok, "on_arka_cam", cp::MeshShape::Box, Vec3(kw * 0.86f, ch, kl + 0.03f), Vec3(0.f, cy, kz), m.cam);
  // Wheels: tyre and a lighter hub on the outside.
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sz = -1; sz <= 1; sz += 2) {
      // Puts the tyre's outer face exactly at half the width, 0.02 w beyond the body's side.
      float x = sx * (w * 0.5f - tw * 0.5f);
      Parca(e, kok, "teker", cp::MeshShape::Wheel, Vec3(tw, 2 * r, 2 * r), Vec3(x, r, sz * aks), m.lastik);
      Parca(e, kok, "jant", cp::MeshShape::Wheel, Vec3(0.02f, r * 1.1f, r * 1.1f), Vec3(x + sx * tw * 0.5f, r, sz * aks),
            m.jant);
    }
  // Bumpers, lamps and number plates front (+Z) and back.
  for (int sz = -1; sz <= 1; sz += 2) {
    float z = sz * l * 0.5f;
    Parca(e, kok, sz > 0 ? "on_tampon" : "arka_tampon", cp::MeshShape::Box, Vec3(w, 0.2f, 0.14f),
          Vec3(0.f, alt + 0.1f, z - sz * 0.04f), m.tampon);
    // The bumper's outer face lies 0.03 beyond z and the plate covers 0.03 to 0.05, so it rests on
    // the bumper without sinking in.
    Parca(e, kok, sz > 0 ? "plaka_on" : "plaka_arka", cp::MeshShape::Box, Vec3(0.5f, 0.12f, 0.02f),
          Vec3(0.f, alt + 0.1f, z + sz * 0.04f), m.plaka);
    for (int sx = -1; sx <= 1; sx += 2)
      Parca(e, kok, sz > 0 ? "far" : "stop", cp::MeshShape::Box, Vec3(w * 0.2f, 0.12f, 0.03f),
            Vec3(sx * w * 0.33f, kemer - 0.14f, z * 0.98f + sz * 0.015f), sz > 0 ? m.far : m.stop);
  }
  return kok;
}

}  // namespace sivil_araba
