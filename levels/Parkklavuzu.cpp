#include "levels/Parkklavuzu.h"

#include <cmath>
#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"

namespace {

void RenderlariKapat(cp::SceneObject& o) {
  for (cp::MeshRenderer* mr : o.GetComponents<cp::MeshRenderer>()) mr->SetEnabled(false);
  for (cp::SceneObject* c : o.children()) RenderlariKapat(*c);
}

}  // namespace

std::string Parkklavuzu::MesafeMetni(float metre) {
  const long m = std::lround(std::max(0.f, metre));
  return std::to_string(m) + " m";
}

void Parkklavuzu::OnStart() {
  if (Myprefs::GetInt(kayit::kAyarNvg) != 1) {
    if (auto* mr = sceneObject().GetComponent<cp::MeshRenderer>()) mr->SetEnabled(false);
    // The arrow's head and the distance label go with it.
    for (cp::SceneObject* c : sceneObject().children()) RenderlariKapat(*c);
    if (mesafe) mesafe->sceneObject().SetActive(false);
    aktif = false;
  }
}

void Parkklavuzu::OnFrame() {
  if (!aktif) return;
  // Between levels (the level selection) the bay's level is put away: nothing to point at.
  cp::SceneObject* bay = deneme ? deneme->yer.park : nullptr;
  if (!bay || !bay->activeInHierarchy()) return;
  cp::Vec3 hedef = bay->transform().position();
  hedef.y = transform().position().y;  // turn about the vertical axis only
  transform().LookAt(hedef, cp::kUp);
  if (!mesafe) return;
  const cp::Vec3 d = hedef - transform().position();
  mesafe->SetText(MesafeMetni(std::sqrt(d.x * d.x + d.z * d.z)));
  // The label lies in the view's plane, upright on the screen, read from the view.
  if (cp::Camera* cam = engine().MainCamera()) {
    const cp::Transform& ct = cam->transform();
    mesafe->transform().SetRotation(ct.drawnRotation());
  }
}
