#pragma once
// The window's size and full-screen state from one run to the next, kept in the
// player's data folder as one line "<width> <height> <0|1>" in "window.txt".
#include <optional>
#include <string>

namespace cp {

struct WindowState {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
};

// nullopt when nothing usable is kept (no file, or one the game did not write).
std::optional<WindowState> LoadWindowState(const std::string& dataDir);
// False when the file cannot be written.
bool SaveWindowState(const std::string& dataDir, const WindowState& state);

}  // namespace cp
