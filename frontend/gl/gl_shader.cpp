/*
 * Turns shader source into a linked program. Build puts the dialect's lines and the same defines
 * before both stages, compiles and links them, then swaps the result in for the old program. A
 * failure returns false, with the failed step and its log in the error text. Loc asks GL for a
 * uniform once and keeps the answer until the program is released.
 */
#include "frontend/gl/gl_shader.h"

#include <vector>

namespace cp::gl {

namespace {
// The info log of a shader or a program, read with the matching pair of queries.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint len = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &len);
  // A length of 0 still gets one zeroed byte, so the result is an empty string and not a read past
  // an empty buffer.
  std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
  getLog(object, len, nullptr, buf.data());
  return buf.data();
}

GLuint CompileStage(GLenum type, const char* src, std::string& log) {
  GLuint s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = InfoLog(s, gl::GetShaderiv, gl::GetShaderInfoLog);
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

std::string DialectLines(ShaderDialect dialect, ShaderStage stage) {
  if (dialect == ShaderDialect::Glsl330Core) return "#version 330 core\n";
  std::string s = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  // Fragment shaders have no default float precision, and these samplers none anywhere.
  if (stage == ShaderStage::Fragment)
    s += "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\n";
  return s;
}

std::string ShaderText(ShaderDialect dialect, ShaderStage stage, const std::vector<std::string>& defines,
                       const char* source) {
  std::string s = DialectLines(dialect, stage);
  for (const std::string& d : defines) s += "#define " + d + "\n";
  s += source;
  return s;
}

Program::~Program() { Release(); }

void Program::Release() {
  if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
  id_ = 0;
  // Locations belong to one linked program, so the next one must look them up afresh.
  locs_.clear();
}

bool Program::Build(const char* name, const char* vsSource, const char* fsSource, ShaderDialect dialect,
                    const std::vector<std::string>& defines, std::string& error) {
  std::string vsText = ShaderText(dialect, ShaderStage::Vertex, defines, vsSource);
  std::string fsText = ShaderText(dialect, ShaderStage::Fragment, defines, fsSource);
  const char* vs = vsText.c_str();
  const char* fs = fsText.c_str();
  std::string log;
  GLuint v = CompileStage(GL_VERTEX_SHADER, vs, log);
  if (!v) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs, log);
  if (!f) {
    gl::DeleteShader(v);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, v);
  gl::AttachShader(p, f);
  gl::LinkProgram(p);
  // While attached, the shaders are only marked for deletion; GL frees them when the program goes.
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + " link: " + InfoLog(p, gl::GetProgramiv, gl::GetProgramInfoLog);
    gl::DeleteProgram(p);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed Build leaves it usable.
  Release();
  id_ = p;
  return true;
}

GLint Program::Loc(const char* uniform) {
  auto it = locs_.find(uniform);
  if (it != locs_.end()) return it->second;
  GLint l = gl::GetUniformLocation(id_, uniform);
  // A name that is no active uniform gives -1, which is kept too; GL ignores uniform values set at
  // -1.
  locs_.emplace(uniform, l);
  return l;
}



}  // namespace cp::gl
