/*
 * Moves earlier logs to higher numbers, then writes the run's lines to a fresh file; after a
 * failed Open, Write drops its text.
 */
#include "app/log_file.h"

#include <filesystem>

namespace cp {

bool LogFile::Open(const std::string& dataDir, std::string& error, int runsKept) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(dataDir) / "cakarpark.log";
  auto numbered = [&](int n) { return n == 0 ? base : fs::path(base.string() + "." + std::to_string(n)); };
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  fs::remove(numbered(runsKept - 1), ec);
  // Works from the oldest down, so no rename lands on a log not yet moved: with 5 kept, .3 becomes
  // .4, then .2 becomes .3, and last the unnumbered file becomes .1.
  for (int n = runsKept - 2; n >= 0; --n)
    if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
  path_ = base.string();
  out_.open(base, std::ios::trunc);
  if (!out_) {
    error = "cannot write the log file " + path_;
    return false;
  }
  return true;
}

void LogFile::Write(LogLevel level, const std::string& text) {
  if (!out_) return;
  out_ << (level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "") << text << '\n';
  // Flushed line by line: the file matters most when the run ends badly.
  out_.flush();
}

}  // namespace cp
