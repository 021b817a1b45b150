/*
 * Looks up the target's rigid body once, at start; a target assigned later gets no lookup.
 */
#include "vehicle/AracKamera.h"

void AracKamera::OnStart() {
  (void)varsayılan_yukseklik;
  if (Arac) Rigid_Arac = Arac->sceneObject().GetComponent<cp::Rigidbody>();
}
