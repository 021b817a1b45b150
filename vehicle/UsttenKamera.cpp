/*
 * Places the camera above Hedef, looking down, and switches between that view and the chase
 * camera. Degistir flips `acik` and enables `takip` only while the view is off. While it is on,
 * each frame and physics tick runs Yerlestir, which flattens the car's heading and asks Konum for
 * the position; Konum relies on Yerlestir's null check of Hedef.
 */
#include "vehicle/UsttenKamera.h"

#include <algorithm>
#include <cmath>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/SurusYardimlari.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"

void UsttenKamera::OnStart() {
  izinli = izinli && yardim::Acik(kayit::kYardimUstten);
  if (dugme) dugme->SetActive(izinli);
}

void UsttenKamera::Degistir() {
  if (!izinli) return;
  acik = !acik;
  if (takip) takip->SetEnabled(!acik);
  if (acik) Yerlestir();
}

void UsttenKamera::OnFrame() {
  if (engine().input().ActionPressed(kEylem)) {
    bool ortulu = false;
    for (const cp::SceneObject* o : ortuler) ortulu = ortulu || (o && o->activeInHierarchy());
    if (!ortulu) Degistir();
  }
  if (!acik) return;
  Yerlestir();
  if (auto* cam = sceneObject().GetComponent<cp::Camera>()) cam->fieldOfView = gorus;
}

void UsttenKamera::OnPhysicsTick() {
  if (acik) Yerlestir();
}

void UsttenKamera::Yerlestir() {
  if (!Hedef) return;
  cp::Vec3 ileri = Hedef->forward();
  ileri.y = 0.f;
  // A car pointing straight up or down has no level heading, and normalizing a zero vector would
  // give NaN.
  if (glm::length(ileri) < 1e-4f) ileri = cp::kForward;
  transform().SetPosition(Konum(glm::normalize(ileri)));
  transform().SetRotation(cp::LookRotation(-cp::kUp, glm::normalize(ileri)));
}

cp::Vec3 UsttenKamera::Konum(cp::Vec3 ileri) const {
  const cp::Vec3 p = Hedef->position();
  const cp::Collider* col = bay && bay->sceneObject().activeInHierarchy() ? bay : nullptr;
  if (!col) return p + cp::Vec3(0.f, yukseklik, 0.f);
  const cp::Bounds b = col->WorldBounds();
  const cp::Vec2 ekran = engine().ui().screenSize();
  const float oran = ekran.x > 0.f && ekran.y > 0.f ? ekran.x / ekran.y : 16.f / 9.f;
  const float tanY = std::tan(gorus * 0.5f * 3.14159265f / 180.f) * kenarPayi, tanX = tanY * oran;
  const cp::Vec3 sag(ileri.z, 0.f, -ileri.x);
  // The car (a few metres round it) and every corner of the bay, measured along the
  // car's heading (the screen's up) and across it; the view looks down on their middle.
  float onMin = -kArabaPayi, onMax = kArabaPayi, yanMin = -kArabaPayi, yanMax = kArabaPayi;
  for (float x : {b.min.x, b.max.x})
    for (float z : {b.min.z, b.max.z}) {
      const cp::Vec3 d(x - p.x, 0.f, z - p.z);
      const float on = d.x * ileri.x + d.z * ileri.z, yan = d.x * sag.x + d.z * sag.z;
      onMin = std::min(onMin, on), onMax = std::max(onMax, on);
      yanMin = std::min(yanMin, yan), yanMax = std::max(yanMax, yan);
    }
  // With the default 60 degrees and 0.7 share, tanY is about 0.404. A bay reaching 17 m ahead
  // gives a span of -3 to 17, half of it 10, so h is about 24.7.
  const float h = std::clamp(std::max((onMax - onMin) * 0.5f / tanY, (yanMax - yanMin) * 0.5f / tanX), yukseklik,
                             enFazlaYukseklik);
  // Within what the height shows, the car stays in the middle as far as it can.
  const float onBos = std::max(0.f, h * tanY - (onMax - onMin) * 0.5f),
              yanBos = std::max(0.f, h * tanX - (yanMax - yanMin) * 0.5f);
  // Moves the middle towards the car by the spare room, stopping at 0. In the example there is no
  // spare, so the view centres 7 m ahead; a middle of 1 with 1.6 spare gives 0, right above the
  // car.
  auto yaklas = [](float orta, float bos) { return orta > 0 ? std::max(0.f, orta - bos) : std::min(0.f, orta + bos); };
  const float on = yaklas((onMin + onMax) * 0.5f, onBos), yan = yaklas((yanMin + yanMax) * 0.5f, yanBos);
  return p + ileri * on + sag * yan + cp::Vec3(0.f, h, 0.f);
}
