#pragma once
// Helpers for tests that run the game's own program from outside, as a player or an
// operator would: its output read back from a file.
#include <filesystem>
#include <string>

namespace cptest {

// The whole text of a file; empty when it cannot be read.
std::string Oku(const std::filesystem::path& p);

struct Calisma {
  int durum = -1;  // the exit status; -1 when the program did not exit by itself
  std::string cikti;
};

// The game's program with `args`, both its streams kept in `dir`/out.txt; `ortam`
// ("NAME=value ...") goes before it on the command line.
Calisma Calistir(const std::string& args, const std::filesystem::path& dir, const std::string& ortam = "");

}  // namespace cptest
