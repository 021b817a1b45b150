#pragma once
// Input scripts: a timed list of axis values and button presses on the game clock, so
// that a whole level can be played headless (--input), and a recorder that writes one
// from a live drive (--record). Format (see the README, "Input scripts"):
//
//   # comment
//   <time-seconds> axis <AxisName> <value>
//   <time-seconds> key <KeyName> down|up
//   <time-seconds> press <ButtonObjectName>
//   <time-seconds> window focused|unfocused
//
// A drive cut from a player's run may open with the player's control settings, which
// change what a key press does, so that a replay plays the keys as they played then
// (none of these lines: the controls file's keys, steering speed 1, the first level's
// how-to-play card not yet seen):
//
//   set steering-speed <0.5..2>        the keyboard steering speed
//   set keys <action> <Key,Key|->      the keyboard keys the player gave an action
//   set pad-buttons <action> <PadKey,..|->  likewise its gamepad buttons
//   set hint seen                      the how-to-play card was read before
//
// Axes are the game's three (Direksiyon, Gaz, Fren) or the gamepad's sticks and triggers
// (PadLeftX, ..., PadRightTrigger); keys are the keyboard's and the gamepad's buttons
// (Left, Return, Escape, PadA, PadStart, ...), which work what the controls bind them to.
//
// one event per line, times ascending. An event at time t takes effect before the first
// frame whose game time reaches t.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace cp {

class Engine;
class Button;

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputEvent {
  enum class Kind { Axis, Key, Press, Window };
  double time = 0;
  Kind kind = Kind::Axis;
  std::string name;  // axis name, key name (KeyName) or button object name
  float value = 0;   // axis value; for a key 1 down, 0 up; for the window 1 focused, 0 not
  int line = 0;      // source line, for messages
};

// The control settings a script opens with. The parser checks their form (known key
// names, a keyboard key among the keys and a pad button among the pad buttons, each
// said once, before the first event); what a player may choose (the speed's range, the
// actions that may be given other keys) is the replay's to check.
struct DriveSettings {
  bool hasSteeringSpeed = false;
  double steeringSpeed = 1;
  struct Binding {
    std::string action;
    bool pad = false;
    std::vector<Key> keys;  // empty: none
    int line = 0;
  };
  std::vector<Binding> bindings;  // in the order written
  bool hintSeen = false;
  bool empty() const { return !hasSteeringSpeed && bindings.empty() && !hintSeen; }
};

struct InputScript {
  DriveSettings settings;
  std::vector<InputEvent> events;
};

// Bounds of what a script may be: a line (a press names one button) and a whole file
// (an hour of recorded driving is a few megabytes).
inline constexpr std::size_t kInputScriptMaxLine = 1024;
inline constexpr std::uintmax_t kInputScriptMaxBytes = std::uintmax_t{64} << 20;

// Throws InputScriptError "<file>:<line>: <what is wrong>". Axis names are "Direksiyon"
// and "Gaz" (-1 to 1) and "Fren" (0 to 1); key names are KeyName's.
InputScript ParseInputScript(const std::string& text, const std::string& fileForMessages);
InputScript LoadInputScript(const std::string& path);
// The text of a script file, read within the bounds above; throws InputScriptError.
std::string ReadInputScriptText(const std::string& path);
std::string FormatInputScript(const InputScript& script);
// The settings' lines as FormatInputScript writes them ("" for none).
std::string FormatDriveSettings(const DriveSettings& settings);

// Plays a script into an engine: call BeforeFrame with the length of the frame about to
// run, then run the frame.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
  void BeforeFrame(Engine& engine, double frameSeconds);
  bool finished() const { return next_ >= script_.events.size(); }
  // Gives a tap a first look before it reaches the buttons: a filter that returns true
  // has dealt with the tap itself (the replay of a single level skips the level panel's).
  void FilterPresses(std::function<bool(const InputEvent&)> filter) { pressFilter_ = std::move(filter); }
  const InputScript& script() const { return script_; }
  // Presses that reached no button ("<line>: <name>: <reason>").
  const std::vector<std::string>& missedPresses() const { return missed_; }

 private:
  InputScript script_;
  std::size_t next_ = 0;
  std::vector<std::string> missed_;
  std::function<bool(const InputEvent&)> pressFilter_;
};

// Records the three drive axes when they change, every key that goes down or up and
// every button click by the button's object name. Call AfterFrame after each frame.
class InputScriptRecorder {
 public:
  explicit InputScriptRecorder(Engine& engine);
  ~InputScriptRecorder();
  InputScriptRecorder(const InputScriptRecorder&) = delete;
  InputScriptRecorder& operator=(const InputScriptRecorder&) = delete;
  void AfterFrame();
  const InputScript& script() const { return script_; }
  bool Save(const std::string& path, std::string& why) const;
  // Drops the events before `time`, keeping what they left held (axis values, keys
  // down, a window without the focus) as events just before it: a long run's recording
  // stays as long as the drives that may still be cut out of it.
  void Forget(double time);

 private:
  Engine& engine_;
  InputScript script_;
  std::vector<std::string> axes_;
  std::vector<float> last_;
  std::vector<std::string> clicks_;  // since the last frame
  std::vector<std::pair<Key, bool>> keys_;  // likewise
  bool focused_ = true;
};

}  // namespace cp
