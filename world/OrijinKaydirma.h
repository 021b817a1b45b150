#pragma once
// Keeps the free drive near the world's origin. Positions are single precision: a
// thousand kilometres out they are 6 cm apart and the car wanders off its line. So
// once the car is `esik` metres from the origin along x or z, every object of the
// world (car, road, scenery, camera) moves back by the same whole number of `adim`
// (the road segment's length), and nothing moves relative to anything else. The
// endless road's trigger point moves with its road.
#include "platform/scene.h"

class Sistem_sonsuzyol;

class OrijinKaydirma : public cp::Component {
 public:
  cp::SceneObject* arac = nullptr;
  Sistem_sonsuzyol* yol = nullptr;
  float esik = 120.f;  // metres from the origin that start a shift
  float adim = 60.f;    // shifts are whole multiples of this

  void OnPhysicsTick() override;

  // How far the world has been moved back in all (the car's true position is its
  // position minus this).
  cp::Vec3 Toplam() const { return toplam; }
  int Sayac() const { return sayac; }

  // Moves every object of the world, UI aside, by `d` (also what a shift does).
  static void DunyayiKaydir(cp::Engine& engine, cp::Vec3 d);

 private:
  cp::Vec3 toplam{0.f};
  int sayac = 0;
};
