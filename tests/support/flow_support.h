#pragma once
// Helpers for tests of the game's flow between scenes: a fresh store, fresh static
// state, fake platforms, every scene registered, and frames run until something holds.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "boot/Dil.h"
#include "menus/Gorevkutusu.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/fake_services.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace cptest {

// Static state of the game reset before and after each case.
struct ScopedGameStatics {
  ScopedGameStatics() { Reset(); }
  ~ScopedGameStatics() { Reset(); }
  static void Reset() {
    Dil::Sifirla();
    Gorevkutusu::Oynanangorev = 0;
  }
};

// Runs frames until `cond` holds, giving worker threads (file reads) time to finish;
// false after `maxFrames`.
inline bool StepUntil(TestEngine& t, const std::function<bool()>& cond, int maxFrames = 3000) {
  for (int i = 0; i < maxFrames; ++i) {
    if (cond()) return true;
    t.Step();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return cond();
}

// The text of the label on the active object named `name` ("" when none).
inline std::string LabelText(cp::Engine& e, const std::string& name) {
  cp::SceneObject* o = e.Find(name);
  if (!o) return "";
  auto* l = o->GetComponent<cp::LabelBase>();
  return l ? l->text : "";
}

}  // namespace cptest
