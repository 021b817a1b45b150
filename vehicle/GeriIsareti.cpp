#include "vehicle/GeriIsareti.h"

void GeriIsareti::OnStart() { Goster(false); }

void GeriIsareti::Goster(bool on) {
  geri_ = on;
  if (isaret && isaret->activeSelf() != on) isaret->SetActive(on);
}

void GeriIsareti::OnFrame() {
  if (!govde) return Goster(false);
  const cp::Vec3 v = govde->sceneObject().transform().InverseTransformDirection(govde->velocity());
  // A little slack either way, so that a car standing on its springs does not flicker.
  if (v.z < -esik) Goster(true);
  else if (v.z > -esik * 0.5f) Goster(false);
}
