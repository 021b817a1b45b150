#pragma once
// Keeps a garage ceiling from blinding the chase view. The camera rides above the car,
// higher than a low ceiling, so a beam can lie right across the picture of the car:
// every piece of the ceiling that the lines from the drawn view to the car pass through
// (seen from above: that lies anywhere between the view and the car), or that hangs
// right by the lens, turns see-through at once, and fades back in when the way has
// been clear a moment.
// The pieces keep their place and their look otherwise; the ceiling never collides.
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

class TavanGorunumu : public cp::Component {
 public:
  float seffaflik = 0.12f;  // alpha of a piece in the way
  float pay = 0.25f;        // metres around a piece that still count as in the way
  float yakin = 1.5f;       // metres from the view within which a piece is in the way
  float belirmeHizi = 2.5f;  // alpha a second a piece regains once clear
  float bekleme = 0.3f;      // seconds clear before it starts to come back

  // Adds a piece of the ceiling (a mesh below this object) and returns its group; it
  // gets a material of its own so that it fades alone, or with the pieces of `grup`
  // (a strip light with the beam it hangs from).
  int Ekle(cp::MeshRenderer& parca, int grup = -1);

  void OnFrame() override;

  // The pieces and how opaque each is drawn now (1 as built).
  std::size_t parcaSayisi() const { return parcalar_.size(); }
  const cp::MeshRenderer& parca(std::size_t i) const { return *parcalar_[i].r; }
  float alfa(std::size_t i) const { return parcalar_[i].r->material->color.a; }
  // The piece's box in the world, as the lines of view are tested against it.
  cp::Bounds kutu(std::size_t i) const;

 private:
  struct Parca {
    cp::MeshRenderer* r = nullptr;
    float tamAlfa = 1.f;  // its own alpha when it shows
    int grup = 0;
  };
  std::vector<Parca> parcalar_;
  std::vector<float> acik_;  // per group: seconds the way past it has been clear
};
