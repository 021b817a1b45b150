/*
 * Keeps the window state as one text line of three numbers. Loading accepts the line whole or not
 * at all, so a caller never gets a half-read state.
 */
#include "app/window_memory.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace cp {

namespace {
constexpr int kSmallest = 64, kLargest = 16384;  // as --size accepts, up to a sane screen
std::filesystem::path FileIn(const std::string& dataDir) { return std::filesystem::path(dataDir) / "window.txt"; }
}  // namespace

std::optional<WindowState> LoadWindowState(const std::string& dataDir) {
  std::ifstream in(FileIn(dataDir));
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  std::istringstream fields(line);
  WindowState s;
  int full = 0;
  std::string rest;
  // The read into rest has to fail: "1280 720 1 x" is refused for its fourth field.
  if (!(fields >> s.width >> s.height >> full) || (fields >> rest)) return std::nullopt;
  if (s.width < kSmallest || s.height < kSmallest || s.width > kLargest || s.height > kLargest) return std::nullopt;
  if (full != 0 && full != 1) return std::nullopt;
  s.fullScreen = full == 1;
  return s;
}

bool SaveWindowState(const std::string& dataDir, const WindowState& s) {
  std::error_code ec;
  // An error here is not reported by itself; if the folder is unusable, opening the file fails and
  // the result is false.
  std::filesystem::create_directories(dataDir, ec);
  std::ofstream out(FileIn(dataDir), std::ios::trunc);
  out << s.width << ' ' << s.height << ' ' << (s.fullScreen ? 1 : 0) << '\n';
  // Flushed before the test, since a buffered write can fail only at this point.
  return static_cast<bool>(out.flush());
}

}  // namespace cp
