// The sanitizer build's leak check at exit: it must survive the memory layouts that GL
// drivers produce, and it must still report real leaks.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheck = true;
#else
constexpr bool kLeakCheck = false;
#endif

constexpr std::uintptr_t kPage = 4096;

void* volatile g_lost;  // the only pointer to the block that leaks on purpose

// Loads the probe module and makes this thread's block of it land 16 bytes into a page:
// allocates blocks of its size until the allocator's next one will be there, then touches
// the thread-local so that the loader allocates it. Returns the block's offset in its page.
std::uintptr_t PlaceThreadBlockAtPageOffset16() {
  void* module = dlopen(CP_TLS_PROBE, RTLD_NOW);
  if (!module) return ~std::uintptr_t{0};
  auto address = reinterpret_cast<char* (*)()>(dlsym(module, "probe_block_address"));
  if (!address) return ~std::uintptr_t{0};
  std::vector<void*> spray;
  spray.reserve(1 << 16);
  std::uintptr_t prev = 0;
  for (int i = 0; i < (1 << 16); ++i) {
    void* p = std::malloc(32);
    spray.push_back(p);
    auto q = reinterpret_cast<std::uintptr_t>(p);
    if (prev && (2 * q - prev) % kPage == 16) break;  // the next chunk follows the same stride
    prev = q;
  }
  char* block = address();
  block[0] = 1;
  for (void* p : spray) std::free(p);
  return reinterpret_cast<std::uintptr_t>(block) % kPage;
}

TEST(SanitizerExit, LeakCheckSurvivesAThreadBlockSixteenBytesIntoAPage) {
  if (!kLeakCheck) GTEST_SKIP() << "not a sanitizer build";
  EXPECT_EXIT(
      {
        // 3 = the layout could not be arranged; the test would prove nothing then.
        std::exit(PlaceThreadBlockAtPageOffset16() == 16 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SanitizerExit, LeakCheckStillReportsALeak) {
  if (!kLeakCheck) GTEST_SKIP() << "not a sanitizer build";
  EXPECT_EXIT(
      {
        g_lost = std::malloc(100);
        g_lost = nullptr;
        std::exit(0);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; },
      "detected memory leaks");
}

}  // namespace
