#pragma once
// The police car: one definition used by every scene. Builds the body (rigid body,
// box collider), the four physics wheels on child objects, the four wheel models,
// the lamp lenses and beacon objects, and its sound sources (starter, idle, sirens,
// whoop, horn). The drive controller and the equipment components are added by the
// scene, which hands them their pieces.
#include <array>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

class Arac_sistem_far;
class Arac_sistem_cakar;
class Arac_sistem_siren;

struct PolisArabasi {
  cp::SceneObject* kok = nullptr;  // tagged "oyuncu" by the level scene
  cp::Rigidbody* govde = nullptr;
  cp::BoxCollider* carpisma = nullptr;  // the body's collider (the one tested against a bay)
  // Front-left, front-right, rear-left, rear-right.
  std::array<cp::WheelCollider*, 4> tekerler{};
  std::array<cp::SceneObject*, 4> modeller{};
  cp::AudioSource* ses_mars = nullptr;
  cp::AudioSource* ses_bekleme = nullptr;
  cp::SceneObject* lambalar = nullptr;  // parent of every lamp lens
  cp::SceneObject* cakarlar = nullptr;  // parent of the beacon bar

  // The lamps: lens renderers, headlights and the materials the lamp controller swaps.
  struct Lambalar {
    std::shared_ptr<cp::Material> kirmizi, sari, beyaz, acikbeyaz;
    cp::MeshRenderer *far_arka_sol = nullptr, *far_arka_sag = nullptr;
    cp::MeshRenderer *sinyal_arka_sol = nullptr, *sinyal_arka_sag = nullptr;
    cp::MeshRenderer *stop_sol = nullptr, *stop_sag = nullptr, *stop_ust = nullptr;
    cp::MeshRenderer *far_on_sag1 = nullptr, *far_on_sag2 = nullptr, *far_on_sol1 = nullptr, *far_on_sol2 = nullptr;
    cp::MeshRenderer *sinyal_on_sag = nullptr, *sinyal_on_sol = nullptr;
    cp::Light *light_onsag = nullptr, *light_onsol = nullptr;
  } lamba;
  // The beacon bar: four beacons with a light and a lens, two side lenses.
  struct Cakarlar {
    std::shared_ptr<cp::Material> mavi, beyaz;
    cp::Light *onsol = nullptr, *onsag = nullptr, *arkasol = nullptr, *arkasag = nullptr;
    cp::MeshRenderer *obj_onsol = nullptr, *obj_onsag = nullptr, *obj_arkasol = nullptr, *obj_arkasag = nullptr;
    cp::MeshRenderer *obj_yancakar_sol = nullptr, *obj_yancakar_sag = nullptr;
  } cakar;
  // The siren tones (looping), the single whoop and the horn.
  cp::AudioSource* ses_korna = nullptr;
  cp::AudioSource* ses_teksiren = nullptr;
  cp::AudioSource* ses_siren1 = nullptr;
  cp::AudioSource* ses_siren2 = nullptr;
  cp::AudioSource* ses_siren3 = nullptr;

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

  // Hand the lamp controller, the beacon system and the siren their lenses, lights,
  // materials and sound sources. The beacons' lenses start unlit.
  void LambalariVer(Arac_sistem_far& k) const;
  void CakarlariVer(Arac_sistem_cakar& k) const;
  void SirenleriVer(Arac_sistem_siren& k) const;
  // Adds the lamp controller, the beacon system and the siren to the car and hands
  // them their pieces; the driving screen gives them their buttons.
  struct Donanim {
    Arac_sistem_far* far = nullptr;
    Arac_sistem_cakar* cakar = nullptr;
    Arac_sistem_siren* siren = nullptr;
  };
  Donanim DonanimiTak() const;

  static PolisArabasi Kur(cp::Engine& engine, const std::string& name, cp::Vec3 position, float headingDegrees);
};
