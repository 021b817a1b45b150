/*
 * Drives the car from input on the physics tick and presents the result on the frame tick.
 * OnPhysicsTick settles throttle, steering and brake first, since the wheel commands and the idle
 * sound later in that tick read those fields. It leaves four speed estimates behind, which OnFrame
 * compares before it writes the label and raises the recorded maximum.
 */
#include "vehicle/Arac_kontrol_parket.h"

#include <string>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"
#include "vehicle/AracHizi.h"

void Arac_kontrol_parket::OnStart() {
  (void)mars;
  sesler = Myprefs::GetInt(kayit::kAyarSes) == 1;
}

void Arac_kontrol_parket::OnPhysicsTick() {
  if (kontroller) {
    cp::Input& in = engine().input();
    donus = in.GetAxis("Direksiyon");
    gaz = in.GetAxis("Gaz");
    fren = in.GetAxis("Fren");
  } else {
    // Throttle 0 also takes the idle sound to pitch 1.0 and volume 0.7 further down.
    gaz = 0.f;
    donus = 0.f;
    fren = 1.f;
  }

  Tekercol_onsol->steerAngle = maxTekeracisi * donus;
  Tekercol_onsag->steerAngle = maxTekeracisi * donus;

  // One rpm feeds all four estimates, so they can differ only through the wheels' radii.
  float rpm = Tekercol_arkasol->rpm();
  hiz = arac::HizTahmini(Tekercol_arkasol->radius, rpm);
  hiz2 = arac::HizTahmini(Tekercol_arkasag->radius, rpm);
  hiz3 = arac::HizTahmini(Tekercol_onsag->radius, rpm);
  hiz4 = arac::HizTahmini(Tekercol_onsol->radius, rpm);

  if (sesler) {
    if (gaz > 0) {
      ses_bekleme->SetPitch(1.2f);
      ses_bekleme->SetVolume(1.1f);
    } else if (gaz == 0) {
      ses_bekleme->SetPitch(1.0f);
      ses_bekleme->SetVolume(0.7f);
    } else {
      ses_bekleme->SetPitch(0.95f);
      ses_bekleme->SetVolume(0.65f);
    }
  }

  // Reads the estimate made earlier in this tick; at the default limits, full throttle drops from
  // 350 to 1 once hiz reaches 180.
  if (hiz < maxHiz) {
    Tekercol_arkasol->motorTorque = maxTork * gaz;
    Tekercol_arkasag->motorTorque = maxTork * gaz;
  } else {
    // At or above top speed the bare input: practically no drive.
    Tekercol_arkasol->motorTorque = gaz;
    Tekercol_arkasag->motorTorque = gaz;
  }

  Tekercol_arkasol->brakeTorque = maxFrentorku * fren;
  Tekercol_arkasag->brakeTorque = maxFrentorku * fren;
  Tekercol_onsol->brakeTorque = maxFrentorku * fren;
  Tekercol_onsag->brakeTorque = maxFrentorku * fren;
}

void Arac_kontrol_parket::OnFrame() {
  arac::ModeliYerlestir(*Tekercol_onsol, *FL, modelYerleri[0]);
  arac::ModeliYerlestir(*Tekercol_arkasol, *BL, modelYerleri[1]);
  arac::ModeliYerlestir(*Tekercol_onsag, *FR, modelYerleri[2]);
  arac::ModeliYerlestir(*Tekercol_arkasag, *BR, modelYerleri[3]);

  // Exact float comparison works here because equal radii give identical inputs; a differing
  // radius shows "-" and leaves the maximum alone.
  if (hiz == hiz2 && hiz3 == hiz4 && hiz == hiz4) {
    if (hiz > 0) {
      int n = cp::RoundHalfEven(hiz);
      text_hiz->SetText(std::to_string(n));
      if (n > tmaxhiz) tmaxhiz = n;
    } else {
      text_hiz->SetText("0");
    }
  } else {
    text_hiz->SetText("-");
  }
}

cp::Routine Arac_kontrol_parket::MarsaBas() {
  ses_mars->Play();
  co_await cp::Wait(3.0);
  ses_bekleme->Play();
}
