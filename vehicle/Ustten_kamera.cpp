/*
 * Holds the camera at a fixed height above Hedef, looking down, and rests the chase camera
 * meanwhile. Degistir switches between the two; while the view is on, each frame and physics tick
 * places the camera again through Yerlestir.
 */
#include "vehicle/Ustten_kamera.h"

#include "persistence/KayitAnahtarlari.h"
#include "persistence/SurusYardimlari.h"
#include "platform/input.h"

void Ustten_kamera::OnStart() {
  izinli = izinli && yardim::Acik(kayit::kYardimUstten);
  if (dugme) dugme->SetActive(izinli);
}

void Ustten_kamera::Degistir() {
  if (!izinli) return;
  acik = !acik;
  if (takip) takip->SetEnabled(!acik);
  if (acik) Yerlestir();
}

void Ustten_kamera::OnFrame() {
  if (engine().input().ActionPressed(kEylem)) {
    bool ortulu = false;
    for (const cp::SceneObject* o : ortuler) ortulu = ortulu || (o && o->activeInHierarchy());
    if (!ortulu) Degistir();
  }
  if (!acik) return;
  Yerlestir();
  if (auto* cam = sceneObject().GetComponent<cp::Camera>()) cam->fieldOfView = gorus;
}

void Ustten_kamera::OnPhysicsTick() {
  if (acik) Yerlestir();
}

void Ustten_kamera::Yerlestir() {
  if (!Hedef) return;
  cp::Vec3 ileri = Hedef->forward();
  ileri.y = 0.f;
  if (glm::length(ileri) < 1e-4f) ileri = cp::kForward;
  transform().SetPosition(Hedef->position() + cp::Vec3(0.f, yukseklik, 0.f));
  // Looking straight down, the camera takes the car's heading as its up direction, which keeps the
  // nose towards the screen's top.
  transform().SetRotation(cp::LookRotation(-cp::kUp, glm::normalize(ileri)));
}
