#pragma once
// Holds what libraries write straight to the process's standard error while it lives
// (ALSA, for one, prints its failed probes there when SDL looks for a sound device).
// Text() gives it back for the log file, so that the terminal shows only the game's own
// message about the same failure.
#include <string>

namespace cp::sdl {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();  // puts standard error back, if Release was not called
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was written meanwhile (empty when
  // nothing was, or when standard error could not be redirected).
  std::string Release();

 private:
  int saved_ = -1;  // the original standard error
  int file_ = -1;   // the unnamed file that takes it meanwhile
};

}  // namespace cp::sdl
