#include "scenes/sahneler.h"

#include "platform/scene.h"
#include "scenes/menu.h"
#include "scenes/yukleyici.h"
#include "scenes/oyun_park.h"
#include "scenes/serbest_surus.h"

namespace sahneler {

void HepsiniKaydet(cp::Engine& engine) {
  // Each scene builder registers here as it is written.
  engine.RegisterScene(kYukleyici, YukleyiciKur);
  engine.RegisterScene(kMenu, MenuKur);
  engine.RegisterScene(kOyunPark, oyunpark::Kur);
  engine.RegisterScene(kSerbestSurus, SerbestSurusKur);
}

}  // namespace sahneler
