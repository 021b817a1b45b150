/*
 * Sums an axis from keys, device values and registered virtual axes, and clamps the total to -1 to
 * 1. Keys count at full strength at once unless the axis has a ramp; then AdvanceKeys moves a
 * stored value towards them and the readers return that. SetKey also latches new presses, which
 * stay set until EndFrame even if the key is released, so EndFrame has to follow the frame's
 * readers.
 */
#include "platform/input.h"

#include <algorithm>
#include <iterator>

namespace cp {

namespace {
// In the order of the Key enumeration.
constexpr const char* kKeyNames[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Escape",
                                     "C", "H", "B", "N", "M", "1", "2", "3", "P", "R", "T",
                                     "Q", "E", "Z", "X", "F", "G", "K", "L", "V"};
// The table is indexed by the enumeration's values; this catches a wrong length but not a wrong
// order.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count), "a key without a name");
}  // namespace

const char* KeyName(Key k) {
  const auto i = static_cast<std::size_t>(k);
  return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

Key KeyByName(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  // Count doubles as "not found", and KeyName turns it into an empty string.
  return Key::Count;
}

void Input::RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis) {
  if (!axis) return;
  virtual_[axis->name()] = std::move(axis);
}

float Input::KeyboardAxis(const std::string& name) const {
  if (auto it = ramps_.find(name); it != ramps_.end()) return it->second.value;
  return KeysAxis(name);
}

void Input::Rumble(float strength, double seconds) {
  rumble_.strength = std::clamp(strength, 0.f, 1.f);
  rumble_.seconds = std::max(0.0, seconds);
  ++rumble_.count;
}

void Input::SetKeyRamp(const std::string& name, float perSecond) {
  // A new rate keeps the ramp's current value; zero or less drops the ramp, and the axis follows
  // the raw keys again.
  if (perSecond > 0)
    ramps_[name].rate = perSecond;
  else
    ramps_.erase(name);
}

float Input::KeyRamp(const std::string& name) const {
  auto it = ramps_.find(name);
  return it == ramps_.end() ? 0.f : it->second.rate;
}

void Input::AdvanceKeys(float dt) {
  constexpr float kReturn = 3.f;
  for (auto& [name, r] : ramps_) {
    float target = KeysAxis(name);
    // With rate 2 and dt 0.1, a value of 0.5 under a target of -1 has a step of 0.6 and stops at
    // 0; the next call moves it to -0.2.
    if (r.value != 0 && (target == 0 || (target > 0) != (r.value > 0))) {
      // Back towards the centre first, and no further than it in this step.
      float step = r.rate * kReturn * dt;
      r.value = r.value > 0 ? std::max(0.f, r.value - step) : std::min(0.f, r.value + step);
    } else {
      float step = r.rate * dt;
      // std::clamp needs its low bound no higher than its high one, so dt must not be negative.
      r.value = std::clamp(target, r.value - step, r.value + step);
    }
  }
}

float Input::KeysAxis(const std::string& name) const {
  auto k = [&](Key key) { return KeyDown(key) ? 1.f : 0.f; };
  if (name == kAxisSteer) return std::clamp(k(Key::Right) + k(Key::D) - k(Key::Left) - k(Key::A), -1.f, 1.f);
  if (name == kAxisThrottle) return std::clamp(k(Key::Up) + k(Key::W) - k(Key::Down) - k(Key::S), -1.f, 1.f);
  if (name == kAxisBrake) return k(Key::Space);
  return 0.f;
}

float Input::GetAxisWithoutKeys(const std::string& name) const {
  float v = 0.f;
  if (auto it = device_.find(name); it != device_.end()) v += it->second;
  if (auto it = virtual_.find(name); it != virtual_.end()) v += it->second->value();
  return std::clamp(v, -1.f, 1.f);
}

float Input::GetAxis(const std::string& name) const {
  float v = KeyboardAxis(name);
  if (auto it = device_.find(name); it != device_.end()) v += it->second;
  if (auto it = virtual_.find(name); it != virtual_.end()) v += it->second->value();
  return std::clamp(v, -1.f, 1.f);
}

void Input::SetKey(Key k, bool down) {
  int i = static_cast<int>(k);
  if (i < 0 || i >= static_cast<int>(Key::Count)) return;
  // Runs before keys_ changes and only on a real change, so a repeated down reports nothing and
  // latches nothing.
  if (down != keys_[i] && keyObserver_) keyObserver_(k, down);
  if (down && !keys_[i]) {
    pressed_[i] = true;
    if (k == Key::Escape) backPressed_ = true;
  }
  keys_[i] = down;
}

void Input::SetDeviceAxis(const std::string& name, float value) {
  if (value == 0.f)
    device_.erase(name);
  else
    device_[name] = value;
}

void Input::EndFrame() {
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  backPressed_ = false;
}

void Input::Reset() {
  virtual_.clear();
  ramps_.clear();
  device_.clear();
  std::fill(std::begin(keys_), std::end(keys_), false);
  EndFrame();
}

}  // namespace cp
