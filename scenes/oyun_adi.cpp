#include "scenes/oyun_adi.h"

#include <algorithm>

#include "scenes/arayuz.h"

namespace sahneler {

void OyunAdi(cp::Engine& e, cp::SceneObject* ust, cp::Vec2 konum, float boy) {
  using arayuz::Orta;
  using arayuz::Renk;
  using cp::Vec2;
  arayuz::Yazi(e, ust,
               {.ad = "T_oyunadi", .yer = Orta(konum, Vec2(boy * 9.f, boy * 1.4f)), .metin = "ÇAKAR PARK",
                .punto = boy, .kalin = true})
      .letterSpacing = 0.06f;  // bold capitals this big: K and A would touch
  // The bar under the name, clear of the Ç's cedilla: red on the left, blue on the right, as
  // on a light bar.
  const float w = boy * 6.4f, h = std::max(8.f, boy * 0.11f), y = konum.y - boy * 0.98f;
  arayuz::Resim(e, ust, {"Cakar_kirmizi", Orta(Vec2(konum.x - w / 4, y), Vec2(w / 2, h)), {Renk(225, 38, 38)}});
  arayuz::Resim(e, ust, {"Cakar_mavi", Orta(Vec2(konum.x + w / 4, y), Vec2(w / 2, h)), {Renk(40, 110, 235)}});
  // A beacon at each end: a soft halo behind a bright lamp.
  const float d = boy * 0.36f, x = w / 2 + d * 1.1f;
  struct Lamba {
    const char* ad;
    float x;
    Vec2 boyut;
    cp::Color32 renk;
  };
  const Lamba lambalar[4] = {{"Cakar_sol_hale", -x, Vec2(d * 1.8f), Renk(225, 38, 38, 70)},
                             {"Cakar_sol", -x, Vec2(d), Renk(255, 70, 60)},
                             {"Cakar_sag_hale", x, Vec2(d * 1.8f), Renk(40, 110, 235, 70)},
                             {"Cakar_sag", x, Vec2(d), Renk(80, 150, 255)}};
  for (const Lamba& l : lambalar)
    arayuz::Resim(e, ust, {l.ad, Orta(Vec2(konum.x + l.x, y), l.boyut), {l.renk, "circle"}});
}

}  // namespace sahneler
