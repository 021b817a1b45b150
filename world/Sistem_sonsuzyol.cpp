/*
 * Leapfrogs three road segments in a fixed cycle. A repeating check compares the car's z with the
 * trigger, and degisim selects the next segment to move. Each move also sets the next trigger, so
 * one check moves at most one segment.
 */
#include "world/Sistem_sonsuzyol.h"

#include "platform/physics.h"

float Sistem_sonsuzyol::Uzunluk(const cp::SceneObject& yol) {
  const cp::Collider* c = yol.GetComponent<cp::Collider>();
  if (!c) c = yol.GetComponentInChildren<cp::Collider>();
  return c->WorldBounds().size().z;
}

void Sistem_sonsuzyol::OnStart() {
  eylemnoktasi = Yol_2->transform().position().z - 0.25f * Uzunluk(*Yol_2);
  StartRoutine(Kontrolcu());
}

cp::Routine Sistem_sonsuzyol::Kontrolcu() {
  if (arac->transform().position().z > eylemnoktasi) {
    switch (degisim) {
      case 0:
      // Once Yol_3 has moved, Yol_1 is rearmost again, as at the start.
      case 3:
        degisim_1();
        break;
      case 1:
        degisim_2();
        break;
      case 2:
        degisim_3();
        break;
      default:
        break;
    }
  }
  co_await cp::Wait(0.2);
  StartRoutine(Kontrolcu());
}

void Sistem_sonsuzyol::Tasi(cp::SceneObject& yol, const cp::SceneObject& tetik, int numara) {
  cp::Vec3 p = yol.transform().position();
  // With 60 m segments at 0, 60 and 120, Yol_1 goes to 180 and the trigger to 120 - 15 = 105.
  yol.transform().SetPosition(cp::Vec3(p.x, p.y, p.z + 3.f * Uzunluk(yol)));
  eylemnoktasi = tetik.transform().position().z - 0.25f * Uzunluk(tetik);
  degisim = numara;
}

void Sistem_sonsuzyol::degisim_1() { Tasi(*Yol_1, *Yol_3, 1); }
void Sistem_sonsuzyol::degisim_2() { Tasi(*Yol_2, *Yol_1, 2); }
void Sistem_sonsuzyol::degisim_3() { Tasi(*Yol_3, *Yol_2, 3); }
