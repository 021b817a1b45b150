// The in-memory preference store: a sorted map, gone with the process.
#include <map>

#include "platform/prefs.h"

namespace cp {
namespace {

// Reads and writes go straight to one map, so every write returns true and Save has nothing to
// flush. Keys stay unique and sorted, which is the order All copies them out in.
class MemoryPrefStore final : public PrefStore {
 public:
  bool SetString(const std::string& key, const std::string& value) override {
    map_[key] = value;
    return true;
  }
  std::optional<std::string> Find(const std::string& key) override {
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }
  bool HasKey(const std::string& key) override { return map_.count(key) != 0; }
  bool DeleteKey(const std::string& key) override {
    // Erasing an absent key does nothing and still returns true: the result does not tell whether
    // the key existed.
    map_.erase(key);
    return true;
  }
  bool DeleteAll() override {
    map_.clear();
    return true;
  }
  bool Save() override { return true; }
  std::vector<std::pair<std::string, std::string>> All() override { return {map_.begin(), map_.end()}; }

 private:
  std::map<std::string, std::string> map_;
};

}  // namespace

std::unique_ptr<PrefStore> PrefStore::CreateInMemory() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace cp
