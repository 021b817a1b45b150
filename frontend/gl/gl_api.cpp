/*
 * Defines the GL function pointers and fills them by name, stopping at the first required one that
 * comes back null.
 */
#include "frontend/gl/gl_api.h"

namespace cp::gl {

#define CP_GL_DEFINE(type, name) type name = nullptr;
CP_GL_FUNCTIONS(CP_GL_DEFINE)
CP_GL_OPTIONAL_FUNCTIONS(CP_GL_DEFINE)
#undef CP_GL_DEFINE

bool Load(ProcLoader load, std::string& missing) {
// Clear is looked up as "glClear". After a failure, the pointers loaded before it stay set and the
// optional ones are not tried.
#define CP_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(load("gl" #name));              \
  if (!name) {                                                  \
    missing = "gl" #name;                                       \
    return false;                                               \
  }
  CP_GL_FUNCTIONS(CP_GL_LOAD)
#undef CP_GL_LOAD
#define CP_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(load("gl" #name));
  CP_GL_OPTIONAL_FUNCTIONS(CP_GL_LOAD_OPTIONAL)
#undef CP_GL_LOAD_OPTIONAL
  return true;
}

}  // namespace cp::gl
