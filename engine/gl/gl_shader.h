#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <string>
#include <unordered_map>

#include "engine/gl/gl_api.h"

namespace cp::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with the driver's log in `error`.
  bool Build(const char* name, const char* vertexSrc, const char* fragmentSrc, std::string& error);
  void Use() const { gl::UseProgram(id_); }
  GLint Loc(const char* uniform);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
};

// The shader sources (GLSL 3.30 core, kept within what GLSL ES 3.00 accepts).
namespace shaders {
extern const char* const kSceneVs;
extern const char* const kSceneFs;
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kFlatVs;
extern const char* const kFlatFs;
}  // namespace shaders

}  // namespace cp::gl
