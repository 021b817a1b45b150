#pragma once
// How SDL's keys and gamepad controls map onto the engine's neutral controls (keys, pad
// buttons, pad axes). What any of them does in the game is the bindings' business.
#include <SDL.h>

#include <map>
#include <optional>
#include <utility>

#include "platform/input.h"
#include "platform/ui.h"

namespace cp::sdl {

// The key of a physical key (by position, so WASD stays put on any layout); none for the
// keys the engine does not name.
std::optional<Key> KeyOf(SDL_Scancode code);
// The pad button of a game controller button.
std::optional<Key> PadKeyOf(int button);
// The pad axis of a game controller axis, and its raw value (-32768..32767) as the
// engine counts it (sticks -1..1 with up positive, triggers 0..1, dead zones cut out).
std::optional<PadAxis> PadAxisOf(int axis);
float PadAxisValue(PadAxis a, int raw);
// A stick axis (-32768..32767) as -1..1 with a dead zone around the centre.
float StickValue(int raw, float deadZone = 0.15f);
// A trigger (0..32767) as 0..1 with a small dead zone.
float TriggerValue(int raw, float deadZone = 0.05f);

// Small pointer ids (1, 2, ...) for the fingers on the screen, the mouse being 0; an id
// is handed out again once its finger lifts. Touches SDL makes up from the mouse get
// no id (the mouse is routed as itself).
class FingerIds {
 public:
  // The finger's id, a fresh one when it was not down; 0 for a mouse-made touch.
  int Down(SDL_TouchID touch, SDL_FingerID finger);
  // The id of a finger that is down, or 0.
  int Find(SDL_TouchID touch, SDL_FingerID finger) const;
  // The id of a finger that is down, now freed, or 0.
  int Up(SDL_TouchID touch, SDL_FingerID finger);
  std::size_t down() const { return ids_.size(); }
  // Forgets every finger (their lifts will not arrive).
  void Clear() { ids_.clear(); }

 private:
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> ids_;
};

// A finger's normalised position (0..1 over the window, origin top-left) in canvas units.
Vec2 FingerToCanvas(const UiSystem& ui, float x, float y);

}  // namespace cp::sdl
