#include "sim/InputScript.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/application.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cp {

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool Number(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::string Num(double v, int digits = 9) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, v);
  return buf;
}

// The drive axes a script may set, with the range of each.
struct AxisRange {
  const char* name;
  double lo, hi;
};
const AxisRange* FindAxis(const std::string& name) {
  static const AxisRange axes[] = {{kAxisSteer, -1, 1},     {kAxisThrottle, -1, 1},    {kAxisBrake, 0, 1},
                                   {"PadLeftX", -1, 1},     {"PadLeftY", -1, 1},       {"PadRightX", -1, 1},
                                   {"PadRightY", -1, 1},    {"PadLeftTrigger", 0, 1},  {"PadRightTrigger", 0, 1}};
  for (const AxisRange& a : axes)
    if (name == a.name) return &a;
  return nullptr;
}

// A word of the script as a message quotes it: short, and with control characters shown
// as "?" so that a binary file cannot write escape sequences to the terminal.
std::string Shown(const std::string& word) {
  std::string out = word.size() <= 40 ? word : word.substr(0, 37) + "...";
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

// A list of key names joined by commas ("-" for none), all of the keyboard or all of
// the gamepad, none twice.
template <class Fail>
std::vector<Key> KeyList(const std::string& word, bool pad, Fail& fail) {
  std::vector<Key> keys;
  if (word == "-") return keys;
  std::size_t at = 0;
  while (at <= word.size()) {
    std::size_t end = word.find(',', at);
    if (end == std::string::npos) end = word.size();
    const std::string name = word.substr(at, end - at);
    at = end + 1;
    const Key k = KeyByName(name);
    if (k == Key::Count) throw fail("unknown key \"" + Shown(name) + "\" in the list");
    if (IsPadKey(k) != pad)
      throw fail("\"" + Shown(name) + "\" is " + (pad ? "a keyboard key, not a gamepad button" : "a gamepad button, not a keyboard key"));
    if (std::find(keys.begin(), keys.end(), k) != keys.end()) throw fail("\"" + Shown(name) + "\" is listed twice");
    keys.push_back(k);
  }
  return keys;
}

template <class Fail>
void ParseSetting(const std::vector<std::string>& w, DriveSettings& out, int line, Fail& fail) {
  const std::string expected =
      "expected \"set steering-speed <number>\", \"set keys <action> <keys>\", \"set pad-buttons <action> <buttons>\" "
      "or \"set hint seen\"";
  if (w.size() < 2) throw fail(expected);
  if (w[1] == "steering-speed") {
    if (w.size() != 3) throw fail("expected \"set steering-speed <number>\"");
    if (out.hasSteeringSpeed) throw fail("the steering speed is set twice");
    if (!Number(w[2], out.steeringSpeed)) throw fail("expected a number for the steering speed, not \"" + Shown(w[2]) + "\"");
    out.hasSteeringSpeed = true;
  } else if (w[1] == "keys" || w[1] == "pad-buttons") {
    const bool pad = w[1] == "pad-buttons";
    if (w.size() != 4) throw fail("expected \"set " + w[1] + " <action> <" + (pad ? "buttons" : "keys") + ", joined by commas, or ->\"");
    for (const DriveSettings::Binding& b : out.bindings)
      if (b.action == w[2] && b.pad == pad) throw fail("the " + w[1] + " of \"" + Shown(w[2]) + "\" are set twice");
    DriveSettings::Binding b;
    b.action = w[2];
    b.pad = pad;
    b.keys = KeyList(w[3], pad, fail);
    b.line = line;
    out.bindings.push_back(std::move(b));
  } else if (w[1] == "hint") {
    if (w.size() != 3 || w[2] != "seen") throw fail("expected \"set hint seen\"");
    if (out.hintSeen) throw fail("the hint is set twice");
    out.hintSeen = true;
  } else {
    throw fail("unknown setting \"" + Shown(w[1]) + "\" (" + expected + ")");
  }
}

}  // namespace

