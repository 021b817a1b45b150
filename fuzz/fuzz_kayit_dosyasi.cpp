// The store's file: whatever bytes prefs.db holds, the store opens (reading or
// repairing it) within the fuzzer's time limit, takes a write, and opens cleanly the
// next time. A file it refuses, a write it does not take or a repair it must make
// twice is a finding.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_destek.h"
#include "platform/prefs.h"

namespace {

std::filesystem::path& Klasor() {
  static std::filesystem::path k;
  return k;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Klasor() = std::filesystem::temp_directory_path() / ("cp-fuzz-kayit-" + std::to_string(::getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& k = Klasor();
  std::error_code ec;
  std::filesystem::remove_all(k, ec);
  std::filesystem::create_directories(k, ec);
  {
    std::ofstream out(k / "prefs.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    auto store = cp::PrefStore::OpenSqlite(k.string());
    const std::size_t okunan = store->All().size();
    if (!store->SetString("yoklama", "1") || store->Status().pending != 0)
      fuzz::Bozuk("the store does not take a write: " + store->Status().lastError);
    store.reset();
    std::vector<std::string> notlar;
    store = cp::PrefStore::OpenSqlite(k.string(), &notlar);
    if (!notlar.empty()) fuzz::Bozuk("the second open had to mend again: " + notlar.front());
    if (store->GetString("yoklama") != "1") fuzz::Bozuk("the write is not there at the next open");
    if (store->All().size() < okunan) fuzz::Bozuk("rows read at the first open are gone at the next");
  } catch (const cp::PrefStoreError& e) {
    fuzz::Bozuk(std::string("the store refused the file: ") + e.what());
  }
  std::filesystem::remove_all(k, ec);
  return 0;
}
