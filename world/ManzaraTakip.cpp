/*
 * Start and frame tick share one step, which does nothing while `hedef` is null.
 */
#include "world/ManzaraTakip.h"

void ManzaraTakip::OnStart() { Izle(); }

void ManzaraTakip::OnFrame() { Izle(); }

void ManzaraTakip::Izle() {
  if (!hedef) return;
  cp::Vec3 h = hedef->position();
  cp::Vec3 p = transform().position();
  transform().SetPosition(cp::Vec3(h.x, p.y, h.z));
}
