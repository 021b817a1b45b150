#include "levels/Hasaralgilayici.h"

#include "levels/Sistem_ParkEt.h"
#include "platform/application.h"
#include "platform/physics.h"
#include "platform/render.h"

void Hasaralgilayici::OnContact(cp::SceneObject& other) {
  if (other.CompareTag("bolumsiniri")) return;
  if (dokunulmaz) return;
  if (!Kontrolcu()) {
    // A scene without a level controller on its main camera is faulty: the contact
    // cannot be counted anywhere, so it is ignored.
    if (!uyarildi_) engine().log().Warning("Hasaralgilayici: no Sistem_ParkEt on the main camera; the collision is not counted");
    uyarildi_ = true;
    return;
  }
  sonTemasNoktasi = TemasNoktasi(other);
  StartRoutine(HasarKaydi());
}

cp::Vec3 Hasaralgilayici::TemasNoktasi(cp::SceneObject& other) const {
  auto* benim = sceneObject().GetComponent<cp::Collider>();
  auto* onun = other.GetComponent<cp::Collider>();
  if (!benim || !onun) return transform().position();
  cp::Bounds a = benim->WorldBounds(), b = onun->WorldBounds();
  // Touching boxes overlap by a hair (or not at all): the middle of what they share,
  // kept on the car's box.
  cp::Vec3 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return glm::clamp((lo + hi) * 0.5f, a.min, a.max);
}

cp::Routine Hasaralgilayici::HasarKaydi() {
  dokunulmaz = true;
  if (Sistem_ParkEt* k = Kontrolcu()) k->HasarAlindi();
  co_await cp::Wait(kBagisiklikSuresi);
  dokunulmaz = false;
}

cp::Routine Hasaralgilayici::BaslangicKorumasiniKaldir() {
  co_await cp::Wait(kBaslangicKorumasi);
  dokunulmaz = false;
}

Sistem_ParkEt* Hasaralgilayici::Kontrolcu() const {
  cp::Camera* cam = engine().MainCamera();
  return cam ? cam->sceneObject().GetComponent<Sistem_ParkEt>() : nullptr;
}
