#include "frontend/gl/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FALLBACK
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cp::gl {
namespace {

// The encoder's output goes to the file as it comes; the first failed write is kept.
struct Out {
  std::FILE* f = nullptr;
  int err = 0;
};

void Put(void* context, void* data, int size) {
  auto* o = static_cast<Out*>(context);
  if (o->err != 0 || size <= 0) return;
  if (std::fwrite(data, 1, static_cast<std::size_t>(size), o->f) != static_cast<std::size_t>(size))
    o->err = errno ? errno : EIO;
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h, std::string& error,
              bool keepAlpha) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * h * 4) {
    error = "no frame to write";
    return false;
  }
  std::vector<unsigned char> opaque = rgba;
  if (!keepAlpha)
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  Out out;
  errno = 0;
  out.f = std::fopen(path.c_str(), "wb");
  if (out.f == nullptr) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  // Every byte is checked, up to the close: a full disk must not leave a cut picture
  // that looks written.
  const bool encoded = stbi_write_png_to_func(Put, &out, w, h, 4, opaque.data(), w * 4) != 0;
  errno = 0;
  if (std::fflush(out.f) != 0 && out.err == 0) out.err = errno ? errno : EIO;
  if (out.err == 0 && ::fsync(::fileno(out.f)) != 0 && errno != EINVAL && errno != EROFS) out.err = errno;
  errno = 0;
  if (std::fclose(out.f) != 0 && out.err == 0) out.err = errno ? errno : EIO;
  if (!encoded || out.err != 0) {
    error = "cannot write " + path + ": " + (out.err ? std::strerror(out.err) : "the picture could not be encoded");
    // What was written is not a picture; a device or anything but a plain file stays.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace cp::gl
