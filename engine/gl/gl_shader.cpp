/*
 * Compiles and links GLSL programs, caches their uniform locations, and holds the shader sources
 * the renderer uses. Build takes a vertex and a fragment source through CompileStage, links them
 * and stores the program only on success; failures come back as text naming the program and the
 * stage. Loc works on that stored program, so Build must have succeeded first. The sources are
 * tied to the C++ side by attribute locations, uniform names and array sizes, so a change on one
 * side needs the same change on the other.
 */
#include "engine/gl/gl_shader.h"

#include <vector>

namespace cp::gl {

namespace {
// Returns a shader the caller must delete, or 0 with the driver's message in log. On success log
// is left alone.
GLuint CompileStage(GLenum type, const char* src, std::string& log) {
  GLuint s = gl::CreateShader(type);
  gl::ShaderSource(s, 1, &src, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The length reported by GL includes the closing zero and may be 0 when there is no message.
    // One zeroed byte is the minimum, so buf.data() is a valid string in that case too.
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    gl::GetShaderInfoLog(s, len, nullptr, buf.data());
    log = buf.data();
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// id_ is 0 unless Build succeeded. The function pointer is tested as well, so a Program can be
// destroyed when the GL functions were never loaded.
Program::~Program() {
  if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
}

// Call it once per object: it neither deletes an earlier program nor clears the cached locations.
// On failure id_ keeps its old value and the shaders and program made here are deleted.
bool Program::Build(const char* name, const char* vs, const char* fs, std::string& error) {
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
  // The shaders can go whether or not linking worked: GL only flags them while they are attached
  // and frees them together with the program.
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<std::size_t>(len > 1 ? len : 1), '\0');
    gl::GetProgramInfoLog(p, len, nullptr, buf.data());
    error = std::string(name) + " link: " + buf.data();
    gl::DeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

// Asks GL once per name and remembers the answer, including -1 for a uniform that is missing or
// was optimised away. GL ignores uniform calls with location -1, so callers need no check.
GLint Program::Loc(const char* uniform) {
  auto it = locs_.find(uniform);
  if (it != locs_.end()) return it->second;
  GLint l = gl::GetUniformLocation(id_, uniform);
  locs_.emplace(uniform, l);
  return l;
}

namespace shaders {

// Meshes: one instance per renderer (model matrix, normal matrix, material).
const char* const kSceneVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_hub;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec3 i_n0;
layout(location = 8) in vec3 i_n1;
layout(location = 9) in vec3 i_n2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 12) in vec4 i_params;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
out vec4 v_shadow;
out vec2 v_params;
void main() {
  mat4 model = mat4(i_m0, i_m1, i_m2, i_m3);
  vec4 world = model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = mat3(i_n0, i_n1, i_n2) * a_normal;
  // A wheel's hub is bright metal whatever the tyre's colour.
  v_color = mix(i_color, vec4(0.72, 0.74, 0.78, i_color.a), a_hub);
  v_emission = i_emission.rgb;
  v_params = mix(i_params.xy, vec2(0.3, 0.8), a_hub);
  v_shadow = u_lightViewProj * world;
  gl_Position = u_viewProj * world;
}
)";

// Sun, sky and ground light, up to eight local lights, then fog. Normals of back faces are flipped
// so that both sides are lit. Shadow weighs the centre lookup twice and four neighbours once,
// hence the division by 6; it dims only the sun's part, and points outside the map count as lit.
// Local light falls off as (1 - dist / range) squared, so half the range leaves 0.25. A spot fades
// in from its cone edge and is full a quarter of the way from that cosine to 1.
const char* const kSceneFs = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
in vec4 v_shadow;
in vec2 v_params;
uniform vec3 u_camPos;
uniform vec3 u_sunDir;      // direction the sunlight travels
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowTexel;
uniform int u_shadowOn;
const int MAX_LIGHTS = 8;
uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];    // xyz position, w range
uniform vec4 u_lightColor[MAX_LIGHTS];  // rgb colour * intensity, w: 0 point, 1 spot
uniform vec4 u_lightDir[MAX_LIGHTS];    // xyz spot direction, w cos(half angle)
layout(location = 0) out vec4 o_color;

float Shadow(vec3 n, vec3 l) {
  if (u_shadowOn == 0) return 1.0;
  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float ndl = clamp(dot(n, l), 0.0, 1.0);
  float bias = mix(0.0025, 0.0006, ndl);
  float d = p.z - bias;
  float t = u_shadowTexel * 1.2;
  float s = texture(u_shadowMap, vec3(p.xy, d)) * 2.0;
  s += texture(u_shadowMap, vec3(p.xy + vec2(-t, -t), d));
  s += texture(u_shadowMap, vec3(p.xy + vec2(t, -t), d));
  s += texture(u_shadowMap, vec3(p.xy + vec2(-t, t), d));
  s += texture(u_shadowMap, vec3(p.xy + vec2(t, t), d));
  return s / 6.0;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(u_camPos - v_world);
  vec3 l = -u_sunDir;
  float roughness = clamp(v_params.x, 0.05, 1.0);
  float metallic = clamp(v_params.y, 0.0, 1.0);
  vec3 base = v_color.rgb;
  float hemi = n.y * 0.5 + 0.5;
  vec3 ambient = mix(u_groundAmbient, u_skyAmbient, hemi) * base;
  float ndl = max(dot(n, l), 0.0);
  float shadow = Shadow(n, l);
  vec3 h = normalize(l + v);
  float shininess = mix(256.0, 4.0, roughness);
  vec3 specColor = mix(vec3(0.04), base, metallic);
  float highlight = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.0;
  vec3 diffuse = base * (1.0 - metallic * 0.7);
  vec3 color = ambient + (diffuse * ndl + specColor * highlight * ndl) * u_sunColor * shadow;
  for (int i = 0; i < MAX_LIGHTS; ++i) {
    if (i >= u_lightCount) break;
    vec3 toL = u_lightPos[i].xyz - v_world;
    float dist = length(toL);
    float range = u_lightPos[i].w;
    if (dist >= range) continue;
    vec3 pl = toL / max(dist, 1e-4);
    float att = 1.0 - dist / range;
    att *= att;
    if (u_lightColor[i].w > 0.5) {
      float cd = dot(-pl, u_lightDir[i].xyz);
      att *= smoothstep(u_lightDir[i].w, mix(u_lightDir[i].w, 1.0, 0.25), cd);
    }
    float pd = max(dot(n, pl), 0.0);
    color += diffuse * pd * att * u_lightColor[i].rgb;
  }
  color += v_emission;
  float dist = length(u_camPos - v_world);
  float fog = 1.0 - exp(-u_fogDensity * dist);
  color = mix(color, u_fogColor, clamp(fog, 0.0, 1.0));
  o_color = vec4(color, v_color.a);
}
)";

// Uses the same locations for position and model columns as the scene shader, so both passes draw
// from the same vertex arrays. Both also get the same u_lightViewProj; if they differed, shadows
// would be looked up in the wrong place.
const char* const kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_lightViewProj;
void main() {
  gl_Position = u_lightViewProj * (mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0));
}
)";

