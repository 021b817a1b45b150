#include "app/level_drive.h"

#include <cmath>
#include <map>
#include <set>

#include "levels/IlkIpucu.h"
#include "levels/Sistem_ParkEt.h"
#include "persistence/SurusYardimlari.h"
#include "platform/scene.h"

namespace cp {

namespace {

// A recorded time is the end of the frame it was seen in, written to eight decimals.
constexpr double kSlack = 1e-6;
// The replay's scene has run its start hooks well before this.
constexpr double kEarliestTap = 0.1;
constexpr double kShiftStep = 0.1;

}  // namespace

std::string LevelDriveScript(const InputScript& run, const LevelWin& win, double frameSeconds,
                             const DriveSettings& settings) {
  // The level started during a frame (a routine) or just before one (a tap); either way
  // the replay's tap goes in before the frame after the start.
  const double tap = win.startedAt + frameSeconds;
  const std::string box = "B_G" + std::to_string(win.mission) + "_B" + std::to_string(win.level);
  std::map<std::string, float> axes;  // last value before the start
  std::set<std::string> keysDown;
  bool focused = true;
  std::vector<InputEvent> after;
  for (const InputEvent& e : run.events) {
    if (e.time >= tap - kSlack) {
      // The tap on the level's own box is the one written first.
      if (!(e.kind == InputEvent::Kind::Press && std::abs(e.time - tap) < kSlack && e.name == box))
        after.push_back(e);
      continue;
    }
    switch (e.kind) {
      case InputEvent::Kind::Axis: axes[e.name] = e.value; break;
      case InputEvent::Kind::Key:
        if (e.value != 0) keysDown.insert(e.name);
        else keysDown.erase(e.name);
        break;
      case InputEvent::Kind::Window: focused = e.value != 0; break;
      case InputEvent::Kind::Press: break;
    }
  }
  const double shift = tap > kEarliestTap + kShiftStep ? std::floor((tap - kEarliestTap) / kShiftStep + 1e-9) * kShiftStep : 0;

  InputScript out;
  out.settings = settings;
  auto add = [&](InputEvent::Kind kind, const std::string& name, float value, double time) {
    InputEvent e;
    e.kind = kind;
    e.name = name;
    e.value = value;
    e.time = time - shift;
    out.events.push_back(std::move(e));
  };
  add(InputEvent::Kind::Press, box, 0, tap);
  for (const auto& [name, value] : axes)
    if (value != 0) add(InputEvent::Kind::Axis, name, value, tap);
  for (const std::string& k : keysDown) add(InputEvent::Kind::Key, k, 1, tap);
  if (!focused) add(InputEvent::Kind::Window, "window", 0, tap);
  for (const InputEvent& e : after) add(e.kind, e.name, e.value, e.time);
  return "# mission " + std::to_string(win.mission) + ", level " + std::to_string(win.level) + ": the game's drive\n" +
         FormatInputScript(out);
}

DriveSettings PlayerDriveSettings(Engine& engine, const LevelWin& win) {
  DriveSettings d;
  if (const float speed = yardim::DireksiyonHizi(); speed != 1.f) {
    d.hasSteeringSpeed = true;
    d.steeringSpeed = speed;
  }
  const Input& in = engine.input();
  for (const InputAction& a : in.bindings().actions) {
    if (!a.rebindable) continue;
    const InputAction* given = in.defaultBindings().Find(a.name);
    for (bool pad : {false, true}) {
      const std::vector<Key>& now = pad ? a.padButtons : a.keys;
      if (given && now == (pad ? given->padButtons : given->keys)) continue;
      DriveSettings::Binding b;
      b.action = a.name;
      b.pad = pad;
      b.keys = now;
      d.bindings.push_back(std::move(b));
    }
  }
  if (win.mission == 1 && win.level == 1) {
    const Camera* cam = engine.MainCamera();
    const Sistem_ParkEt* k = cam ? cam->sceneObject().GetComponent<Sistem_ParkEt>() : nullptr;
    const IlkIpucu* ipucu = k ? k->ipucu : nullptr;
    // Up in this attempt: the replay's fresh record shows it at the same moment.
    const bool upInThisAttempt = ipucu && ipucu->acildigiAn() >= win.startedAt - kSlack;
    d.hintSeen = !upInThisAttempt;
  }
  return d;
}

}  // namespace cp
