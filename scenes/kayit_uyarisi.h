#pragma once
// The store notice (KayitUyarisi) on a canvas of its own, drawn over every other
// screen of the scene; every scene is built with one.
#include "platform/scene.h"

namespace sahneler {

// Where the band hangs, chosen per scene to keep it off what the player needs most.
struct KayitUyarisiYeri {
  float yatay = 0.5f;      // 0: from the left edge, 0.5: centred
  cp::Vec2 konum{0.f, -150.f};  // offset of the band's top (left or centre) from that anchor
  cp::Vec2 boyut{1180.f, 104.f};
  float yazi = 27.f;
  bool tekParagraf = false;  // a narrow band wraps the text as one paragraph
};

void KayitUyarisiKur(cp::Engine& e, const KayitUyarisiYeri& yer = {});

}  // namespace sahneler
