#pragma once
// What the SDL window front end asks of the machine it runs on: the desktop (an OpenGL
// 3.3 core context, frames paced by the loop) or a browser page (WebGL 2, frames paced
// by the page's animation frame). One implementation is built in: sdl_host_desktop.cpp
// here, web/sdl_host_web.cpp in the browser build.
#include <string>

#include "frontend/gl/gl_shader.h"
#include "platform/ui.h"

namespace cp::sdl {

struct GlContextKind {
  int major = 3, minor = 3;
  bool es = false;           // an OpenGL ES context (WebGL 2 is ES 3.0)
  // Alpha bits of the window's own frame buffer. WebGL 2 copies a multisampled frame
  // into it only when the formats match: the scene's RGBA8 needs an alpha channel there.
  int alphaBits = 0;
  gl::ShaderDialect dialect = gl::ShaderDialect::Glsl330Core;
  const char* name = "OpenGL 3.3 core";
};

// The context the renderer asks for, and in which shader dialect it writes.
GlContextKind ContextKind();
// A GL entry point of the current context by name ("glClear"), nullptr when it has none.
void* GlEntryPoint(const char* name);
// True where the host shows each frame at its refresh by itself (a page's animation
// frame): the front end neither sleeps nor waits for the driver before the swap.
bool HostPacesFrames();
// The screen's safe-area insets in drawable pixels (a phone's notch and rounded
// corners); none on a desktop window.
UiSystem::Insets SafeInsets();
// Whether a video driver can run without a display (the desktop's X11 or Wayland).
bool HasDisplay();

}  // namespace cp::sdl
