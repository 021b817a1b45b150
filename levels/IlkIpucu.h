#pragma once
// The how-to-play hint of the very first level: the first time the first level of the
// first mission reaches its driving state, callouts over the drive controls say how to
// steer, to drive and to brake, and a card says that the car must stand wholly inside
// the blue bay. Reading it is no part of the drive: while it is up the level waits (its
// clock stands, as under the pause menu). It stands aside at once for a player who
// knows: it goes when the player taps it away, at the first touch of the drive
// controls, when the game is paused, or after kEnFazla seconds. It is shown once: the
// record remembers it from the moment it appears.
#include "levels/Deneme.h"
#include "platform/scene.h"

class IlkIpucu : public cp::Component {
 public:
  Deneme* deneme = nullptr;          // the attempt whose first-level drive it explains
  cp::SceneObject* panel = nullptr;  // the hint; hidden until it is due

  static constexpr double kEnFazla = 12.0;  // seconds after which it goes by itself

  void OnStart() override;
  void OnFrame() override;
  // Button entry: the player has read it (or skips it).
  void Kapat();

  bool gosteriliyor() const { return panel && panel->activeSelf(); }
  // The level waits: the card is up and the drive controls are untouched. The first
  // frame with a drive input already counts as driving, whatever runs first in it.
  bool leveliTutuyor() const;
  // The game time it came up at in this visit of the level scene; -1 if it has not.
  double acildigiAn() const { return acildi_; }

 private:
  bool bekliyor_ = false;  // not yet shown, and due at the first level's start
  // The first level is being driven (its start cover has lifted, no outcome yet), as
  // the attempt's events tell.
  bool ilkSurus_ = false;
  Deneme::Abonelik abonelik_;
  double acildi_ = -1.0;
  bool SurusGirdisi() const;
};
