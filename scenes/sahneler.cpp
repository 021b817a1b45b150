#include "scenes/sahneler.h"

#include "platform/scene.h"
#include "scenes/serbest_surus.h"

namespace sahneler {

void HepsiniKaydet(cp::Engine& engine) {
  // Each scene builder registers here as it is written.
  engine.RegisterScene(kSerbestSurus, SerbestSurusKur);
}

}  // namespace sahneler