InputScript ParseInputScript(const std::string& text, const std::string& file) {
  InputScript s;
  int n = 0;
  double last = -1e300;
  // Lines are taken from the text in place: an overlong one is refused before any of it
  // is copied or split.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view raw(text.data() + at, end - at);
    at = end + 1;
    ++n;
    auto fail = [&](const std::string& what) -> InputScriptError {
      return InputScriptError(file + ":" + std::to_string(n) + ": " + what);
    };
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kInputScriptMaxLine)
      throw fail("line longer than " + std::to_string(kInputScriptMaxLine) + " characters");
    const std::string line(raw);
    auto hash = line.find('#');
    std::string body = hash == std::string::npos ? line : line.substr(0, hash);
    auto w = Words(body);
    if (w.empty()) continue;
    if (w[0] == "set") {
      if (!s.events.empty()) throw fail("the settings come before the first event");
      ParseSetting(w, s.settings, n, fail);
      continue;
    }
    InputEvent e;
    e.line = n;
    if (!Number(w[0], e.time) || e.time < 0)
      throw fail("expected a time in seconds (0 or more), not \"" + Shown(w[0]) + "\"");
    if (e.time < last) throw fail("times must ascend (" + Shown(w[0]) + " comes after " + Num(last) + ")");
    if (w.size() < 2)
      throw fail(
          "expected \"axis <name> <value>\", \"key <key> down|up\", \"press <button>\" or \"window focused|unfocused\" "
          "after the time");
    if (w[1] == "axis") {
      if (w.size() != 4) throw fail("expected \"<time> axis <name> <value>\"");
      const AxisRange* axis = FindAxis(w[2]);
      if (!axis)
        throw fail("unknown axis \"" + Shown(w[2]) + "\" (expected " + kAxisSteer + ", " + kAxisThrottle + ", " +
                   kAxisBrake + " or a gamepad stick or trigger, PadLeftX to PadRightTrigger)");
      double v = 0;
      if (!Number(w[3], v) || v < axis->lo || v > axis->hi)
        throw fail("expected " + w[2] + " from " + Num(axis->lo) + " to " + Num(axis->hi) + ", not \"" + Shown(w[3]) +
                   "\"");
      e.kind = InputEvent::Kind::Axis;
      e.name = w[2];
      e.value = static_cast<float>(v);
    } else if (w[1] == "key") {
      if (w.size() != 4) throw fail("expected \"<time> key <key> down\" or \"<time> key <key> up\"");
      if (KeyByName(w[2]) == Key::Count) {
        std::string names;
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
          names += std::string(k ? ", " : "") + KeyName(static_cast<Key>(k));
        throw fail("unknown key \"" + Shown(w[2]) + "\" (expected one of " + names + ")");
      }
      if (w[3] != "down" && w[3] != "up") throw fail("expected down or up after the key, not \"" + Shown(w[3]) + "\"");
      e.kind = InputEvent::Kind::Key;
      e.name = w[2];
      e.value = w[3] == "down" ? 1.f : 0.f;
    } else if (w[1] == "press") {
      if (w.size() < 3) throw fail("expected \"<time> press <ButtonObjectName>\"");
      // The name is the rest of the line: object names may hold spaces.
      auto from = body.find("press") + 5;
      std::string name = body.substr(from);
      // Trimmed of every kind of white space that splits the words, so that what the
      // recorder writes back reads as the same name.
      const char* bosluk = " \t\r\v\f";
      name.erase(0, name.find_first_not_of(bosluk));
      name.erase(name.find_last_not_of(bosluk) + 1);
      e.kind = InputEvent::Kind::Press;
      e.name = name;
    } else if (w[1] == "window") {
      if (w.size() != 3 || (w[2] != "focused" && w[2] != "unfocused"))
        throw fail("expected \"<time> window focused\" or \"<time> window unfocused\"");
      e.kind = InputEvent::Kind::Window;
      e.name = "window";
      e.value = w[2] == "focused" ? 1.f : 0.f;
    } else {
      throw fail("unknown event \"" + Shown(w[1]) + "\" (expected axis, key, press or window)");
    }
    last = e.time;
    s.events.push_back(std::move(e));
  }
  return s;
}

