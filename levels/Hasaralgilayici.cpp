#include "levels/Hasaralgilayici.h"

#include "levels/Sistem_ParkEt.h"
#include "platform/application.h"
#include "platform/render.h"

void Hasaralgilayici::OnContact(cp::SceneObject& other) {
  if (other.CompareTag("bolumsiniri")) return;
  if (dokunulmaz) return;
  if (!Kontrolcu()) {
    // A scene without a level controller on its main camera is faulty: the contact
    // cannot be counted anywhere, so it is ignored.
    if (!uyarildi_) engine().log().Warning("Hasaralgilayici: ana kamerada Sistem_ParkEt yok; çarpma sayılmadı");
    uyarildi_ = true;
    return;
  }
  StartRoutine(HasarKaydi());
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
