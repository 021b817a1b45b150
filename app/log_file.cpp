/*
 * Writes one run's log as time-stamped lines and keeps a few earlier logs beside it; Open has to
 * succeed before Write leaves anything in the file.
 */
#include "app/log_file.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace cp {

LogFile::LogFile() {
  const auto start = std::chrono::steady_clock::now();
  seconds_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  wallNow_ = [] { return std::time(nullptr); };
}

LogFile::LogFile(std::function<double()> secondsSinceStart, std::function<std::time_t()> wallNow)
    : seconds_(std::move(secondsSinceStart)), wallNow_(std::move(wallNow)) {}

bool LogFile::Open(const std::string& folder, std::string& error, int runsKept) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(folder) / "cakarpark.log";
  auto numbered = [&](int n) { return n == 0 ? base : fs::path(base.string() + "." + std::to_string(n)); };
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Oldest first, so that each rename finds its target name free: with five kept, .4 is deleted,
  // .3 becomes .4, and so on until the unnumbered log becomes .1. Errors in these steps are passed
  // over; the open below decides the result.
  fs::remove(numbered(runsKept - 1), ec);
  for (int n = runsKept - 2; n >= 0; --n)
    if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
  path_ = base.string();
  out_.open(base, std::ios::trunc);
  if (!out_) {
    error = "cannot write the log file " + path_;
    return false;
  }
  const std::time_t now = wallNow_();
  std::tm utc{};
  char when[32] = "?";
  // gmtime_r gives null when the year does not fit, and the header then shows "?".
  if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &utc);
  out_ << "cakarpark log, started " << when << " UTC; times are seconds since then\n";
  out_.flush();
  return true;
}

std::string LogFile::Format(const Log::Line& line) {
  std::string s = line.level == LogLevel::Error ? "[error] " : line.level == LogLevel::Warning ? "[warning] " : "";
  return s + Log::Shown(line);
}

void LogFile::Write(const Log::Line& line) {
  // A failed Open or an earlier failed write leaves the stream in error, and lines are dropped
  // from then on.
  if (!out_) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%9.3f ", seconds_());
  out_ << stamp << Format(line) << '\n';
  // Flushed line by line: the file matters most when the run ends badly.
  out_.flush();
}

}  // namespace cp
