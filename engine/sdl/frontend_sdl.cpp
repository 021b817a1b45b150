// SDL2 window front end (the OpenGL renderer and the mixer come with it).
#include <SDL.h>

#include "engine/frontend.h"

namespace cp {

std::unique_ptr<FrontEnd> CreateWindowFrontEnd(const FrontEndOptions&, std::string& error) {
  error = "the window front end is not built yet";
  return nullptr;
}

}  // namespace cp
