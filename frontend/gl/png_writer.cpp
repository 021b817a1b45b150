#include "frontend/gl/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FALLBACK
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace cp::gl {

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h, std::string& error,
              bool keepAlpha) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
    error = "no frame to write";
    return false;
  }
  std::vector<unsigned char> opaque = rgba;
  if (!keepAlpha)
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  errno = 0;
  if (!stbi_write_png(path.c_str(), w, h, 4, opaque.data(), w * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

}  // namespace cp::gl