std::string ReadInputScriptText(const std::string& path) {
  // Looked at before it is read: a script is text of a few kilobytes to megabytes.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kInputScriptMaxBytes)
    throw InputScriptError(path + ": larger than " + std::to_string(kInputScriptMaxBytes >> 20) +
                           " MiB; not an input script");
  TextRead r = Files::ReadText(path);
  if (!r.error.empty()) throw InputScriptError(path + ": cannot be read: " + r.error);
  return r.text;
}

InputScript LoadInputScript(const std::string& path) { return ParseInputScript(ReadInputScriptText(path), path); }

std::string FormatInputScript(const InputScript& s) {
  std::string out =
      "# time-seconds axis <name> <value> | time-seconds key <key> down|up | time-seconds press <button> | "
      "time-seconds window focused|unfocused\n" +
      FormatDriveSettings(s.settings);
  for (const InputEvent& e : s.events) {
    if (e.kind == InputEvent::Kind::Axis)
      out += Num(e.time) + " axis " + e.name + " " + Num(e.value, 6) + "\n";
    else if (e.kind == InputEvent::Kind::Key)
      out += Num(e.time) + " key " + e.name + (e.value != 0 ? " down" : " up") + "\n";
    else if (e.kind == InputEvent::Kind::Window)
      out += Num(e.time) + " window " + (e.value != 0 ? "focused" : "unfocused") + "\n";
    else
      out += Num(e.time) + " press " + e.name + "\n";
  }
  return out;
}

std::string FormatDriveSettings(const DriveSettings& d) {
  std::string out;
  if (d.hasSteeringSpeed) out += "set steering-speed " + Num(d.steeringSpeed) + "\n";
  for (const DriveSettings::Binding& b : d.bindings) {
    std::string keys;
    for (Key k : b.keys) keys += (keys.empty() ? "" : ",") + std::string(KeyName(k));
    out += std::string("set ") + (b.pad ? "pad-buttons " : "keys ") + b.action + " " + (keys.empty() ? "-" : keys) + "\n";
  }
  if (d.hintSeen) out += "set hint seen\n";
  return out;
}

void InputScriptPlayer::BeforeFrame(Engine& engine, double frameSeconds) {
  // The frame about to run reports this game time. A recorded time is written with
  // eight decimals, so it may lie a few billionths past the frame it was seen in: a
  // microsecond of slack plays it in that frame still.
  const double until = engine.time() + frameSeconds + 1e-6;
  while (next_ < script_.events.size() && script_.events[next_].time <= until) {
    const InputEvent& e = script_.events[next_++];
    if (e.kind == InputEvent::Kind::Axis) {
      if (const PadAxis pad = PadAxisByName(e.name); pad != PadAxis::Count)
        engine.input().SetPadAxis(pad, e.value);
      else
        engine.input().SetDeviceAxis(e.name, e.value);
    } else if (e.kind == InputEvent::Kind::Window) {
      engine.input().SetWindowFocused(e.value != 0);
    } else if (e.kind == InputEvent::Kind::Key) {
      engine.input().SetKey(KeyByName(e.name), e.value != 0);
    } else if (pressFilter_ && pressFilter_(e)) {
      continue;
    } else if (std::string why; !engine.ui().PressButton(e.name, &why)) {
      // Reported on the terminal and in the log: the name as a message quotes it.
      missed_.push_back(std::to_string(e.line) + ": " + Shown(e.name) + ": " + why);
    }
  }
}

InputScriptRecorder::InputScriptRecorder(Engine& engine)
    : engine_(engine), axes_{kAxisSteer, kAxisThrottle, kAxisBrake}, last_(3, 0.f) {
  engine_.ui().SetClickObserver([this](const Button& b) { clicks_.push_back(b.sceneObject().name()); });
  engine_.input().SetKeyObserver([this](Key k, bool down) { keys_.emplace_back(k, down); });
}

