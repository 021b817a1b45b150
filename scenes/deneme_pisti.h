#pragma once
// A flat test lot: a wide ground box (optionally tilted about X so that the car faces
// uphill), the police car with the free-drive controller and its two labels. Tools,
// benchmarks and tests drive it through the input axes.
#include "platform/scene.h"
#include "platform/ui.h"
#include "vehicle/Arac_kontrol_global.h"
#include "vehicle/PolisArabasi.h"

namespace sahneler {

struct DenemePisti {
  PolisArabasi araba;
  Arac_kontrol_global* kontrol = nullptr;
  cp::Text* text_hiz = nullptr;
  cp::Text* text_maxhiz = nullptr;
  cp::SceneObject* zemin = nullptr;
};

// `egimDerece` tilts the ground so that +Z climbs; the car stands on it facing +Z.
DenemePisti DenemePistiKur(cp::Engine& engine, float egimDerece = 0.f);

}  // namespace sahneler
