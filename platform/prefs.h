#pragma once
// The device's persistent key-value store: string values under string keys.
// Every write is durable before the call returns (a crash or kill loses nothing
// already written). The game reaches it only through Myprefs.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cp {

// Raised when the store cannot be used at all (for instance: locked by another
// running copy of the game). The message names the file and the cause.
class PrefStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  // The stored value, or `fallback` when the key is absent.
  virtual std::string GetString(const std::string& key, const std::string& fallback = {}) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes are already durable; Save is a checkpoint hint.
  virtual void Save() = 0;
  // Every stored (key, value) pair, in key order.
  virtual std::vector<std::pair<std::string, std::string>> All() = 0;

  // SQLite store in `dataDir`/prefs.db (WAL). A damaged database is moved aside
  // as prefs.db.corrupt-<timestamp> and a fresh one is used; `notes` receives a
  // line describing what happened. Throws PrefStoreError when locked.
  static std::unique_ptr<PrefStore> OpenSqlite(const std::string& dataDir,
                                               std::vector<std::string>* notes = nullptr);
  // A store that lives in memory only (tests, tools).
  static std::unique_ptr<PrefStore> CreateInMemory();
};

}  // namespace cp
