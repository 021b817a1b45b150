// Stand-in until the drive controller lands from the vehicle branch: controls flag and
// the motor-start routine only.
#include "vehicle/Arac_kontrol_parket.h"

void Arac_kontrol_parket::OnStart() {}
void Arac_kontrol_parket::OnPhysicsTick() {}
void Arac_kontrol_parket::OnFrame() {}

cp::Routine Arac_kontrol_parket::MarsaBas() {
  if (ses_mars) ses_mars->Play();
  co_await cp::Wait(3);
  if (ses_bekleme) ses_bekleme->Play();
}
