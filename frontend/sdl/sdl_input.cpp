/*
 * Translates SDL's scancodes, controller buttons and axes into the engine's own, and touches into
 * small pointer ids and canvas points. The translations keep no state, and a control outside their
 * tables gives nullopt. A raw axis value goes through PadAxisValue, which picks the stick or the
 * trigger scaling. Only FingerIds remembers anything: Down stores a finger's id, Find looks it up,
 * and Up frees it for the next finger.
 */
#include "frontend/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cp::sdl {

std::optional<Key> KeyOf(SDL_Scancode code) {
  // Letters and digits by their place in SDL's table, where they run in order.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    const std::string name(1, static_cast<char>('A' + (code - SDL_SCANCODE_A)));
    return KeyByName(name);
  }
  // SDL's table puts 0 after 9, so the range ends at 0 and that digit needs its own case; the
  // scancode of 7 is six past 1 and gives "7".
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0)
    return KeyByName(code == SDL_SCANCODE_0 ? "0" : std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_1))));
  // Keypad digits give the same keys as the top row, so the engine cannot tell the two apart.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0)
    return KeyByName(code == SDL_SCANCODE_KP_0 ? "0"
                                               : std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_KP_1))));
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back key
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    default: return std::nullopt;
  }
}

std::optional<Key> PadKeyOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::PadRightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return std::nullopt;
  }
}

std::optional<PadAxis> PadAxisOf(int axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

// A stick pushed fully up arrives as -32768, which StickValue clamps to -1 and the minus sign
// turns into 1.
float PadAxisValue(PadAxis a, int raw) {
  switch (a) {
    case PadAxis::LeftTrigger: case PadAxis::RightTrigger: return TriggerValue(raw);
    // SDL's sticks count down as positive; ours count up.
    case PadAxis::LeftY: case PadAxis::RightY: return -StickValue(raw);
    default: return StickValue(raw);
  }
}

// The clamp is needed because -32768 / 32767 falls just below -1. With the default dead zone a raw
// 16384 is about 0.5 and comes out as (0.5 - 0.15) / 0.85, about 0.41. A dead zone of 1 returns 0
// before the division by zero.
float StickValue(int raw, float deadZone) {
  float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  float a = std::abs(v);
  if (a <= deadZone) return 0.f;
  // Rescaled so the value starts from 0 at the dead zone's edge.
  return std::copysign((a - deadZone) / (1.f - deadZone), v);
}

// Negative input clamps to 0. A half-pulled trigger gives (0.5 - 0.05) / 0.95, about 0.47.
float TriggerValue(int raw, float deadZone) {
  float v = std::clamp(static_cast<float>(raw) / 32767.f, 0.f, 1.f);
  if (v <= deadZone) return 0.f;
  return (v - deadZone) / (1.f - deadZone);
}

int FingerIds::Down(SDL_TouchID touch, SDL_FingerID finger) {
  if (touch == SDL_MOUSE_TOUCHID) return 0;
  // A repeated down of the same finger keeps its id; 0 can mean "not found" because ids start at
  // 1.
  if (int id = Find(touch, finger)) return id;
  auto taken = [this](int id) {
    return std::any_of(ids_.begin(), ids_.end(), [id](const auto& entry) { return entry.second == id; });
  };
  // With 1, 2 and 3 held, lifting 2 makes the next finger 2, not 4.
  int id = 1;  // the smallest id no finger holds
  while (taken(id)) ++id;
  ids_[{touch, finger}] = id;
  return id;
}

int FingerIds::Find(SDL_TouchID touch, SDL_FingerID finger) const {
  auto it = ids_.find({touch, finger});
  return it == ids_.end() ? 0 : it->second;
}

int FingerIds::Up(SDL_TouchID touch, SDL_FingerID finger) {
  auto it = ids_.find({touch, finger});
  if (it == ids_.end()) return 0;
  int id = it->second;
  ids_.erase(it);
  return id;
}

// The canvas counts y upwards, hence the flip: on a 1920 by 1080 canvas (0.25, 0.25) becomes (480,
// 810).
Vec2 FingerToCanvas(const UiSystem& ui, float x, float y) {
  Vec2 canvas = ui.CanvasSize(Vec2(1920.f, 1080.f));
  return Vec2(x * canvas.x, (1.f - y) * canvas.y);
}

}  // namespace cp::sdl
