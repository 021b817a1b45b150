#pragma once
// A linked GLSL program with its uniform locations looked up once, and the dialect
// lines that make one set of shader sources compile as desktop GLSL 3.30 core and as
// GLSL ES 3.00 (phones). The sources carry no #version line: the backend puts the
// dialect's lines and the program's defines in front of them.
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/gl/gl_api.h"

namespace cp::gl {

enum class ShaderDialect { Glsl330Core, GlslEs300 };
enum class ShaderStage { Vertex, Fragment };

// The first lines of every shader of that dialect and stage: the #version line and,
// for GLSL ES, the default precisions (including the sampler kinds that have none).
std::string DialectLines(ShaderDialect dialect, ShaderStage stage);
// The full text handed to the compiler: dialect lines, one "#define NAME VALUE" line
// per define, then the source.
std::string ShaderText(ShaderDialect dialect, ShaderStage stage, const std::vector<std::string>& defines,
                       const char* source);

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; false with the driver's log in `error`. A program built
  // again replaces the old one.
  bool Build(const char* name, const char* vertexSrc, const char* fragmentSrc, ShaderDialect dialect,
             const std::vector<std::string>& defines, std::string& error);
  void Use() const { gl::UseProgram(id_); }
  GLint Loc(const char* uniform);
  GLuint id() const { return id_; }

 private:
  void Release();
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
};

}  // namespace cp::gl
