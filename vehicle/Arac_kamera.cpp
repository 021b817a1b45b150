#include "vehicle/Arac_kamera.h"

#include <glm/glm.hpp>

void Arac_kamera::OnStart() {
  if (Hedef) Rigid_hedef = Hedef->sceneObject().GetComponent<cp::Rigidbody>();
}

void Arac_kamera::OnPhysicsTick() {
  if (!Hedef || !Rigid_hedef) return;
  cp::Vec3 v = Rigid_hedef->transform().InverseTransformDirection(Rigid_hedef->velocity());
  speed = v.z * 3.f;

  float wantedHeading = Hedef->eulerAngles().y;
  float wantedHeight = Hedef->position().y + yukseklik;
  float currentHeading = transform().eulerAngles().y;
  float currentHeight = transform().position().y;

  if (varyasyon == 2)
    wantedHeading = wantedHeading - 180.f;
  else if (varyasyon == 1 && speed < -5.f)
    wantedHeading = wantedHeading + 180.f;

  float dt = engine().deltaTime();
  float heading = cp::LerpAngle(currentHeading, wantedHeading, uyumhizi_donus * dt);
  float height = currentHeight + (wantedHeight - currentHeight) * cp::Clamp01(uyumhizi_yukseklik * dt);

  cp::Vec3 pos = Hedef->position();
  pos -= (cp::AngleAxis(heading, cp::kUp) * cp::kForward) * uzaklik;
  pos.y = height + vrs_yukselik;
  transform().SetPosition(pos);
  transform().LookAt(Hedef->position());
}

void Arac_kamera::OnFrame() {
  if (!Rigid_hedef) return;
  cp::Rigidbody* now = Hedef ? Hedef->sceneObject().GetComponent<cp::Rigidbody>() : nullptr;
  if (now != Rigid_hedef) {
    Rigid_hedef = now;
    if (!now) return;
  }
  if (auto* cam = sceneObject().GetComponent<cp::Camera>())
    cam->fieldOfView = defaultFOV + glm::length(Rigid_hedef->velocity()) * HizlanirkenZoom;
}

void Arac_kamera::vrsdegistir() {
  switch (varyasyon) {
    case 1:
      varyasyon = 2;
      break;
    case 2:
      varyasyon = 3;
      uzaklik = 4.f;
      yukseklik = 10.f;
      break;
    case 3:
      varyasyon = 1;
      uzaklik = 7.f;
      yukseklik = 5.f;
      break;
    default:
      break;
  }
}
