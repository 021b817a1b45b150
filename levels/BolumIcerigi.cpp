/*
 * Runs the builder once; the flag set first stops re-entry.
 */
#include "levels/BolumIcerigi.h"

void BolumIcerigi::Hazirla() {
  if (hazir_ || !kur) return;
  hazir_ = true;
  yerler = kur(sceneObject());
}
