/*
 * Turns the marker in OnFrame unless OnStart has switched it off for this scene.
 */
#include "levels/Parkklavuzu.h"

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/render.h"

void Parkklavuzu::OnStart() {
  if (Myprefs::GetInt(kayit::kAyarNvg) != 1) {
    if (auto* mr = sceneObject().GetComponent<cp::MeshRenderer>()) mr->SetEnabled(false);
    aktif = false;
  }
}

void Parkklavuzu::OnFrame() {
  if (!aktif) return;
  // Looked up by name each frame, so a change of bay needs no call here.
  cp::SceneObject* bay = engine().Find("parknoktasi");
  if (!bay) return;
  cp::Vec3 hedef = bay->transform().position();
  hedef.y = transform().position().y;  // turn about the vertical axis only
  transform().LookAt(hedef, cp::kUp);
}
