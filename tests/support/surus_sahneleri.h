#pragma once
// The driving scenes on a fresh engine for the tests of the car's world and its aids:
// the free drive alone, and the flat test lot carrying the driving aids.
#include <functional>

#include "platform/input.h"
#include "platform/scene.h"
#include "scenes/deneme_pisti.h"
#include "scenes/surus_yardimlari.h"
#include "support/prefs_support.h"
#include "support/test_engine.h"

namespace cptest {

// Sets the three drive axes as a pad or a script would.
void Eksenler(cp::Engine& e, float direksiyon, float gaz, float fren = 0.f);

// The free drive "SerbestSurus" on its own, its first frame run (no store attached:
// every setting reads as its default).
struct SerbestSurusSahnesi {
  TestEngine te;
  explicit SerbestSurusSahnesi(double kare = 1.0 / 60);
  cp::SceneObject& araba() { return *te->FindWithTag("oyuncu"); }
  template <class T>
  T& Bilesen() {
    return *te->FindComponents<T>().front();
  }
  void Eksen(float d, float g, float f = 0.f) { Eksenler(te.engine(), d, g, f); }
};

// The test lot with the aids of the driving scenes on its car, on a fresh store;
// `ayarla` stores settings before the scene is built. Its first frame is run.
struct YardimliPist {
  cp::test::MemoryPrefs prefs;
  TestEngine te{1.0 / 60};
  sahneler::DenemePisti p;
  surus_yardimlari::Yardimlar yardim;
  explicit YardimliPist(const std::function<void()>& ayarla = {});
  void Eksen(float d, float g, float f = 0.f) { Eksenler(te.engine(), d, g, f); }
};

}  // namespace cptest
