// Writes the game's icon at the sizes the desktop's icon theme uses:
//   simge OUT_DIR NAME SIZE...   ->   OUT_DIR/<S>x<S>/apps/NAME.png for each size S
// The build runs it for the package's icons (hicolor theme layout).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/simge.h"
#include "frontend/gl/png_writer.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: simge OUT_DIR NAME SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string name = argv[2];
  for (int i = 3; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || size < 8 || size > 1024) {
      std::fprintf(stderr, "simge: a size is a whole number of pixels from 8 to 1024, not \"%s\"\n", argv[i]);
      return 2;
    }
    const std::string s = std::to_string(size);
    const std::filesystem::path dir = out / (s + "x" + s) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string error;
    const int n = static_cast<int>(size);
    if (ec || !cp::gl::WritePng((dir / (name + ".png")).string(), cp::OyunSimgesi(n), n, n, error, true)) {
      std::fprintf(stderr, "simge: %s\n", ec ? (dir.string() + ": " + ec.message()).c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
