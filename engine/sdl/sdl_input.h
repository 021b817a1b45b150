#pragma once
// How SDL's keys and gamepad controls map onto the game's keys and input axes.
#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace cp::sdl {

// The game key of a physical key (by position, so WASD stays put on any layout).
std::optional<Key> KeyOf(SDL_Scancode code);
// A stick axis (-32768..32767) as -1..1 with a dead zone around the centre.
float StickValue(int raw, float deadZone = 0.15f);
// A trigger (0..32767) as 0..1 with a small dead zone.
float TriggerValue(int raw, float deadZone = 0.05f);

}  // namespace cp::sdl
