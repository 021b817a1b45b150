#pragma once
// The view a level starts with: the chase view turned round the car, by no more than it
// takes, until the bay lies within `aci` degrees of the view's middle seen from the car,
// so that the car and, beyond it, the bay are in the picture whichever way the car
// stands (a bay behind the car is seen over its bonnet). The chase camera rests from the
// moment the start cover goes up until the player first touches the drive controls; then
// it takes over from this view and swings round behind the car as it always does. Where
// a wall stands where the turned view would be, the view turns less (back towards the
// plain chase view) until the wall is out of the way; and where the bay would lie low
// at the side (right beside the car), the view rises until it lies in the picture's
// middle, clear of the controls along its edges.
#include "levels/Deneme.h"
#include "platform/scene.h"

class Arac_kamera;
class KameraSiniri;
class UsttenKamera;

class BaslangicGorusu : public cp::Component {
 public:
  Deneme* deneme = nullptr;          // the attempt whose start it frames, towards its bay
  cp::SceneObject* ortu = nullptr;   // the start cover: the view is made while it shows
  Arac_kamera* takip = nullptr;      // the chase camera on this object
  UsttenKamera* ustten = nullptr;   // the overhead view, optional: when it comes on, this ends
  KameraSiniri* sinir = nullptr;     // optional: a turn that a wall would crowd is turned back
  float aci = 8.f;
  float enFazlaCekme = 3.f;
  float enFazlaYukselme = 8.f;  // metres the view may rise above the chase view's height
  // The middle of the picture the bay should lie in: -1 to 1 across, from `ortaAlt` up
  // to `ortaUst` (under the top bar).
  float ortaGenislik = 0.55f;
  float ortaAlt = -0.3f;
  float ortaUst = 0.6f;

  // The heading (degrees about the vertical) the view looks along for a car with
  // heading `arabaYonu` and a bay at bearing `bayYonu` from it.
  static float Yon(float arabaYonu, float bayYonu, float aci);

  void OnFrame() override;
  void OnPhysicsTick() override;
  bool tutuyor() const { return tutuyor_; }

 private:
  bool tutuyor_ = false;
  void Yerlestir();
  void Birak();
};