// Empty because the shadow framebuffer has no colour buffer, and depth is written without any
// shader code.
const char* const kShadowFs = R"(#version 330 core
void main() {}
)";

// Flat quads: the UI, text and world sprites. `mode` picks what the fragment is:
// 0 rectangle (param: corner radius), 1 glyph from the atlas, 2 circle, 3 star,
// 4 lock, 5 arrow (pointing +X), 6 check mark, 7 ring.
const char* const kFlatVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_local;   // xy offset from the shape's centre, zw half size
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_mode;    // x mode, y parameter
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_local;
out vec4 v_color;
flat out int v_mode;
out float v_param;
void main() {
  v_uv = a_uv;
  v_local = a_local;
  v_color = a_color;
  v_mode = int(a_mode.x + 0.5);
  v_param = a_mode.y;
  gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

// Shape returns a signed distance, negative inside, in the units of v_local. Dividing by fwidth
// makes the edge about one pixel wide at any scale: alpha is 0.5 on the outline and 1 from half a
// pixel inside. Plain rectangles skip this and fill their quad. Mode 8 is a curved band; with both
// half sizes 1 its circle has centre y = -0.564 and radius 0.964, which passes through (0, 0.4)
// and (0.95, -0.4). Glyphs use the atlas red channel as coverage, with v_uv in atlas pixels.
const char* const kFlatFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_local;
in vec4 v_color;
flat in int v_mode;
in float v_param;
uniform sampler2D u_atlas;
uniform vec2 u_atlasSize;
layout(location = 0) out vec4 o_color;

float sdBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-0.809016994375, -0.587785252292);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Shape(vec2 p, vec2 hs) {
  float s = min(hs.x, hs.y);
  if (v_mode == 0) return sdBox(p, hs, min(v_param, s));
  if (v_mode == 2) return length(p) - s;
  if (v_mode == 3) return sdStar5(p + vec2(0.0, 0.06 * s), s * 0.98, 0.45);
  if (v_mode == 4) {
    float body = sdBox(p - vec2(0.0, -0.3 * s), vec2(0.72 * s, 0.56 * s), 0.14 * s);
    vec2 q = p - vec2(0.0, 0.22 * s);
    float ring = q.y > 0.0 ? abs(length(q) - 0.44 * s) - 0.12 * s
                           : max(abs(abs(q.x) - 0.44 * s) - 0.12 * s, -q.y - 0.3 * s);
    float d = min(body, ring);
    float hole = min(length(p - vec2(0.0, -0.2 * s)) - 0.13 * s,
                     sdBox(p - vec2(0.0, -0.42 * s), vec2(0.055 * s, 0.2 * s), 0.0));
    return max(d, -hole);
  }
  if (v_mode == 5) {
    float shaft = sdBox(p - vec2(-0.3 * s, 0.0), vec2(0.55 * s, 0.16 * s), 0.04 * s);
    vec2 a = vec2(0.95 * s, 0.0);
    vec2 n1 = normalize(vec2(0.62, 0.78)), n2 = normalize(vec2(0.62, -0.78));
    float head = max(max(dot(p - a, n1), dot(p - a, n2)), 0.05 * s - p.x);
    return min(shaft, head);
  }
  if (v_mode == 6) {
    float d = min(sdSegment(p, vec2(-0.62, 0.02) * s, vec2(-0.18, -0.45) * s),
                  sdSegment(p, vec2(-0.18, -0.45) * s, vec2(0.65, 0.55) * s));
    return d - 0.13 * s;
  }
  if (v_mode == 7) return abs(length(p) - s * 0.85) - s * 0.15;
  if (v_mode == 8) {
    // The band's middle runs through (0, 0.4 h) and (+-0.95 w, -0.4 h) of the half
    // sizes w, h: a circle below the rect; param 1 turns it upside down.
    vec2 q = vec2(p.x, v_param > 0.5 ? -p.y : p.y);
    float c = -0.9025 * hs.x * hs.x / (1.6 * hs.y);
    float r = 0.4 * hs.y - c;
    return max(abs(length(q - vec2(0.0, c)) - r) - 0.3 * hs.y, abs(q.x) - hs.x);
  }
  return -1.0;
}

void main() {
  float alpha;
  if (v_mode == 1) {
    alpha = texture(u_atlas, v_uv / u_atlasSize).r;
  } else if (v_mode == 0 && v_param <= 0.0) {
    alpha = 1.0;
  } else {
    float d = Shape(v_local.xy, v_local.zw);
    float aa = max(fwidth(d), 1e-4);
    alpha = clamp(0.5 - d / aa, 0.0, 1.0);
  }
  float a = v_color.a * alpha;
  if (a <= 0.0) discard;
  o_color = vec4(v_color.rgb, a);
}
)";

}  // namespace shaders

}  // namespace cp::gl
