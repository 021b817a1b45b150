#include "frontend/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

namespace cp::sdl {

std::optional<Key> KeyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_C: return Key::C;
    case SDL_SCANCODE_H: return Key::H;
    case SDL_SCANCODE_B: return Key::B;
    case SDL_SCANCODE_N: return Key::N;
    case SDL_SCANCODE_M: return Key::M;
    case SDL_SCANCODE_1: case SDL_SCANCODE_KP_1: return Key::Key1;
    case SDL_SCANCODE_2: case SDL_SCANCODE_KP_2: return Key::Key2;
    case SDL_SCANCODE_3: case SDL_SCANCODE_KP_3: return Key::Key3;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_Q: return Key::Q;
    case SDL_SCANCODE_E: return Key::E;
    case SDL_SCANCODE_T: return Key::T;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_V: return Key::V;
    case SDL_SCANCODE_Z: return Key::Z;
    case SDL_SCANCODE_X: return Key::X;
    case SDL_SCANCODE_F: return Key::F;
    case SDL_SCANCODE_G: return Key::G;
    case SDL_SCANCODE_K: return Key::K;
    case SDL_SCANCODE_L: return Key::L;
    default: return std::nullopt;
  }
}

std::optional<Key> PadKeyOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_Y: return Key::H;               // horn
    case SDL_CONTROLLER_BUTTON_X: return Key::B;               // beacons on and off
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Q;    // left indicator
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::E;   // right indicator
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Key1;    // sirens
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Key2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Key3;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::T;       // whoop
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::M;       // beacon mode
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::C;      // camera view
    case SDL_CONTROLLER_BUTTON_START: return Key::K;           // beacon remote panel
    default: return std::nullopt;
  }
}

float StickValue(int raw, float deadZone) {
  float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  float a = std::abs(v);
  if (a <= deadZone) return 0.f;
  // Rescaled so the value starts from 0 at the dead zone's edge.
  return std::copysign((a - deadZone) / (1.f - deadZone), v);
}

float TriggerValue(int raw, float deadZone) {
  float v = std::clamp(static_cast<float>(raw) / 32767.f, 0.f, 1.f);
  if (v <= deadZone) return 0.f;
  return (v - deadZone) / (1.f - deadZone);
}

int FingerIds::Down(SDL_TouchID touch, SDL_FingerID finger) {
  if (touch == SDL_MOUSE_TOUCHID) return 0;
  if (int id = Find(touch, finger)) return id;
  auto taken = [this](int id) {
    return std::any_of(ids_.begin(), ids_.end(), [id](const auto& entry) { return entry.second == id; });
  };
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

Vec2 FingerToCanvas(const UiSystem& ui, float x, float y) {
  Vec2 canvas = ui.CanvasSize(Vec2(1920.f, 1080.f));
  return Vec2(x * canvas.x, (1.f - y) * canvas.y);
}

}  // namespace cp::sdl
