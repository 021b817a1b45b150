#include "scenes/sahneler.h"

#include "platform/scene.h"

namespace sahneler {

void HepsiniKaydet(cp::Engine& engine) {
  (void)engine;
  // Each scene builder registers here as it is written.
}

}  // namespace sahneler
