#pragma once
// What every fuzz target shares: the input as text, and how a broken rule ends the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline std::string Metin(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A rule of the parser does not hold for this input: libFuzzer keeps it as a crash.
[[noreturn]] inline void Bozuk(const std::string& kural) {
  std::fprintf(stderr, "fuzz: %s\n", kural.c_str());
  std::abort();
}

inline bool BasliyorMu(const std::string& s, const std::string& onEk) { return s.rfind(onEk, 0) == 0; }

}  // namespace fuzz
