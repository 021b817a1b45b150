#pragma once
// Named input axes. Readers ask for an axis by name and get 0 when nothing drives
// it. Two kinds of writer feed them:
//  - virtual axes, created and registered by on-screen controls (the registry);
//  - the keyboard and gamepad, through the front end, by way of the bindings (which
//    keys and pad controls work which axis is data, see InputBindings).
// The value read is the registered virtual axis's value plus the device value,
// clamped to [-1, 1].
//
// Registering a name that is already registered replaces the earlier registration:
// the newest axis of a name is the one read. An earlier handle keeps working for its
// holder but no longer feeds readers. This is what a reloaded scene needs (its new
// controls take over from the destroyed ones).
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cp {

inline constexpr const char* kAxisSteer = "Direksiyon";
inline constexpr const char* kAxisThrottle = "Gaz";
inline constexpr const char* kAxisBrake = "Fren";

class VirtualAxis {
 public:
  explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  float value() const { return value_; }
  void Update(float v) { value_ = v; }

 private:
  std::string name_;
  float value_ = 0.f;
};

// The devices' controls, named by what they are, not by what the game makes of them: the
// keyboard's keys by position (so WASD stays put on any layout) and the gamepad's
// buttons by their place on a standard pad. The left stick pushed past half way also
// counts as four buttons (PadStickUp...), for screens a stick moves through. Which
// control does what is the bindings' business (InputBindings, read from the game's
// controls file).
enum class Key {
  Left, Right, Up, Down, A, D, W, S, Space, Escape, C, H, B, N, M, Key1, Key2, Key3, P, R, T,
  Q, E, Z, X, F, G, K, L, V,
  Return, Tab, Backspace, I, J, O, U, Y, Key0, Key4, Key5, Key6, Key7, Key8, Key9,
  LeftShift, RightShift, LeftCtrl, RightCtrl,
  // gamepad buttons
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftShoulder, PadRightShoulder, PadLeftStick, PadRightStick,
  PadUp, PadDown, PadLeft, PadRight,
  PadStickUp, PadStickDown, PadStickLeft, PadStickRight,
  Count
};

// A key's name in input scripts, the controls file and logs: "Left", "Space", "Return",
// "1", "C", "PadA", "PadStart", ...
const char* KeyName(Key k);
// The key of a name as KeyName writes it; Key::Count when there is none.
Key KeyByName(std::string_view name);
// A gamepad button (or the stick's four directions), not a keyboard key.
bool IsPadKey(Key k);

// The gamepad's analogue controls: the sticks (-1..1, right and up positive) and the
// triggers (0..1).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
const char* PadAxisName(PadAxis a);  // "PadLeftX", ..., "PadRightTrigger"
PadAxis PadAxisByName(std::string_view name);  // PadAxis::Count when there is none

// What the controls do: named actions, each worked by keys, pad buttons and on-screen
// buttons, and named axes made of two actions and the pad's analogue controls. Read from
// the game's controls file; the engine knows no action of its own but the back action.
struct InputAction {
  std::string name;
  std::string textKey;              // language key of its caption on the controls panel
  std::vector<Key> keys;            // keyboard keys
  std::vector<Key> padButtons;      // gamepad buttons
  std::vector<std::string> buttons;  // on-screen buttons it presses: the first one shown, else the first
  bool rebindable = true;           // the player may give it other keys and buttons
};
struct InputAxisBinding {
  std::string name;      // "Direksiyon", "Gaz", "Fren"
  std::string negative;  // action that pushes it towards -1 (may be empty)
  std::string positive;  // action that pushes it towards +1
  struct Pad {
    PadAxis axis = PadAxis::LeftX;
    float sign = 1.f;
  };
  std::vector<Pad> pad;  // analogue controls added to it
};

class InputBindingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputBindings {
  std::vector<InputAction> actions;
  std::vector<InputAxisBinding> axes;
  const InputAction* Find(std::string_view action) const;
  InputAction* Find(std::string_view action);
  // Throws InputBindingsError "<file>: <where>: <what is wrong>".
  static InputBindings Parse(const std::string& text, const std::string& fileForMessages);
};

// The action the back key is: the Escape key and the pad's east button on every screen.
inline constexpr const char* kActionBack = "geri";
// Where the game keeps its controls, inside the asset folder.
inline constexpr const char* kBindingsAsset = "tuslar.json";

class Input {
 public:
  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  // --- readers ---
  float GetAxis(const std::string& name) const;
  // The back action went down in this frame and no reader has taken it.
  bool backPressed() const { return ActionPressed(kActionBack); }
  bool KeyDown(Key k) const { return keys_[static_cast<int>(k)]; }
  // Went down in this frame.
  bool KeyPressed(Key k) const { return pressed_[static_cast<int>(k)]; }
  // One of the action's keys or pad buttons is held.
  bool ActionDown(std::string_view action) const;
  // One of them went down in this frame and no reader has taken that press.
  bool ActionPressed(std::string_view action) const;
  // Takes this frame's presses of the action's keys and buttons, so that no later reader
  // acts on them too (one press of Escape closes one panel, not the one under it too).
  void TakeAction(std::string_view action);
  // The keys that went down in this frame, in the order they did.
  const std::vector<Key>& pressedKeys() const { return pressedOrder_; }

  // --- bindings ---
  // Becomes both the bindings and the defaults a reset returns to.
  void SetBindings(InputBindings b);
  const InputBindings& bindings() const { return bindings_; }
  const InputBindings& defaultBindings() const { return defaults_; }
  // Gives a rebindable action these keyboard keys (pad: these pad buttons) instead of its
  // own; a key it takes is taken from every other rebindable action. False, changing
  // nothing, for an unknown or fixed action or a key of the other device.
  bool Rebind(std::string_view action, bool pad, const std::vector<Key>& keys);
  void ResetBindings() {
    bindings_ = defaults_;
    ++generation_;
  }

  // --- virtual-axis registry ---
  std::shared_ptr<VirtualAxis> CreateVirtualAxis(const std::string& name) const {
    return std::make_shared<VirtualAxis>(name);
  }
  void RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis);
  bool IsRegistered(const std::string& name) const { return virtual_.count(name) != 0; }
  void Reset();  // drops every registration and device state (tests)

  // --- devices (front end, input scripts) ---
  void SetKey(Key k, bool down);
  // Scripted value of a game axis; 0 releases it.
  void SetDeviceAxis(const std::string& name, float value);
  // A gamepad's stick or trigger. The left stick also works the four stick buttons.
  void SetPadAxis(PadAxis a, float value);
  // Whether the game's window has the focus (always, headless, until a script says otherwise).
  void SetWindowFocused(bool focused) { windowFocused_ = focused; }
  bool windowFocused() const { return windowFocused_; }
  // Sees every key that goes down or comes up, as the devices (or a script) report it,
  // before any reader does; nullptr stops it. The input recorder keeps the keys with it.
  void SetKeyObserver(std::function<void(Key, bool down)> observer) { keyObserver_ = std::move(observer); }
  // The axis without its keys' part: what the gamepad's sticks and triggers, a script
  // and the on-screen controls give it, clamped to the axis's range.
  float GetAxisWithoutKeys(const std::string& name) const;
  // Called at the end of every frame: clears "pressed this frame".
  void EndFrame();

  // --- gamepad rumble ---
  // Asks every pad that can rumble to do so at `strength` (0 to 1) for `seconds`; the
  // front end passes the latest request on at its next frame, and a pad without a
  // motor ignores it. Headless the request is only kept.
  void Rumble(float strength, double seconds);
  struct RumbleRequest {
    float strength = 0.f;
    double seconds = 0.0;
    unsigned long long count = 0;  // requests made so far
  };
  const RumbleRequest& rumble() const { return rumble_; }

  // --- key ramps ---
  // Keys give an axis its whole value at once. An axis given a ramp instead moves its
  // keys' part towards the keys' value at `perSecond` units a second, and back towards
  // 0 (a key let go, or the other way pressed) three times as fast: steering from the
  // keyboard turns the wheel rather than snapping it to full lock. 0 removes the ramp.
  void SetKeyRamp(const std::string& name, float perSecond);
  float KeyRamp(const std::string& name) const;
  // The engine moves the ramps on by one physics step before the physics ticks.
  void AdvanceKeys(float dt);

 private:
  float KeysAxis(const std::string& name) const;  // the keys' value, unramped
  float KeyboardAxis(const std::string& name) const;
  float PadPart(const std::string& name) const;
  struct Ramp {
    float rate = 0.f;
    float value = 0.f;
  };
  std::map<std::string, Ramp> ramps_;
  RumbleRequest rumble_;
  std::map<std::string, std::shared_ptr<VirtualAxis>> virtual_;
  std::map<std::string, float> device_;
  InputBindings bindings_, defaults_;
  // Where an axis's parts are, by its name, while no ramp, virtual axis, scripted value
  // or binding is added or taken away (each such change moves the generation on): the
  // readers ask for the same few axes every frame.
  struct AxisParts {
    unsigned long long generation = 0;
    const Ramp* ramp = nullptr;
    const InputAxisBinding* binding = nullptr;  // the first of the name
    bool moreBindings = false;                  // another binding of the same name follows
    const float* device = nullptr;
    const VirtualAxis* virtualAxis = nullptr;
  };
  const AxisParts& PartsOf(const std::string& name) const;
  float PadPartOf(const AxisParts& parts, const std::string& name) const;
  mutable std::vector<std::pair<std::string, AxisParts>> parts_;  // a few names: looked through in turn
  unsigned long long generation_ = 1;
  float pad_[static_cast<int>(PadAxis::Count)] = {};
  bool keys_[static_cast<int>(Key::Count)] = {};
  int keysDown_ = 0;  // how many of keys_ are held
  bool pressed_[static_cast<int>(Key::Count)] = {};
  bool taken_[static_cast<int>(Key::Count)] = {};
  std::vector<Key> pressedOrder_;
  bool windowFocused_ = true;
  std::function<void(Key, bool)> keyObserver_;
};

}  // namespace cp
