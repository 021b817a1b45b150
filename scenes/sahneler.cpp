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
  // Every scene carries the store notice over its own screens: over the title of the
  // main menu (its totals sit lower), and in the driving scenes down the left side
  // under the clock, where it hides neither the road ahead nor a control.
  auto uyarili = [](void (*kur)(cp::Engine&), KayitUyarisiYeri yer) {
    return [kur, yer](cp::Engine& e) {
      kur(e);
      KayitUyarisiKur(e, yer);
    };
  };
  KayitUyarisiYeri yan;
  yan.yatay = 0.f;
  yan.konum = cp::Vec2(30.f, -170.f);
  yan.boyut = cp::Vec2(470.f, 230.f);
  yan.yazi = 25.f;
  yan.tekParagraf = true;
  // The free drive keeps its road button under the back button.
  KayitUyarisiYeri yanAlt = yan;
  yanAlt.konum = cp::Vec2(30.f, -290.f);
  KayitUyarisiYeri menu;
  menu.konum = cp::Vec2(0.f, -6.f);
  engine.RegisterScene(kYukleyici, uyarili(YukleyiciKur, {}));
  engine.RegisterScene(kMenu, uyarili(MenuKur, menu));
  engine.RegisterScene(kOyunPark, uyarili(oyunpark::Kur, yan));
  engine.RegisterScene(kSerbestSurus, uyarili(SerbestSurusKur, yanAlt));
}

}  // namespace sahneler
