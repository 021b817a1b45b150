#pragma once
// PNG files of RGBA8 frames (top row first), for screenshots.
#include <string>
#include <vector>

namespace cp::gl {

// Writes the frame as an opaque PNG. False with `error` when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string& error);

}  // namespace cp::gl
