#pragma once
// The police car: one definition used by every scene. Builds the body (rigid body,
// box collider), the four physics wheels on child objects, the four wheel models,
// the lamp lenses and beacon objects, and the starter and idle sound sources.
// The drive controller is added by the scene (parking or free drive).
#include <array>
#include <string>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

struct PolisArabasi {
  cp::SceneObject* kok = nullptr;  // tagged "oyuncu" by the level scene
  cp::Rigidbody* govde = nullptr;
  cp::BoxCollider* carpisma = nullptr;  // the body's collider (the one tested against a bay)
  // Front-left, front-right, rear-left, rear-right.
  std::array<cp::WheelCollider*, 4> tekerler{};
  std::array<cp::SceneObject*, 4> modeller{};
  cp::AudioSource* ses_mars = nullptr;
  cp::AudioSource* ses_bekleme = nullptr;
  // Plain objects with renderers that the lamp and beacon components light later.
  cp::SceneObject* lambalar = nullptr;  // parent of every lamp lens
  cp::SceneObject* cakarlar = nullptr;  // parent of the beacon bar

  // Hands the four physics wheels and wheel models to a drive controller (the parking
  // and the free-drive controller name them alike).
  template <class Kontrol>
  void TekerleriVer(Kontrol& k) const {
    k.Tekercol_onsol = tekerler[0];
    k.Tekercol_onsag = tekerler[1];
    k.Tekercol_arkasol = tekerler[2];
    k.Tekercol_arkasag = tekerler[3];
    k.FL = modeller[0];
    k.FR = modeller[1];
    k.BL = modeller[2];
    k.BR = modeller[3];
  }

  static PolisArabasi Kur(cp::Engine& engine, const std::string& name, cp::Vec3 position, float headingDegrees);
};
