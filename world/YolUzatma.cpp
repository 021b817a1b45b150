/*
 * Finds the foremost and rearmost road segments by z and lays the extra ones outward from them.
 */
#include "world/YolUzatma.h"

#include <algorithm>
#include <limits>

void YolUzatma::OnStart() {
  Diz();
  StartRoutine(Izle());
}

cp::Routine YolUzatma::Izle() {
  for (;;) {
    // Without this suspension the loop would never hand control back.
    co_await cp::Wait(0.0);
    Diz();
  }
}

void YolUzatma::Diz() {
  if (yollar.empty()) return;
  float enOn = -std::numeric_limits<float>::max(), enArka = std::numeric_limits<float>::max();
  cp::Vec3 on(0.f), arka(0.f);
  for (const cp::SceneObject* y : yollar) {
    cp::Vec3 p = y->transform().position();
    if (p.z > enOn) enOn = p.z, on = p;
    if (p.z < enArka) enArka = p.z, arka = p;
  }
  auto koy = [](cp::SceneObject* o, cp::Vec3 p) {
    if (o && o->transform().position() != p) o->transform().SetPosition(p);
  };
  // With the foremost at z = 120 and the default length, these go to 180, 240 and on.
  for (std::size_t i = 0; i < onde.size(); ++i) koy(onde[i], on + cp::Vec3(0.f, 0.f, uzunluk * float(i + 1)));
  for (std::size_t i = 0; i < arkada.size(); ++i) koy(arkada[i], arka - cp::Vec3(0.f, 0.f, uzunluk * float(i + 1)));
}
