#include "scenes/sahneler.h"

#include "platform/scene.h"
#include "scenes/menu.h"
#include "scenes/yukleyici.h"

namespace sahneler {

void HepsiniKaydet(cp::Engine& engine) {
  // Each scene builder registers here as it is written.
  engine.RegisterScene(kYukleyici, YukleyiciKur);
  engine.RegisterScene(kMenu, MenuKur);
}

}  // namespace sahneler
