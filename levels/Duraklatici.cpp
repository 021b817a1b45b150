#include "levels/Duraklatici.h"

#include "levels/Sistem_ParkEt.h"
#include "platform/application.h"
#include "platform/input.h"
#include "vehicle/Arac_kontrol_parket.h"

void Duraklatici::OnFrame() {
  if (!park) return;
  cp::Input& in = engine().input();
  const bool tus = in.ActionPressed(kEylem) || in.ActionPressed(cp::kActionBack);
  auto al = [&in] {
    in.TakeAction(kEylem);
    in.TakeAction(cp::kActionBack);
  };
  if (park->arayuz_pausemenu && park->arayuz_pausemenu->activeInHierarchy()) {
    if (tus) {
      al();
      engine().log().Info("pause: resumed from the keys");
      park->OyunaDevamEt();
    }
    return;
  }
  for (const cp::SceneObject* o : ortuler)
    if (o && o->activeInHierarchy()) return;
  // Only a level being driven pauses: not on its start cover, not once its result is
  // decided (the controls are taken then until the result panel shows).
  if (!park->parkkontrol || !park->oyunakisi) return;
  cp::SceneObject* araba = engine().FindWithTag("oyuncu");
  Arac_kontrol_parket* arac = araba ? araba->GetComponent<Arac_kontrol_parket>() : nullptr;
  if (!arac || !arac->kontroller) return;
  if (tus || !in.windowFocused()) {
    if (tus) al();
    engine().log().Info(tus ? "pause: paused from the keys" : "pause: paused, the window lost the focus");
    park->OyunuDurdur();
  }
}
