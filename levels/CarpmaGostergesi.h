#pragma once
// What a counted hit touched, for a moment: a red ring over the spot where the car met
// the obstacle, and a line on the HUD naming the car's corner and what it hit ("front
// left corner: cone"), both gone again after `sure` seconds. A counted hit is one the
// collision detector took: it goes from armed to immune in that step. The gamepad
// rumbles with it. Each half follows its own setting.
#include <string>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Hasaralgilayici;

class CarpmaGostergesi : public cp::Component {
 public:
  Hasaralgilayici* algilayici = nullptr;  // on the same car
  cp::BoxCollider* govde = nullptr;       // the car's body box: its corners are named
  cp::SceneObject* isaret = nullptr;      // the ring, a world object of its own
  cp::SceneObject* pano = nullptr;        // the HUD line's plate
  cp::Text* yazi = nullptr;               // the HUD line
  double sure = 2.0;                      // seconds the marks stay
  float yukseklik = 1.8f;                 // the ring floats this high over the spot
  float titresim = 0.8f;                  // rumble strength
  double titresimSuresi = 0.35;

  void OnStart() override;
  void OnContactAt(cp::SceneObject& other, cp::Vec3 point) override;
  void OnFrame() override;

  // The language key of the car's part at `yerel` (a point in the car's frame) and of
  // what kind of thing `o` is.
  std::string KoseAnahtari(cp::Vec3 yerel) const;
  static std::string EngelAnahtari(const cp::SceneObject& o);
  bool Gosteriyor() const { return gosteriyor; }

 private:
  bool goster = true, titret = true;
  bool onceki = true;  // the detector's immunity in the last frame
  cp::SceneObject* sonEngel = nullptr;
  cp::Vec3 sonNokta{0.f};
  unsigned long long sonAdim = 0;
  bool gosteriyor = false;
  double bitis = 0;
};
