#pragma once
// What a counted collision looks like, so that a hit has weight: the screen's edges
// flash red and fade, the view shakes for a moment, and sparks fly from where the car
// touched. The hit that fails the level flashes longer and shakes harder. Everything
// runs on the game clock and comes from a fixed sequence, so a replayed drive looks
// the same every time.
//
// The level controller calls Vurus for every counted collision; the camera keeper
// (KameraSiniri) lays the shake over the view.
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

class CarpmaEtkisi : public cp::Component {
 public:
  cp::Image* vinyet = nullptr;  // a full-screen "vignette" image, transparent between hits
  cp::Color32 vinyetRengi{215, 25, 20, 255};
  float vinyetSuresi = 0.55f;  // seconds to fade out
  float sarsintiGenligi = 0.12f;  // metres at the moment of the hit
  float sarsintiSuresi = 0.35f;
  int kivilcimSayisi = 14;

  // A counted collision at `nokta` (world); `basarisiz` for the one that fails the level.
  void Vurus(cp::Vec3 nokta, bool basarisiz);

  void OnFrame() override;

  // The shake now: an offset along the camera's axes (metres) and a roll (degrees).
  cp::Vec3 sarsinti() const;
  float yalpa() const;
  // Sparks in the air now.
  int ucanKivilcim() const { return static_cast<int>(kivilcimlar_.size()); }
  float vinyetOpakligi() const { return vinyet ? vinyet->color.a / 255.f : 0.f; }

 private:
  float Zar(float lo, float hi);
  // Amplitude and phase of the shake at the game time now.
  float SarsintiGenligi(float& faz) const;
  struct Kivilcim {
    cp::SceneObject* nesne;
    cp::Vec3 hiz;
    double dogum;
    float omur;
  };
  std::vector<Kivilcim> kivilcimlar_;
  std::shared_ptr<cp::Material> malzeme_;
  double vurusAni_ = -1.0;
  float guc_ = 1.f;
  unsigned zar_ = 12345u;
};
