// The least a windowed GL program does before its first picture shows: SDL's video,
// a 1280 x 720 window with a GL 3.3 core context, one clear and one swap. Prints
//   first swap N ms after the process started
// by the measure the game's --stats uses for its first frame (the process's start time
// from /proc/self/stat), so tools/startup-in-window.sh can set one against the other.
//   yalin_ilk_kare [WxH]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

double MillisecondsSinceProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && rest >> field; ++i) {
  }
  const double ticks = std::atof(field.c_str()) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec up{};
  clock_gettime(CLOCK_BOOTTIME, &up);
  return (static_cast<double>(up.tv_sec) + static_cast<double>(up.tv_nsec) * 1e-9 - ticks) * 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  int w = 1280, h = 720;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
    std::fprintf(stderr, "yalin_ilk_kare: expected WxH, got '%s'\n", argv[1]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "yalin_ilk_kare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* win = SDL_CreateWindow("yalin", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!ctx) {
    std::fprintf(stderr, "yalin_ilk_kare: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  using ClearColorFn = void (*)(float, float, float, float);
  using ClearFn = void (*)(unsigned);
  auto clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
  if (!clearColor || !clear) {
    std::fprintf(stderr, "yalin_ilk_kare: no glClear\n");
    return 1;
  }
  SDL_PumpEvents();
  clearColor(0.1f, 0.1f, 0.12f, 1.f);
  clear(0x00004000);  // the colour buffer
  SDL_GL_SwapWindow(win);
  std::printf("first swap %.0f ms after the process started\n", MillisecondsSinceProcessStart());
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
