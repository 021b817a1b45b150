/*
 * Each frame writes this level's light settings onto the sun, its environment look and the main
 * camera, skipping whichever of them is absent.
 */
#include "levels/BolumOrtami.h"

void BolumOrtami::GeceYap() {
  gorunum = cp::EnvironmentLook::Night();
  gokRengi = kGeceGogu;
}

void BolumOrtami::OnFrame() {
  if (gunes) {
    if (auto* l = gunes->GetComponent<cp::Light>()) l->intensity = gunesYogunlugu;
    if (auto* ortam = gunes->GetComponent<cp::Environment>(); ortam && !(ortam->look == gorunum)) ortam->look = gorunum;
  }
  if (cp::Camera* c = engine().MainCamera()) c->clearColor = gokRengi;
}
