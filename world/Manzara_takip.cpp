/*
 * Copies the target's x and z at start and each frame; without a target nothing moves.
 */
#include "world/Manzara_takip.h"

void Manzara_takip::OnStart() { Izle(); }

void Manzara_takip::OnFrame() { Izle(); }

void Manzara_takip::Izle() {
  if (!hedef) return;
  cp::Vec3 h = hedef->position();
  cp::Vec3 p = transform().position();
  transform().SetPosition(cp::Vec3(h.x, p.y, h.z));
}
