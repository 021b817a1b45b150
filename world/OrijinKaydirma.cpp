/*
 * A physics tick derives one shift from the car's position and applies it to the world, the
 * running total and, if set, the road's trigger.
 */
#include "world/OrijinKaydirma.h"

#include <cmath>

#include "platform/ui.h"
#include "world/Sistem_sonsuzyol.h"

namespace {

// With the defaults, 130 gives -120, leaving 10.
float Geri(float v, float esik, float adim) {
  if (std::fabs(v) <= esik || adim <= 0) return 0.f;
  return -std::round(v / adim) * adim;
}

}  // namespace

void OrijinKaydirma::DunyayiKaydir(cp::Engine& engine, cp::Vec3 d) {
  for (cp::SceneObject* o : engine.Objects()) {
    // Children are carried by their parent; shifting both would move them twice.
    if (o->parent() || o->GetComponent<cp::UIRect>() || o->GetComponent<cp::Canvas>()) continue;
    o->transform().SetPosition(o->transform().position() + d);
  }
}

void OrijinKaydirma::OnPhysicsTick() {
  if (!arac) return;
  cp::Vec3 p = arac->transform().position();
  cp::Vec3 d(Geri(p.x, esik, adim), 0.f, Geri(p.z, esik, adim));
  if (d.x == 0.f && d.z == 0.f) return;
  DunyayiKaydir(engine(), d);
  if (yol) yol->Kaydir(d.z);
  toplam += d;
  ++sayac;
}
