/*
 * Shifts the root rect by the camera's negated X and Y.
 */
#include "menus/Menu_kanvas.h"

void Menu_kanvas::Hizala() {
  if (!kamera || !kok) return;
  cp::Vec3 p = kamera->transform().position();
  kok->SetAnchoredPosition(cp::Vec2(-p.x, -p.y));
}
