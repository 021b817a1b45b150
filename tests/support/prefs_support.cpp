/*
 * Binds the static Myprefs to a private in-memory store for an object's lifetime, clearing
 * leftover static state both before and after.
 */
#include "prefs_support.h"

#include "sim/run_settings.h"
#include "boot/KayitUyarisi.h"
#include "persistence/Myprefs.h"

namespace cp::test {

const OyunAyarlari& GameSettings() {
  static const OyunAyarlari settings = RunSettings::Load(CP_SOURCE_ASSETS "/settings.json").game;
  return settings;
}

MemoryPrefs::MemoryPrefs() : store_(PrefStore::CreateInMemory()) {
  Myprefs::Coz();
  KayitUyarisi::Sifirla();
  Myprefs::Bagla(store_.get(), GameSettings().prefsPassword, GameSettings().prefsSalt);
}

MemoryPrefs::~MemoryPrefs() {
  // Detach here, while store_ still exists; members are destroyed after this body.
  Myprefs::Coz();
  KayitUyarisi::Sifirla();
}

}  // namespace cp::test
