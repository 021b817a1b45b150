/*
 * Builds a bare test scene: a huge flat or sloping ground, a police car on it, and two labels. The
 * car's controller comes last, because it is handed the finished wheels and labels. The returned
 * struct points at the parts, so a caller can drive the car and read the labels.
 */
#include "scenes/deneme_pisti.h"

#include <cmath>

#include "platform/physics.h"
#include "platform/render.h"

namespace sahneler {

DenemePisti DenemePistiKur(cp::Engine& engine, float egimDerece) {
  DenemePisti p;
  cp::SceneObject& zemin = engine.CreateObject("zemin");
  // Tilting about X by -a raises +Z.
  zemin.transform().SetRotation(cp::AngleAxis(-egimDerece, cp::kRight));
  // With no tilt, the 1-unit-thick box centred at -0.5 has its top at y = 0.
  zemin.transform().SetPosition(cp::Vec3(0.f, -0.5f, 0.f));
  auto& bc = zemin.AddComponent<cp::BoxCollider>();
  bc.size = cp::Vec3(30000.f, 1.f, 30000.f);
  auto& mr = zemin.AddComponent<cp::MeshRenderer>();
  mr.shape = cp::MeshShape::Box;
  mr.size = bc.size;
  mr.material = cp::Material::Make("asfalt", cp::Vec4(0.3f, 0.3f, 0.32f, 1.f));
  p.zemin = &zemin;

  // The car's origin on the ground surface, which passes through (0, 0, 0).
  p.araba = PolisArabasi::Kur(engine, "polis", cp::Vec3(0.f), 0.f);
  // The same tilt as the ground keeps the car parallel to the slope.
  p.araba.kok->transform().SetRotation(cp::AngleAxis(-egimDerece, cp::kRight));

  cp::SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  cp::SceneObject& th = engine.CreateObject("text_hiz", &canvas);
  th.AddComponent<cp::UIRect>();
  p.text_hiz = &th.AddComponent<cp::Text>();
  p.text_hiz->SetText("0");
  cp::SceneObject& tm = engine.CreateObject("text_maxhiz", &canvas);
  tm.AddComponent<cp::UIRect>();
  p.text_maxhiz = &tm.AddComponent<cp::Text>();
  p.text_maxhiz->SetText("0");

  auto& k = p.araba.kok->AddComponent<Arac_kontrol_global>();
  p.araba.TekerleriVer(k);
  k.text_hiz = p.text_hiz;
  k.text_maxhiz = p.text_maxhiz;
  p.kontrol = &k;
  return p;
}

}  // namespace sahneler
