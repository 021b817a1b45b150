/*
 * Answers the host questions for a desktop, mostly with fixed or default values.
 */
#include <SDL.h>

#include <cstdlib>

#include "frontend/sdl/sdl_host.h"

namespace cp::sdl {

GlContextKind ContextKind() { return {}; }

void* GlEntryPoint(const char* name) { return SDL_GL_GetProcAddress(name); }

bool HostPacesFrames() { return false; }

UiSystem::Insets SafeInsets() { return {}; }

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

}  // namespace cp::sdl
