#pragma once
// The run's log file in the player's state folder: cakarpark.log holds this run, the
// runs before it move along to cakarpark.log.1, .2, ... and the oldest beyond the kept
// number is dropped. Every line of the developer log goes in, with its level.
//
// The first line gives the wall time the run started at (UTC); every line after it
// starts with the seconds since then, from the monotonic clock, so that a changed system
// clock cannot reorder them:
//
//   cakarpark log, started 2027-01-03 14:41:11 UTC; times are seconds since then
//      0.000 cakarpark 1.0.0; GL renderer: ...; video driver: x11; ...
//      2.517 [warning] audio: ...
//     41.020 settings: the language is stored | said: ayarlandı
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "platform/application.h"

namespace cp {

class LogFile {
 public:
  static constexpr int kRunsKept = 5;  // this run and the four before it

  // The clocks default to the system's; tests give their own.
  LogFile();
  LogFile(std::function<double()> secondsSinceStart, std::function<std::time_t()> wallNow);

  // Moves the older logs along and opens a fresh cakarpark.log in `folder`. False
  // with `error` set when the file cannot be made (the game runs on without one).
  bool Open(const std::string& folder, std::string& error, int runsKept = kRunsKept);
  void Write(const Log::Line& line);
  void Write(LogLevel level, const std::string& text) { Write(Log::Line{level, text, {}}); }
  const std::string& path() const { return path_; }

  // One line as the file holds it, after its time stamp.
  static std::string Format(const Log::Line& line);

 private:
  std::function<double()> seconds_;
  std::function<std::time_t()> wallNow_;
  std::string path_;
  std::ofstream out_;
};

}  // namespace cp
