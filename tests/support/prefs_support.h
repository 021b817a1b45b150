#pragma once
// Test helpers for anything that reads or writes the preference store.
#include <memory>

#include "platform/prefs.h"
#include "common/OyunAyarlari.h"

namespace cp::test {

// assets/settings.json of the source tree, read once.
const OyunAyarlari& GameSettings();

// Attaches Myprefs to a fresh in-memory store with the game's password and salt
// for its lifetime, and detaches it (Myprefs::Coz) at the end.
class MemoryPrefs {
 public:
  MemoryPrefs();
  ~MemoryPrefs();
  MemoryPrefs(const MemoryPrefs&) = delete;
  MemoryPrefs& operator=(const MemoryPrefs&) = delete;
  // The store underneath, holding enciphered keys and values.
  PrefStore& store() { return *store_; }

 private:
  std::unique_ptr<PrefStore> store_;
};

}  // namespace cp::test
