#pragma once
// Endless road from three segments laid end to end along +z (Yol_1 rearmost). Every
// 0.2 s it checks the car's z; past the trigger point, the rearmost segment moves
// three of its lengths forward and the trigger moves a quarter length behind the
// origin of the segment now in the middle.
#include "platform/routine.h"
#include "platform/scene.h"

class Sistem_sonsuzyol : public cp::Component {
 public:
  cp::SceneObject* arac = nullptr;
  cp::SceneObject* Yol_1 = nullptr;
  cp::SceneObject* Yol_2 = nullptr;
  cp::SceneObject* Yol_3 = nullptr;

 private:
  float eylemnoktasi = 0.f;

 public:
  int degisim = 0;  // the segment moved last: 0 none yet, 1, 2 or 3

  void OnStart() override;
  // The checker: one check, a 0.2 s wait, then a fresh checker.
  cp::Routine Kontrolcu();
  void degisim_1();
  void degisim_2();
  void degisim_3();

  float EylemNoktasi() const { return eylemnoktasi; }
  // The world was moved along z by `dz` (kept near the origin): the trigger moves too.
  void Kaydir(float dz) { eylemnoktasi += dz; }

 private:
  // Size along z of the segment collider's world bounds.
  static float Uzunluk(const cp::SceneObject& yol);
  void Tasi(cp::SceneObject& yol, const cp::SceneObject& tetik, int numara);
};
