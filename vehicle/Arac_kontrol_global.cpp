/*
 * Drives the car from the input axes and shows its speed. The physics tick turns steering,
 * throttle and brake into wheel angles and torques and stores the speed estimate; the frame tick
 * then puts the wheel models on the physics wheels and writes the labels from that stored speed.
 */
#include "vehicle/Arac_kontrol_global.h"

#include "platform/input.h"
#include "vehicle/AracHizi.h"

void Arac_kontrol_global::OnPhysicsTick() {
  cp::Input& in = engine().input();
  donus = in.GetAxis("Direksiyon");
  gaz = in.GetAxis("Gaz");
  fren = in.GetAxis("Fren");

  Tekercol_onsol->steerAngle = maxTekeracisi * donus;
  Tekercol_onsag->steerAngle = maxTekeracisi * donus;

  // With a radius of 0.35 and 500 rpm: 0.35 * 6 * 500 * 60 / 1000 = 63.
  hiz = arac::HizTahmini(Tekercol_arkasol->radius, Tekercol_arkasol->rpm());
  hiz2 = arac::HizTahmini(Tekercol_arkasag->radius, Tekercol_arkasol->rpm());

  // At or above top speed the torque is left as it was.
  if (hiz < maxHiz) {
    Tekercol_arkasol->motorTorque = maxTork * gaz;
    Tekercol_arkasag->motorTorque = maxTork * gaz;
  }

  // Outside the speed test, so the brakes work at any speed.
  Tekercol_arkasol->brakeTorque = maxFrentorku * fren;
  Tekercol_arkasag->brakeTorque = maxFrentorku * fren;
  Tekercol_onsol->brakeTorque = maxFrentorku * fren;
  Tekercol_onsag->brakeTorque = maxFrentorku * fren;
}

void Arac_kontrol_global::OnFrame() {
  // Each model keeps its own slot; sharing one would defeat the unchanged-pose check.
  arac::ModeliYerlestir(*Tekercol_onsol, *FL, modelYerleri[0]);
  arac::ModeliYerlestir(*Tekercol_arkasol, *BL, modelYerleri[1]);
  arac::ModeliYerlestir(*Tekercol_onsag, *FR, modelYerleri[2]);
  arac::ModeliYerlestir(*Tekercol_arkasag, *BR, modelYerleri[3]);

  if (hiz != hiz2) {
    text_hiz->SetText("-");
  } else if (hiz > 0) {
    // Halves go to the even number: 62.5 shows 62, 63.5 shows 64.
    int n = cp::RoundHalfEven(hiz);
    text_hiz->SetText(std::to_string(n));
    if (n > tmaxhiz) {
      tmaxhiz = n;
      text_maxhiz->SetText(std::to_string(tmaxhiz));
    }
  } else {
    text_hiz->SetText("0");
  }
}
