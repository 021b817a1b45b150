#include "scenes/sahneler.h"

#include <vector>

#include "platform/scene.h"
#include "scenes/kayit_uyarisi.h"
#include "scenes/menu.h"
#include "scenes/yukleyici.h"
#include "scenes/oyun_park.h"
#include "scenes/serbest_surus.h"

namespace sahneler {

namespace {

// Every scene of the game: its name, its builder and where it carries the store notice
// over its own screens.
struct Sahne {
  const char* ad;
  void (*kur)(cp::Engine&);
  KayitUyarisiYeri yer;
};

std::vector<Sahne> Sahneler() {
  // Over the title of the main menu (its totals sit lower), and in the driving scenes
  // down the left side under the clock, where it hides neither the road ahead nor a
  // control.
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
  return {{kYukleyici, YukleyiciKur, {}},
          {kMenu, MenuKur, menu},
          {kOyunPark, oyunpark::Kur, yan},
          {kSerbestSurus, SerbestSurusKur, yanAlt}};
}

}  // namespace

void HepsiniKaydet(cp::Engine& engine) {
  // Each scene builder registers here as it is written. Every scene carries the store
  // notice over its own screens.
  for (const Sahne& s : Sahneler())
    engine.RegisterScene(s.ad, [kur = s.kur, yer = s.yer](cp::Engine& e) {
      kur(e);
      KayitUyarisiKur(e, yer);
    });
}

bool Var(const std::string& ad) {
  for (const Sahne& s : Sahneler())
    if (ad == s.ad) return true;
  return false;
}

}  // namespace sahneler
