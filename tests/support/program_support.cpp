/*
 * Runs the game's binary through the shell with both streams sent to one file, then returns its
 * exit status and that text.
 */
#include "support/program_support.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cptest {

std::string Oku(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Calisma Calistir(const std::string& args, const std::filesystem::path& dir, const std::string& ortam) {
  const std::filesystem::path out = dir / "out.txt";
  const std::string cmd =
      (ortam.empty() ? "" : ortam + " ") + std::string(CP_BINARY) + " " + args + " >" + out.string() + " 2>&1";
  const int st = std::system(cmd.c_str());
  // std::system has waited for the command, so the output is complete.
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, Oku(out)};
}

}  // namespace cptest