InputScriptRecorder::~InputScriptRecorder() {
  engine_.ui().SetClickObserver(nullptr);
  engine_.input().SetKeyObserver(nullptr);
}

void InputScriptRecorder::AfterFrame() {
  const double t = engine_.time();
  // Keys went down or up before the frame ran (the front end reports them first), in
  // the order they came; a tap within one frame is a down and an up at the same time.
  for (auto [k, down] : keys_) {
    InputEvent e;
    e.time = t;
    e.kind = InputEvent::Kind::Key;
    e.name = KeyName(k);
    e.value = down ? 1.f : 0.f;
    script_.events.push_back(std::move(e));
  }
  keys_.clear();
  if (engine_.input().windowFocused() != focused_) {
    focused_ = engine_.input().windowFocused();
    InputEvent e;
    e.time = t;
    e.kind = InputEvent::Kind::Window;
    e.name = "window";
    e.value = focused_ ? 1.f : 0.f;
    script_.events.push_back(std::move(e));
  }
  // A click seen during a frame is played back before the frame with that game time,
  // which is when the front end delivered it.
  for (auto& name : clicks_) {
    InputEvent e;
    e.time = t;
    e.kind = InputEvent::Kind::Press;
    e.name = name;
    script_.events.push_back(std::move(e));
  }
  clicks_.clear();
  // The keys' part of an axis comes back with the keys themselves (the steering keys'
  // ramp included), so only the rest of it is written.
  for (std::size_t i = 0; i < axes_.size(); ++i) {
    float v = engine_.input().GetAxisWithoutKeys(axes_[i]);
    if (v == last_[i]) continue;
    last_[i] = v;
    InputEvent e;
    e.time = t;
    e.kind = InputEvent::Kind::Axis;
    e.name = axes_[i];
    e.value = v;
    script_.events.push_back(std::move(e));
  }
}

void InputScriptRecorder::Forget(double time) {
  auto& ev = script_.events;
  std::size_t cut = 0;
  while (cut < ev.size() && ev[cut].time < time) ++cut;
  if (cut == 0) return;
  std::vector<std::pair<std::string, float>> axes;  // in the order first seen
  std::vector<std::string> keys;
  bool focused = true;
  for (std::size_t i = 0; i < cut; ++i) {
    const InputEvent& e = ev[i];
    if (e.kind == InputEvent::Kind::Axis) {
      auto it = std::find_if(axes.begin(), axes.end(), [&](const auto& a) { return a.first == e.name; });
      if (it == axes.end()) axes.emplace_back(e.name, e.value);
      else it->second = e.value;
    } else if (e.kind == InputEvent::Kind::Key) {
      std::erase(keys, e.name);
      if (e.value != 0) keys.push_back(e.name);
    } else if (e.kind == InputEvent::Kind::Window) {
      focused = e.value != 0;
    }
  }
  std::vector<InputEvent> kept;
  // A millisecond before: earlier than any frame at or after `time`.
  const double at = time - 1e-3;
  auto add = [&](InputEvent::Kind kind, const std::string& name, float value) {
    InputEvent e;
    e.time = at;
    e.kind = kind;
    e.name = name;
    e.value = value;
    kept.push_back(std::move(e));
  };
  for (const auto& [name, value] : axes)
    if (value != 0) add(InputEvent::Kind::Axis, name, value);
  for (const std::string& k : keys) add(InputEvent::Kind::Key, k, 1);
  if (!focused) add(InputEvent::Kind::Window, "window", 0);
  kept.insert(kept.end(), std::make_move_iterator(ev.begin() + static_cast<std::ptrdiff_t>(cut)),
              std::make_move_iterator(ev.end()));
  ev = std::move(kept);
}

bool InputScriptRecorder::Save(const std::string& path, std::string& why) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    why = path + ": cannot be written";
    return false;
  }
  out << FormatInputScript(script_);
  out.close();
  if (!out) {
    why = path + ": write failed";
    return false;
  }
  return true;
}

}  // namespace cp
