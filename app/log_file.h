#pragma once
// The run's log file in the player's data folder: cakarpark.log holds this run, the
// runs before it move along to cakarpark.log.1, .2, ... and the oldest beyond the kept
// number is dropped. Every line of the developer log goes in, with its level.
#include <fstream>
#include <string>

#include "platform/application.h"

namespace cp {

class LogFile {
 public:
  static constexpr int kRunsKept = 5;  // this run and the four before it

  // Moves the older logs along and opens a fresh cakarpark.log in `dataDir`. False
  // with `error` set when the file cannot be made (the game runs on without one).
  bool Open(const std::string& dataDir, std::string& error, int runsKept = kRunsKept);
  void Write(LogLevel level, const std::string& text);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::ofstream out_;
};

}  // namespace cp
