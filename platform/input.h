#pragma once
// Named input axes. Readers ask for an axis by name and get 0 when nothing drives
// it. Two kinds of writer feed them:
//  - virtual axes, created and registered by on-screen controls (the registry);
//  - the keyboard and gamepad, through the front end.
// The value read is the registered virtual axis's value plus the device value,
// clamped to [-1, 1].
//
// Registering a name that is already registered replaces the earlier registration:
// the newest axis of a name is the one read. An earlier handle keeps working for its
// holder but no longer feeds readers. This is what a reloaded scene needs (its new
// controls take over from the destroyed ones).
#include <map>
#include <memory>
#include <functional>
#include <string>
#include <string_view>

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

enum class Key {
  Left, Right, Up, Down, A, D, W, S, Space, Escape, C, H, B, N, M, Key1, Key2, Key3, P, R, T,
  Q, E, Z, X, F, G, K, L, V, Count
};

// A key's name in input scripts and logs: "Left", "Space", "Escape", "1", "C", ...
const char* KeyName(Key k);
// The key of a name as KeyName writes it; Key::Count when there is none.
Key KeyByName(std::string_view name);

class Input {
 public:
  // --- readers ---
  float GetAxis(const std::string& name) const;
  // The back key (Escape) went down in this frame.
  bool backPressed() const { return backPressed_; }
  bool KeyDown(Key k) const { return keys_[static_cast<int>(k)]; }
  // Went down in this frame.
  bool KeyPressed(Key k) const { return pressed_[static_cast<int>(k)]; }

  // --- virtual-axis registry ---
  std::shared_ptr<VirtualAxis> CreateVirtualAxis(const std::string& name) const {
    return std::make_shared<VirtualAxis>(name);
  }
  void RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis);
  bool IsRegistered(const std::string& name) const { return virtual_.count(name) != 0; }
  void Reset();  // drops every registration and device state (tests)

  // --- devices (front end, input scripts) ---
  void SetKey(Key k, bool down);
  // Gamepad or scripted value of an axis; 0 releases it.
  void SetDeviceAxis(const std::string& name, float value);
  // Sees every key that goes down or comes up, as the devices (or a script) report it,
  // before any reader does; nullptr stops it. The input recorder keeps the keys with it.
  void SetKeyObserver(std::function<void(Key, bool down)> observer) { keyObserver_ = std::move(observer); }
  // The axis without its keys' part: what the gamepad, a script and the on-screen
  // controls give it, clamped to the axis's range.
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
  struct Ramp {
    float rate = 0.f;
    float value = 0.f;
  };
  std::map<std::string, Ramp> ramps_;
  RumbleRequest rumble_;
  std::map<std::string, std::shared_ptr<VirtualAxis>> virtual_;
  std::map<std::string, float> device_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool pressed_[static_cast<int>(Key::Count)] = {};
  bool backPressed_ = false;
  std::function<void(Key, bool)> keyObserver_;
};

}  // namespace cp
