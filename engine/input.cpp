/*
 * Turns raw key, pad, device and virtual axis values into named actions and axes. SetKey and
 * SetPadAxis record state as it arrives; the Action and Axis queries read it through the bindings.
 * Presses last until EndFrame, which has to run after the frame's queries, while held keys
 * persist. Axis lookups are cached by name, and generation_ must grow whenever a change could
 * leave the cached pointers stale.
 */
#include "platform/input.h"

#include <algorithm>
#include <iterator>

namespace cp {

namespace {
// In the order of the Key enumeration.
constexpr const char* kKeyNames[] = {
    "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Escape", "C", "H", "B", "N", "M", "1", "2", "3",
    "P", "R", "T", "Q", "E", "Z", "X", "F", "G", "K", "L", "V",
    "Return", "Tab", "Backspace", "I", "J", "O", "U", "Y", "0", "4", "5", "6", "7", "8", "9",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "PadA", "PadB", "PadX", "PadY", "PadBack", "PadStart", "PadLeftShoulder", "PadRightShoulder", "PadLeftStick",
    "PadRightStick", "PadUp", "PadDown", "PadLeft", "PadRight",
    "PadStickUp", "PadStickDown", "PadStickLeft", "PadStickRight"};
// Catches a missing name but not a wrong order, so a new key needs its name at the matching place.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count), "a key without a name");

constexpr const char* kPadAxisNames[] = {"PadLeftX", "PadLeftY", "PadRightX", "PadRightY", "PadLeftTrigger",
                                         "PadRightTrigger"};
static_assert(std::size(kPadAxisNames) == static_cast<std::size_t>(PadAxis::Count), "a pad axis without a name");

// The stick counts as pushed past this, and as let go again below the second: a stick
// resting near half way does not flutter.
constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;

// The name of an enumeration value from one of the tables above (empty past the end),
// and back: the value whose name it is, or Count when none has it.
template <class E, std::size_t N>
const char* NameAt(const char* const (&names)[N], E e) {
  // A negative value becomes huge in this cast, so the one bound check covers both ends.
  const auto i = static_cast<std::size_t>(e);
  return i < N ? names[i] : "";
}

template <class E, std::size_t N>
E ByName(const char* const (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<E>(i);
  return E::Count;
}
}  // namespace

const char* KeyName(Key k) { return NameAt(kKeyNames, k); }

Key KeyByName(std::string_view name) { return ByName<Key>(kKeyNames, name); }

// Relies on the pad keys forming one block from PadA to the end of the enumeration; a keyboard key
// added after PadA would count as a pad button.
bool IsPadKey(Key k) { return k >= Key::PadA && k < Key::Count; }

const char* PadAxisName(PadAxis a) { return NameAt(kPadAxisNames, a); }

PadAxis PadAxisByName(std::string_view name) { return ByName<PadAxis>(kPadAxisNames, name); }

void Input::RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis) {
  if (!axis) return;
  // An axis of the same name is replaced. The old one may be destroyed here, so the cached raw
  // pointer to it has to be dropped by the new generation.
  virtual_[axis->name()] = std::move(axis);
  ++generation_;
}

// Finds the sources of an axis once and keeps pointers to them until generation_ moves. Don't hold
// the returned reference across a call for another name, which may clear or grow the list.
const Input::AxisParts& Input::PartsOf(const std::string& name) const {
  constexpr std::size_t kNames = 16;  // more names than the game has axes: start afresh
  AxisParts* found = nullptr;
  for (auto& [n, parts] : parts_)
    if (n == name) {
      found = &parts;
      break;
    }
  if (!found) {
    if (parts_.size() >= kNames) parts_.clear();
    found = &parts_.emplace_back(name, AxisParts{}).second;
  }
  AxisParts& p = *found;
  if (p.generation == generation_) return p;
  p = AxisParts{};
  p.generation = generation_;
  if (auto it = ramps_.find(name); it != ramps_.end()) p.ramp = &it->second;
  for (const InputAxisBinding& a : bindings_.axes)
    if (a.name == name) {
      // A second binding of the same name just sets the flag. PadPartOf then sums the pads of them
      // all through PadPart, while the keys still come from the first binding, as in KeysAxis.
      if (p.binding) {
        p.moreBindings = true;
        break;
      }
      p.binding = &a;
    }
  if (auto it = device_.find(name); it != device_.end()) p.device = &it->second;
  if (auto it = virtual_.find(name); it != virtual_.end()) p.virtualAxis = it->second.get();
  return p;
}

float Input::PadPartOf(const AxisParts& parts, const std::string& name) const {
  if (parts.moreBindings) return PadPart(name);
  float v = 0.f;
  if (parts.binding)
    for (const InputAxisBinding::Pad& p : parts.binding->pad) v += p.sign * pad_[static_cast<int>(p.axis)];
  return v;
}

float Input::KeyboardAxis(const std::string& name) const {
  if (auto it = ramps_.find(name); it != ramps_.end()) return it->second.value;
  return KeysAxis(name);
}

void Input::Rumble(float strength, double seconds) {
  rumble_.strength = std::clamp(strength, 0.f, 1.f);
  rumble_.seconds = std::max(0.0, seconds);
  // Counting requests lets a reader tell a repeated rumble from the previous one, even with equal
  // strength and length.
  ++rumble_.count;
}

// A rate of zero or less removes the ramp, so the keys act at once again. Changing the rate of an
// existing ramp keeps its current value.
void Input::SetKeyRamp(const std::string& name, float perSecond) {
  if (perSecond > 0)
    ramps_[name].rate = perSecond;
  else
    ramps_.erase(name);
  ++generation_;
}

float Input::KeyRamp(const std::string& name) const {
  auto it = ramps_.find(name);
  return it == ramps_.end() ? 0.f : it->second.rate;
}

void Input::AdvanceKeys(float dt) {
  constexpr float kReturn = 3.f;
  for (auto& [name, r] : ramps_) {
    float target = KeysAxis(name);
    if (r.value != 0 && (target == 0 || (target > 0) != (r.value > 0))) {
      // Back towards the centre first, and no further than it in this step.
      float step = r.rate * kReturn * dt;
      r.value = r.value > 0 ? std::max(0.f, r.value - step) : std::min(0.f, r.value + step);
    } else {
      float step = r.rate * dt;
      // Clamping the target to one step around the value moves towards it without overshooting.
      r.value = std::clamp(target, r.value - step, r.value + step);
    }
  }
}

// Reads the first binding of that name. Opposite keys held together cancel to 0, as does an
// unknown name.
float Input::KeysAxis(const std::string& name) const {
  for (const InputAxisBinding& a : bindings_.axes)
    if (a.name == name) {
      float v = 0.f;
      if (!a.positive.empty() && ActionDown(a.positive)) v += 1.f;
      if (!a.negative.empty() && ActionDown(a.negative)) v -= 1.f;
      return v;
    }
  return 0.f;
}

float Input::PadPart(const std::string& name) const {
  float v = 0.f;
  for (const InputAxisBinding& a : bindings_.axes)
    if (a.name == name)
      for (const InputAxisBinding::Pad& p : a.pad) v += p.sign * pad_[static_cast<int>(p.axis)];
  return v;
}

float Input::GetAxisWithoutKeys(const std::string& name) const {
  const AxisParts& parts = PartsOf(name);
  float v = PadPartOf(parts, name);
  if (parts.device) v += *parts.device;
  if (parts.virtualAxis) v += parts.virtualAxis->value();
  return std::clamp(v, -1.f, 1.f);
}

float Input::GetAxis(const std::string& name) const {
  const AxisParts& parts = PartsOf(name);
  float keys = 0.f;
  // A ramp stands in for the raw keys, so its value counts even after they are let go, while it
  // runs back to 0.
  if (parts.ramp) {
    keys = parts.ramp->value;
  } else if (const InputAxisBinding* a = parts.binding) {
    if (!a->positive.empty() && ActionDown(a->positive)) keys += 1.f;
    if (!a->negative.empty() && ActionDown(a->negative)) keys -= 1.f;
  }
  float v = keys + PadPartOf(parts, name);
  if (parts.device) v += *parts.device;
  if (parts.virtualAxis) v += parts.virtualAxis->value();
  return std::clamp(v, -1.f, 1.f);
}

void Input::SetKey(Key k, bool down) {
  int i = static_cast<int>(k);
  if (i < 0 || i >= static_cast<int>(Key::Count)) return;
  // The observer runs before the state changes, so keys_ still holds the old value during the
  // call. Repeated downs of a held key don't reach it.
  if (down != keys_[i] && keyObserver_) keyObserver_(k, down);
  if (down && !keys_[i]) {
    // Stays set if the key goes up again before EndFrame, so a tap shorter than a frame still
    // counts as a press.
    pressed_[i] = true;
    pressedOrder_.push_back(k);
  }
  // Counts real changes only; ActionDown trusts a zero here to mean that nothing is held.
  if (down != keys_[i]) keysDown_ += down ? 1 : -1;
  keys_[i] = down;
}

void Input::SetPadAxis(PadAxis a, float value) {
  const int i = static_cast<int>(a);
  if (i < 0 || i >= static_cast<int>(PadAxis::Count)) return;
  pad_[i] = value;
  // Only the left stick doubles as keys; the other axes stop at their stored value.
  if (a != PadAxis::LeftX && a != PadAxis::LeftY) return;
  const Key minus = a == PadAxis::LeftX ? Key::PadStickLeft : Key::PadStickDown;
  const Key plus = a == PadAxis::LeftX ? Key::PadStickRight : Key::PadStickUp;
  // Pressing at 0.5 and releasing below 0.35 leaves a gap: 0.4 on the way up does nothing, and 0.4
  // on the way down keeps the key held.
  auto update = [&](Key k, float along) {
    const bool held = KeyDown(k);
    if (!held && along >= kStickPress) SetKey(k, true);
    if (held && along < kStickRelease) SetKey(k, false);
  };
  // The minus side gets the negated value, so -0.6 presses it while the plus side, seeing -0.6, is
  // let go.
  update(minus, -value);
  update(plus, value);
}

bool Input::ActionDown(std::string_view action) const {
  if (keysDown_ == 0) return false;  // most frames: nothing held, no need to look the action up
  const InputAction* a = bindings_.Find(action);
  if (!a) return false;
  for (Key k : a->keys)
    if (KeyDown(k)) return true;
  for (Key k : a->padButtons)
    if (KeyDown(k)) return true;
  return false;
}

bool Input::ActionPressed(std::string_view action) const {
  if (pressedOrder_.empty()) return false;  // no key went down in this frame
  const InputAction* a = bindings_.Find(action);
  if (!a) return false;
  auto fresh = [this](Key k) { return pressed_[static_cast<int>(k)] && !taken_[static_cast<int>(k)]; };
  for (Key k : a->keys)
    if (fresh(k)) return true;
  for (Key k : a->padButtons)
    if (fresh(k)) return true;
  return false;
}

// Hides the current press from later ActionPressed calls in this frame, also for other actions on
// the same key; ActionDown is unaffected. Copying pressed_ instead of setting true leaves a key
// that goes down later in the frame untaken.
void Input::TakeAction(std::string_view action) {
  const InputAction* a = bindings_.Find(action);
  if (!a) return;
  for (Key k : a->keys) taken_[static_cast<int>(k)] = pressed_[static_cast<int>(k)];
  for (Key k : a->padButtons) taken_[static_cast<int>(k)] = pressed_[static_cast<int>(k)];
}

void Input::SetBindings(InputBindings b) {
  defaults_ = b;
  bindings_ = std::move(b);
  ++generation_;
}

// Checks everything before changing anything, so a refusal leaves the bindings as they were. An
// empty list is accepted and unbinds that side.
bool Input::Rebind(std::string_view action, bool pad, const std::vector<Key>& keys) {
  InputAction* a = bindings_.Find(action);
  if (!a || !a->rebindable) return false;
  for (Key k : keys)
    if (k == Key::Count || IsPadKey(k) != pad) return false;
  for (InputAction& other : bindings_.actions) {
    if (&other == a || !other.rebindable) continue;
    auto& list = pad ? other.padButtons : other.keys;
    // Takes the new keys away from other rebindable actions, which may leave one with none. Fixed
    // actions were skipped above and keep theirs, even when shared.
    std::erase_if(list, [&](Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); });
  }
  (pad ? a->padButtons : a->keys) = keys;
  ++generation_;
  return true;
}

// Zero means no entry. A changed value is written in place, where the cached pointer already
// looks, so only adding or removing an entry needs a new generation.
void Input::SetDeviceAxis(const std::string& name, float value) {
  if (value == 0.f) {
    if (device_.erase(name)) ++generation_;
  } else if (auto it = device_.find(name); it != device_.end()) {
    it->second = value;
  } else {
    device_.emplace(name, value);
    ++generation_;
  }
}

void Input::EndFrame() {
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  std::fill(std::begin(taken_), std::end(taken_), false);
  pressedOrder_.clear();
}

// Drops axes, ramps and held input but keeps the bindings. Keys are cleared directly, so the
// observer hears no releases.
void Input::Reset() {
  virtual_.clear();
  ramps_.clear();
  device_.clear();
  std::fill(std::begin(keys_), std::end(keys_), false);
  keysDown_ = 0;
  std::fill(std::begin(pad_), std::end(pad_), 0.f);
  windowFocused_ = true;
  ++generation_;
  EndFrame();
}

}  // namespace cp
