#pragma once
// The device's persistent key-value store: string values under string keys.
// Every write is durable before the call returns (a crash or kill loses nothing
// already written). The game reaches it only through Myprefs.
// A store that cannot carry out a read or write (disk full, I/O error) throws
// PrefStoreError: losing the player's progress quietly would be worse.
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
  // The stored value, or nullopt when the key is absent (an empty value is present).
  virtual std::optional<std::string> Find(const std::string& key) = 0;
  // The stored value, or `fallback` when the key is absent.
  std::string GetString(const std::string& key, const std::string& fallback = {}) {
    std::optional<std::string> v = Find(key);
    return v ? *std::move(v) : fallback;
  }
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Writes are already durable; Save is a checkpoint hint.
  virtual void Save() = 0;
  // Every stored (key, value) pair, in key order.
  virtual std::vector<std::pair<std::string, std::string>> All() = 0;

  // SQLite store in `dataDir`/prefs.db (WAL, synchronous=FULL); creates `dataDir`
  // when missing. A damaged database (not a database, or failing quick_check) is
  // moved aside as prefs.db.corrupt-<UTC YYYYMMDD-HHMMSS> together with its -wal
  // and -shm files and a fresh one is used; `notes` receives a line naming both
  // paths. The store holds an exclusive lock on `dataDir`/prefs.lock for its
  // lifetime; a second open while it is held (another running copy of the game)
  // throws PrefStoreError, as does any other failure to open.
  static std::unique_ptr<PrefStore> OpenSqlite(const std::string& dataDir,
                                               std::vector<std::string>* notes = nullptr);
  // A store that lives in memory only (tests, tools).
  static std::unique_ptr<PrefStore> CreateInMemory();
};

}  // namespace cp
