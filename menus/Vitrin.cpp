/*
 * Advances the car's heading by frame time and places car and set at fixed offsets from the
 * camera, or from the origin without one.
 */
#include "menus/Vitrin.h"

#include <cmath>

void Vitrin::OnStart() {
  yon_ = baslangicYonu;
  if (acilis) acilis();
  Yerlestir();
}

void Vitrin::OnFrame() {
  // The wrap keeps the angle small: 358 plus 6 degrees becomes 4.
  yon_ = std::fmod(yon_ + donusHizi * engine().frameDeltaTime(), 360.f);
  Yerlestir();
}

void Vitrin::Yerlestir() {
  cp::Vec3 koken = kamera ? kamera->position() : cp::Vec3(0.f);
  if (set) set->SetPosition(koken + setYeri);
  if (arac) {
    arac->SetPosition(koken + aracYeri);
    arac->SetRotation(cp::AngleAxis(yon_, cp::kUp));
  }
}
