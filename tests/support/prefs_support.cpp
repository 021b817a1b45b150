#include "prefs_support.h"

#include "persistence/Myprefs.h"

namespace cp::test {

const Settings& GameSettings() {
  static const Settings settings = Settings::Load(CP_SOURCE_ASSETS "/settings.json");
  return settings;
}

MemoryPrefs::MemoryPrefs() : store_(PrefStore::CreateInMemory()) {
  Myprefs::Coz();
  Myprefs::Bagla(store_.get(), GameSettings().prefsPassword, GameSettings().prefsSalt);
}

MemoryPrefs::~MemoryPrefs() { Myprefs::Coz(); }

}  // namespace cp::test
