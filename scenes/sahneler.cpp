#include "scenes/sahneler.h"

#include "platform/scene.h"
#include "scenes/kayit_uyarisi.h"
#include "scenes/menu.h"
#include "scenes/yukleyici.h"
#include "scenes/oyun_park.h"
#include "scenes/serbest_surus.h"

namespace sahneler {

void HepsiniKaydet(cp::Engine& engine) {
  // Each scene builder registers here as it is written.
  // Every scene carries the store notice over its own screens.
  // Every scene carries the store notice over its own screens: below the HUD bar of
  // the driving scenes, over the title of the main menu (its totals sit lower).
  auto uyarili = [](void (*kur)(cp::Engine&), float ustBosluk) {
    return [kur, ustBosluk](cp::Engine& e) {
      kur(e);
      KayitUyarisiKur(e, ustBosluk);
    };
  };
  engine.RegisterScene(kYukleyici, uyarili(YukleyiciKur, 150.f));
  engine.RegisterScene(kMenu, uyarili(MenuKur, 6.f));
  engine.RegisterScene(kOyunPark, uyarili(oyunpark::Kur, 150.f));
  engine.RegisterScene(kSerbestSurus, uyarili(SerbestSurusKur, 170.f));
}

}  // namespace sahneler
