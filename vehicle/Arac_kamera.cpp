/*
 * Each physics tick sets the camera straight to its spot behind and above the target, without
 * smoothing.
 */
#include "vehicle/Arac_kamera.h"

void Arac_kamera::OnPhysicsTick() {
  if (!Hedef) return;
  cp::Vec3 f = Hedef->forward();
  // Dropping the vertical part keeps a pitched target from raising or lowering the camera.
  f.y = 0.f;
  cp::Vec3 p = Hedef->position() - f * uzaklik + cp::Vec3(0.f, yukseklik, 0.f);
  transform().SetPosition(p);
  transform().LookAt(Hedef->position());
}
