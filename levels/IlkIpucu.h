#pragma once
// The how-to-play hint of the very first level: the first time the first level of the
// first mission reaches its driving state, callouts over the drive controls say how to
// steer, to drive and to brake, and a card says that the car must stand wholly inside
// the blue bay. It stands aside at once for a player who knows: it goes when the player
// taps it away, when the car has been driven for a moment, or after kEnFazla seconds,
// and it never holds the game up. It is shown once: the record remembers it from the
// moment it appears.
#include "platform/scene.h"

class Sistem_ParkEt;

class IlkIpucu : public cp::Component {
 public:
  Sistem_ParkEt* kontrol = nullptr;
  cp::SceneObject* panel = nullptr;  // the hint; hidden until it is due

  static constexpr double kEnAz = 1.0;      // seconds it stays up even while driving
  static constexpr double kSurusle = 0.6;   // seconds of driving that put it away after that
  static constexpr double kEnFazla = 12.0;  // seconds after which it goes by itself

  void OnStart() override;
  void OnFrame() override;
  // Button entry: the player has read it (or skips it).
  void Kapat();

  bool gosteriliyor() const { return panel && panel->activeSelf(); }

 private:
  bool bekliyor_ = false;  // not yet shown, and due at the first level's start
  double acildi_ = 0.0;
  double surulen_ = 0.0;   // seconds of drive input while it was up
};
