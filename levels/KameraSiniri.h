#pragma once
// Keeps the drawn view of the level camera on the car's side of the lot's walls: when
// the line from the car to the camera passes through an obstacle, or beyond the lot's
// boundary at any height, the view moves in along that line to just in front of it,
// and eases back out once the way is clear. It also lays the hit shake (CarpmaEtkisi) over the view. It works only on the
// camera's view offset: the chase camera keeps its own position and its smoothing.
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"

class CarpmaEtkisi;

class KameraSiniri : public cp::Component {
 public:
  cp::Transform* hedef = nullptr;  // the car
  CarpmaEtkisi* etki = nullptr;    // optional
  float pay = 0.45f;               // how far in front of a wall the view stops, metres
  float bakisYuksekligi = 0.6f;    // the point above the car that must stay in view
  float acilmaHizi = 4.f;          // metres a second the view eases back out

  void OnFrame() override;

  // Where the view is drawn from now (world), and how far it was moved in.
  cp::Vec3 gorusNoktasi() const;
  float icerCekme() const { return cekme_; }

 private:
  float cekme_ = 0.f;
};
