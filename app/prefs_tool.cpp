/*
 * Runs one get, set or list on the preference store and returns an exit status. The words are
 * checked before the store is opened, so bad usage touches no data. Get and set go through
 * Myprefs, which is bound to the store for the length of the command; list reads the raw entries
 * and deciphers them one by one. Values go to `out`, notes and errors to `err`, so the output can
 * be piped.
 */
#include "app/prefs_tool.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "persistence/Myprefs.h"
#include "platform/prefs.h"

namespace {

constexpr char kUsage[] =
    "usage: prefs get KEY | prefs set KEY VALUE | prefs list\n";

// Detaches Myprefs from the store when the command is done, whatever happens.
struct Attached {
  Attached(cp::PrefStore* store, const OyunAyarlari& s) { Myprefs::Bagla(store, s.prefsPassword, s.prefsSalt); }
  ~Attached() { Myprefs::Coz(); }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
};

}  // namespace

int RunPrefsTool(const std::vector<std::string>& argsIn, const std::string& dataDir, const OyunAyarlari& settings,
                 const std::vector<std::string>& bolumAnahtarlari, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args = argsIn;
  if (!args.empty() && args.front() == "prefs") args.erase(args.begin());
  const bool ok = (args.size() == 2 && args[0] == "get") || (args.size() == 3 && args[0] == "set") ||
                  (args.size() == 1 && args[0] == "list");
  if (!ok) {
    err << kUsage;
    return 2;
  }

  std::unique_ptr<cp::PrefStore> store;
  std::vector<std::string> notes;
  try {
    store = cp::PrefStore::OpenSqlite(dataDir, &notes);
  } catch (const cp::PrefStoreError& e) {
    err << "prefs: " << e.what() << "\n";
    return 1;
  }
  for (const std::string& note : notes) err << "prefs: " << note << "\n";

  try {
    // Declared after `store` and inside the try, so Myprefs is detached before the store closes,
    // on early returns and exceptions too.
    Attached attached(store.get(), settings);
    if (args[0] == "get") {
      if (!Myprefs::HasKey(args[1])) {
        err << "prefs: no value stored under \"" << args[1] << "\"\n";
        return 1;
      }
      out << Myprefs::GetString(args[1]) << "\n";
    } else if (args[0] == "set") {
      Myprefs::SetString(args[1], args[2]);
      Myprefs::Save();
      // Entries still pending after Save count as a failed write, so the command does not report
      // success for a value that was not stored.
      if (Myprefs::Durum().pending > 0) {
        err << "prefs: " << Myprefs::Durum().lastError << "; the value could not be stored\n";
        return 1;
      }
    } else {
      std::vector<std::pair<std::string, std::string>> rows;
      for (const auto& [key, value] : store->All())
        rows.emplace_back(Myprefs::Decrypt(key, settings.prefsPassword), Myprefs::Decrypt(value, settings.prefsPassword));
      // Level 10 after level 9, not after level 1: the levels' keys in their own order.
      std::map<std::string, std::size_t> sira;
      for (std::size_t i = 0; i < bolumAnahtarlari.size(); ++i) sira.emplace(bolumAnahtarlari[i], i);
      // Gives a level key its index and any other key the map's size: with two distinct level keys
      // they get 0 and 1 and the rest 2, so the rest follow, sorted by key.
      auto yeri = [&](const std::string& k) {
        auto it = sira.find(k);
        return it == sira.end() ? sira.size() : it->second;
      };
      std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const std::size_t ya = yeri(a.first), yb = yeri(b.first);
        return ya != yb ? ya < yb : a < b;
      });
      for (const auto& [key, value] : rows) out << key << "=" << value << "\n";
    }
  } catch (const cp::PrefStoreError& e) {
    err << "prefs: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
