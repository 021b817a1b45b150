// The SDL window front end in a browser page: a WebGL 2 context (OpenGL ES 3.0), and
// frames shown by the page's animation frame.
#include <SDL.h>
#include <emscripten.h>

#include <cstring>

#include "frontend/gl/gl_api.h"
#include "frontend/sdl/sdl_host.h"

namespace cp::sdl {

namespace {

// Two desktop entry points the renderer calls have ES forms with other signatures.
PFNGLDRAWBUFFERSPROC drawBuffers = nullptr;
PFNGLCLEARDEPTHFPROC clearDepthf = nullptr;
void APIENTRY DrawOneBuffer(GLenum buffer) { drawBuffers(1, &buffer); }
void APIENTRY ClearDepthAsFloat(GLdouble depth) { clearDepthf(static_cast<GLfloat>(depth)); }

}  // namespace

GlContextKind ContextKind() {
  GlContextKind k;
  k.major = 3;
  k.minor = 0;
  k.es = true;
  k.alphaBits = 8;
  k.dialect = gl::ShaderDialect::GlslEs300;
  k.name = "WebGL 2";
  return k;
}

void* GlEntryPoint(const char* name) {
  if (std::strcmp(name, "glDrawBuffer") == 0) {
    drawBuffers = reinterpret_cast<PFNGLDRAWBUFFERSPROC>(SDL_GL_GetProcAddress("glDrawBuffers"));
    return drawBuffers ? reinterpret_cast<void*>(&DrawOneBuffer) : nullptr;
  }
  if (std::strcmp(name, "glClearDepth") == 0) {
    clearDepthf = reinterpret_cast<PFNGLCLEARDEPTHFPROC>(SDL_GL_GetProcAddress("glClearDepthf"));
    return clearDepthf ? reinterpret_cast<void*>(&ClearDepthAsFloat) : nullptr;
  }
  return SDL_GL_GetProcAddress(name);
}

bool HostPacesFrames() { return true; }

UiSystem::Insets SafeInsets() {
  // The page keeps env(safe-area-inset-*) in canvas pixels (shell.html).
  UiSystem::Insets in;
  in.left = static_cast<float>(EM_ASM_DOUBLE({ return Module.cakarpark.inset(0); }));
  in.bottom = static_cast<float>(EM_ASM_DOUBLE({ return Module.cakarpark.inset(1); }));
  in.right = static_cast<float>(EM_ASM_DOUBLE({ return Module.cakarpark.inset(2); }));
  in.top = static_cast<float>(EM_ASM_DOUBLE({ return Module.cakarpark.inset(3); }));
  return in;
}

bool HasDisplay() { return true; }

}  // namespace cp::sdl
