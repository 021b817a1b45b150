#pragma once
// PNG files of RGBA8 frames (top row first), for screenshots.
#include <string>
#include <vector>

namespace cp::gl {

// Writes the frame as an opaque PNG (or with its alpha kept, for pictures such as icons).
// False with `error` when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error, bool keepAlpha = false);

}  // namespace cp::gl
