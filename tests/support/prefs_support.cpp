#include "prefs_support.h"

#include "boot/KayitUyarisi.h"
#include "persistence/Myprefs.h"

namespace cp::test {

const Settings& GameSettings() {
  static const Settings settings = Settings::Load(CP_SOURCE_ASSETS "/settings.json");
  return settings;
}

MemoryPrefs::MemoryPrefs() : store_(PrefStore::CreateInMemory()) {
  Myprefs::Coz();
  KayitUyarisi::Sifirla();
  Myprefs::Bagla(store_.get(), GameSettings().prefsPassword, GameSettings().prefsSalt);
}

MemoryPrefs::~MemoryPrefs() {
  Myprefs::Coz();
  KayitUyarisi::Sifirla();
}

}  // namespace cp::test
