// The renderer's frame against a minimal GL 3.3 program drawing the same triangles,
// off screen on this machine's GL (llvmpipe where there is no graphics processor),
// measured in the same process and interleaved frame by frame so a busy machine slows
// both alike.
//
//   BM_SceneFrame/<scene>/<quality>  each of the game's scenes (0 boot screen, 1 main
//       menu, 2 level 1 driving, 3 free drive driving) at each quality level, at
//       1280 x 720, drawn the way the window draws it (into the default framebuffer).
//       The reference draws every mesh the game's frame drew, with the same shapes
//       and matrices, instanced per shape, asking the driver for the frame's samples,
//       into a target of the game's own 3-D resolution (the level's render scale of
//       1280 x 720) resolved and scaled into the default framebuffer; flat shading, no
//       shadows, no UI.
//       Beside it the equal-work reference: a bare GL program of its own (its own
//       buffers, targets, textures and state) that draws the frame the game just drew,
//       taken from the renderer's frame record, with the same passes: the shadow map's
//       casters (and its still part kept and put back where the game did), the scene's
//       instanced runs with the same per-pixel lookups and lights, the sky, the world
//       labels, the transparent meshes (the game already draws one instanced run per
//       shape and surface kind, the fewest a program can), into a target asking for the
//       game's samples (the driver gives both the same) at the game's 3-D resolution,
//       the resolve, the glow over the same rectangles,
//       the composite and the UI quads. "The same work" is defined by the game's own
//       shader sources, compiled with the defines the game's frame used: a pixel of the
//       reference costs what a pixel of the game costs, and only the way the frame is
//       put together and handed to the driver differs.
//       Counters: game_ms, ref_ms, equal_ms (means), ratio_flat and ratio_equal (the
//       medians, frame by frame, of game / flat and game / equal-work reference; the
//       three are drawn in turn every frame), draw_calls and equal_calls (per frame),
//       given_samples (what the driver gave for the frame's samples), scene_runs and
//       shadow_runs (the instanced mesh draws of the last frame's scene and shadow
//       passes),
//       triangles, lights, samples and the quality level the frame was drawn at,
//       software_column (1: the quality table's software column),
//       glow_cover (the share of the frame the glow passes worked on), equal_differ
//       (the share of pixels where one frame of the two programs differs visibly).
//       With CP_BENCH_GPU_COLUMN set, every row uses the quality table's column for
//       graphics processors (multisampling, full resolution) whatever renders here.
//   BM_Lights/<n>/<quality>  the level frame at night with n extra moving point and
//       spot lights (as many light it as the level allows), against the frame with
//       none, in the same process.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstddef>
#include <map>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_scenes.h"
#include "frontend/gl/gl_api.h"
#include "frontend/gl/gl_shader.h"
#include "frontend/gl/mesh_shapes.h"
#include "frontend/gl/shader_sources.h"
#include "frontend/gl/surface_textures.h"
#include "frontend/sdl/sdl_frontend.h"
#include "platform/input.h"
#include "platform/quality.h"
#include "platform/render.h"

namespace {

using namespace cp;
using Clock = std::chrono::steady_clock;
// Signed milliseconds from a to b: a span of 16,500 microseconds gives 16.5, and swapping the
// arguments gives a negative number.
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The size of the window's frame. The offscreen context, the flat reference's final blit, the
// camera's aspect ratio and the pixel comparison all use it, so they must change together.
constexpr int kW = 1280, kH = 720;

// Takes its own copy because nth_element reorders the values while the caller still holds the
// frame-by-frame list. An even count gives the upper of the two middle values: {4, 1, 3, 2} puts 3
// at index 2 and returns 3. An empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// One hidden 1280 x 720 GL context for the whole program.
SdlFrontEnd* Front(std::string& why) {
  // Created on the first call and then shared by all rows, so state left on the renderer by one
  // row (recording, timers, counts) is seen by the next.
  static std::unique_ptr<SdlFrontEnd> front;
  static std::string error;
  // A kept error text stops further attempts: after one failed creation, later rows get the same
  // message at once instead of trying again.
  if (!front && error.empty()) {
    FrontEndOptions fo;
    fo.width = kW;
    fo.height = kH;
    fo.offscreen = true;
    fo.audio = false;
    // The variable's presence alone counts, whatever its value. It has to be set before the first
    // row, since the front end is created once.
    if (std::getenv("CP_BENCH_GPU_COLUMN")) fo.qualityColumn = RendererClass::Gpu;
    front = SdlFrontEnd::Create(fo, error);
    // The text must not stay empty after a failure, or the test above would start the creation
    // again on the next call.
    if (!front && error.empty()) error = "no GL context";
  }
  why = error;
  return front.get();
}

// Attributes 3 to 6 are the four columns of one instance's model matrix, fed by Reference::Init
// with a divisor of 1. Location 2, which EqualWork fills from the vertex's hub value, is not used
// here.
const char* kVs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_viewProj;
out vec3 v_normal;
void main() {
  mat4 m = mat4(i_m0, i_m1, i_m2, i_m3);
  v_normal = mat3(m) * a_normal;
  gl_Position = u_viewProj * m * vec4(a_pos, 1.0);
}
)";
// One fixed light with no lookups: a surface facing it gets 0.3 + 0.7 = 1.0 of the colour, one
// turned away keeps 0.3, so its red is 0.8 * 0.3 = 0.24.
const char* kFs = R"(
in vec3 v_normal;
layout(location = 0) out vec4 o_color;
void main() {
  float l = 0.3 + 0.7 * max(dot(normalize(v_normal), normalize(vec3(0.3, 0.8, -0.5))), 0.0);
  o_color = vec4(vec3(0.8, 0.75, 0.7) * l, 1.0);
}
)";

// The minimal program: the game's meshes as plain instanced triangles.
class Reference {
 public:
  // Builds the program and uploads each shape once, so that Draw has just the instance matrices to
  // send. Needs a current GL context; on a failed program build it returns false with the reason
  // in `error`.
  bool Init(std::string& error) {
    if (!prog_.Build("reference", kVs, kFs, gl::ShaderDialect::Glsl330Core, {}, error)) return false;
    // Shapes are addressed by their MeshShape value, and meshes_ here and perShape in Draw both
    // have seven slots, so a new shape means raising the 7 in all these places.
    for (int s = 0; s < 7; ++s) {
      gl::MeshData d = gl::BuildShape(static_cast<MeshShape>(s));
      Mesh& m = meshes_[s];
      gl::GenVertexArrays(1, &m.vao);
      gl::GenBuffers(1, &m.vbo);
      gl::GenBuffers(1, &m.ibo);
      gl::GenBuffers(1, &m.instances);
      // The vertex array is bound first because it records the element buffer and the attribute
      // pointers set below. Bound later, they would end up in the previous shape's array.
      gl::BindVertexArray(m.vao);
      gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(gl::MeshVertex)), d.vertices.data(),
                     GL_STATIC_DRAW);
      gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * 4), d.indices.data(), GL_STATIC_DRAW);
      gl::EnableVertexAttribArray(0);
      gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(gl::MeshVertex), nullptr);
      gl::EnableVertexAttribArray(1);
      gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(gl::MeshVertex),
                              reinterpret_cast<void*>(offsetof(gl::MeshVertex, normal)));
      // VertexAttribPointer captures whichever array buffer is bound at the call, so the instance
      // buffer has to replace the vertex buffer before the matrix columns are described.
      gl::BindBuffer(GL_ARRAY_BUFFER, m.instances);
      for (GLuint c = 0; c < 4; ++c) {
        gl::EnableVertexAttribArray(3 + c);
        // A matrix is 16 floats, 64 bytes, and column c starts at c * 16: column 2, at location 5,
        // reads from byte 32.
        gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(std::size_t(c) * 16));
        // Divisor 1 advances the column once per instance; with the default 0 it would advance
        // with each vertex.
        gl::VertexAttribDivisor(3 + c, 1);
      }
      m.count = GLsizei(d.indices.size());
    }
    gl::BindVertexArray(0);
    return true;
  }
  // The target: `samples` as the game's scene got them, at the game's 3-D resolution.
  void SetTarget(int samples, int w, int h) {
    // Storage is kept while sample count and size stay the same, so calling this again with equal
    // values costs nothing.
    if (samples == samples_ && w == w_ && h == h_ && fbo_) return;
    samples_ = samples, w_ = w, h_ = h;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_), gl::DeleteRenderbuffers(2, rb_);
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(2, rb_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    // A count of 0 gives ordinary single-sampled storage, so this one call serves both cases. The
    // depth buffer below uses the same count, as a complete framebuffer requires.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // A multisampled target is resolved at its own size first, then scaled to the frame.
    if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_), gl::DeleteRenderbuffers(1, &resolveRb_), resolveFbo_ = 0;
    // GL does not allow a blit that resolves samples and scales at the same time. So 4 samples at
    // 960 x 540 need this middle target, while 1 sample at 960 x 540, or 4 samples at the full
    // 1280 x 720, can go straight to the frame.
    if (samples > 1 && (w != kW || h != kH)) {
      gl::GenFramebuffers(1, &resolveFbo_);
      gl::GenRenderbuffers(1, &resolveRb_);
      gl::BindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
      gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
  }
  // Uploads the meshes a game frame drew (as the game uploads its instances each frame).
  void Draw(const std::vector<gl::GlRenderer::DrawnMesh>& drawn, const glm::mat4& viewProj) {
    // Sorting the matrices by shape turns the recorded list into at most seven instanced draws, in
    // shape order rather than in the order the game drew them.
    std::vector<float> perShape[7];
    for (const auto& d : drawn) {
      const float* m = glm::value_ptr(d.model);
      // glm stores matrices column by column, which is the layout the four instance attributes
      // expect, so the 16 floats are copied as they lie.
      perShape[int(d.shape)].insert(perShape[int(d.shape)].end(), m, m + 16);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::Viewport(0, 0, w_, h_);
    gl::ClearColor(0.5f, 0.7f, 0.9f, 1.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::Enable(GL_CULL_FACE);
    // The same winding as in EqualWork::Scene. With culling on, the other winding would drop the
    // faces turned to the camera and show the inner sides.
    gl::FrontFace(GL_CW);
    prog_.Use();
    gl::UniformMatrix4fv(prog_.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    for (int s = 0; s < 7; ++s) {
      if (perShape[s].empty()) continue;
      Mesh& m = meshes_[s];
      gl::BindBuffer(GL_ARRAY_BUFFER, m.instances);
      // Allocating the buffer anew each frame lets the driver hand out fresh memory instead of
      // waiting for a draw that still reads the old contents.
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(perShape[s].size() * 4), perShape[s].data(), GL_STREAM_DRAW);
      gl::BindVertexArray(m.vao);
      // The instance count comes from the float count: 48 floats are three matrices, so three
      // instances.
      gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, GLsizei(perShape[s].size() / 16));
    }
    gl::BindVertexArray(0);
    // Depth test and culling are switched off again before the blits, because the game's renderer
    // and the other reference draw in this same context.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    // `from` is the framebuffer the final blit reads: the target itself, or its resolved copy when
    // SetTarget made one.
    GLuint from = fbo_;
    if (resolveFbo_) {
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
      gl::BlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      from = resolveFbo_;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied or resolved pixel for pixel; a different size is stretched with
    // linear filtering, and by then the source is single-sampled.
    gl::BlitFramebuffer(0, 0, w_, h_, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT,
                        w_ == kW && h_ == kH ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

 private:
  // One shape's GL objects. Each shape has its own instance buffer, whose binding is recorded in
  // its vertex array, so Draw can refill it without describing the attributes again.
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei count = 0;
  };
  gl::Program prog_;
  Mesh meshes_[7];
  GLuint fbo_ = 0, rb_[2] = {}, resolveFbo_ = 0, resolveRb_ = 0;
  int samples_ = 0, w_ = kW, h_ = kH;
};

// Built on first use and kept for later rows. A failed Init drops the object, so the caller gets
// null with the reason in `why`, and a later row tries again.
Reference* Ref(std::string& why) {
  static std::unique_ptr<Reference> ref;
  if (!ref) {
    ref = std::make_unique<Reference>();
    if (!ref->Init(why)) ref.reset();
  }
  return ref.get();
}


// The equal-work reference (see the header comment).
class EqualWork {
 public:
  using Rec = gl::GlRenderer::FrameRecord;
  // Makes what does not depend on a frame's sizes: meshes, vertex layouts, the three flat programs
  // and the surface textures. Whatever follows the recorded frame is left to Prepare, which must
  // run before the first Draw.
  bool Init(std::string& error) {
    for (int s = 0; s < 14; ++s) {
      // One loop fills both mesh sets: 0 to 6 are the shapes as seen, 7 to 13 their shadow
      // versions, so s = 9 builds shadow shape 2 into shadowMeshes_[2].
      gl::MeshData d = s < 7 ? gl::BuildShape(static_cast<MeshShape>(s)) : gl::BuildShadowShape(static_cast<MeshShape>(s - 7));
      Mesh& m = s < 7 ? meshes_[s] : shadowMeshes_[s - 7];
      gl::GenVertexArrays(1, &m.vao);
      gl::GenBuffers(1, &m.vbo);
      gl::GenBuffers(1, &m.ibo);
      gl::BindVertexArray(m.vao);
      gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(gl::MeshVertex)), d.vertices.data(),
                     GL_STATIC_DRAW);
      gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
      gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * 4), d.indices.data(), GL_STATIC_DRAW);
      const GLsizei st = sizeof(gl::MeshVertex);
      gl::EnableVertexAttribArray(0);
      gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(gl::MeshVertex, pos)));
      gl::EnableVertexAttribArray(1);
      gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(gl::MeshVertex, normal)));
      gl::EnableVertexAttribArray(2);
      gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(gl::MeshVertex, hub)));
      // The ten instance attributes are switched on here but get no pointers: their offset depends
      // on where a run starts in the shared instance buffer, so Runs sets them before each draw.
      for (GLuint a = 3; a <= 12; ++a) gl::EnableVertexAttribArray(a), gl::VertexAttribDivisor(a, 1);
      m.count = GLsizei(d.indices.size());
    }
    gl::GenBuffers(1, &instanceVbo_);
    gl::GenVertexArrays(1, &flatVao_);
    gl::GenBuffers(1, &flatVbo_);
    gl::BindVertexArray(flatVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    const GLsizei fs = sizeof(gl::FlatVertex);
    // Describes one field of FlatVertex. It works on the vertex array and buffer bound just above,
    // so both must stay bound until the last call.
    auto flatAttr = [&](GLuint i, GLint n, GLenum type, GLboolean norm, std::size_t off) {
      gl::EnableVertexAttribArray(i);
      gl::VertexAttribPointer(i, n, type, norm, fs, reinterpret_cast<void*>(off));
    };
    flatAttr(0, 3, GL_FLOAT, GL_FALSE, offsetof(gl::FlatVertex, pos));
    flatAttr(1, 2, GL_FLOAT, GL_FALSE, offsetof(gl::FlatVertex, uv));
    flatAttr(2, 4, GL_FLOAT, GL_FALSE, offsetof(gl::FlatVertex, local));
    // The colour is four bytes, normalized on the way in: 255 reaches the shader as 1.0.
    flatAttr(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(gl::FlatVertex, color));
    flatAttr(4, 2, GL_FLOAT, GL_FALSE, offsetof(gl::FlatVertex, mode));
    // The core profile refuses to draw without a bound vertex array, even when no attribute is
    // read; Fullscreen uses this empty one.
    gl::GenVertexArrays(1, &emptyVao_);
    gl::BindVertexArray(0);
    // Building the three kinds now means Flat finds them in programs_ by the same key: no compile
    // falls into a timed frame, and Flat uses the pointer without testing it.
    for (int k = 0; k < 3; ++k)
      if (!Prog("flat", gl::shaders::kFlatVs, gl::shaders::kFlatFs, {"FLAT_KIND " + std::to_string(k)}, error)) return false;
    // The surfaces, as the game makes them.
    gl::GenTextures(1, &surfaceTex_);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
    // Counts the levels while allocating them down to 1 x 1: a size of 256 would give 9 levels,
    // 256 to 1, and a highest level index of 8.
    int mips = 0;
    for (int size = gl::kSurfaceSize; size >= 1; size /= 2, ++mips)
      gl::TexImage3D(GL_TEXTURE_2D_ARRAY, mips, GL_RGBA8, size, size, gl::kSurfaceLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    // The highest level is stated so that the texture is complete with exactly the levels
    // allocated above.
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, mips - 1);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int layer = 0; layer < gl::kSurfaceLayers; ++layer) {
      std::vector<unsigned char> level = gl::SurfacePixels(layer);
      for (int size = gl::kSurfaceSize, mip = 0; size >= 1; size /= 2, ++mip) {
        // Fills one layer at one mip level. The pixels are then halved for the next level, except
        // at size 1, where nothing smaller follows.
        gl::TexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (size > 1) level = gl::HalveLayers(level, size, 1);
      }
    }
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return true;
  }

  // Targets, textures and programs for the frame `r` (made when they change).
  bool Prepare(const Rec& r, std::string& error) {
    // Holds the values that decide the storage of the targets. Filters, shader defines and
    // uniforms are not in it, because they are applied below or in Draw without making new
    // textures.
    const std::array<int, 8> key = {r.sceneW, r.sceneH, r.samples, r.msTexture, r.shadowSize, r.glowTargets,
                                    r.atlasW, r.atlasH};
    // made_ starts as zeros, which no frame with a real scene size matches, so the first call
    // always goes through Make. Release comes first because Make writes new names over the old
    // fields.
    if (key != made_) {
      Release();
      made_ = key;
      if (!Make(r, error)) return false;
    }
    // Filters may change between frames while the sizes stay the same, so they are set on each
    // call, outside the key.
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, r.shadowFilter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, r.shadowFilter);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, r.surfaceMinFilter);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    // An empty define list means the frame had no lit meshes. Scene makes the same test before it
    // touches scene_, so the two conditions must stay alike.
    if (!r.sceneDefines.empty()) {
      auto defs = r.sceneDefines;
      for (int t = 0; t < 2; ++t) {
        // Overwrites the last define, which relies on the recorded list ending with the TEXTURED
        // entry. The results land in scene_[0] for plain and scene_[1] for textured, the index
        // Runs picks from run.textured.
        defs.back() = t ? "TEXTURED 1" : "TEXTURED 0";
        if (!(scene_[t] = Prog("scene", gl::shaders::kSceneVs, gl::shaders::kSceneFs, defs, error))) return false;
      }
    }
    if (!(shadow_ = Prog("shadow", gl::shaders::kShadowVs, gl::shaders::kShadowFs, {}, error))) return false;
    // Sun and stars are compiled in or out, so up to four sky variants can collect in the cache;
    // sky_ points at the one this frame used.
    if (r.sky && !(sky_ = Prog("sky", gl::shaders::kSkyVs, gl::shaders::kSkyFs,
                               {std::string("SKY_SUN ") + (r.skySun ? "1" : "0"),
                                std::string("SKY_STARS ") + (r.skyStars ? "1" : "0")},
                               error)))
      return false;
    // The glow shader is compiled for the number of samples the driver gave, as it reads the
    // multisampled texture itself: 4 given samples make "MS_SAMPLES 4", and 0 selects reading an
    // ordinary texture.
    const std::string ms = "MS_SAMPLES " + std::to_string(r.glowFromMs ? r.givenSamples : 0);
    // Stops at the first program that fails, so `error` keeps that program's message. After the
    // first frame these are plain map lookups.
    return (down_ = Prog("glow", gl::shaders::kFullscreenVs, gl::shaders::kGlowDownFs, {ms}, error)) &&
           (blur_ = Prog("blur", gl::shaders::kFullscreenVs, gl::shaders::kBlurFs, {}, error)) &&
           (composite_ = Prog("composite", gl::shaders::kFullscreenVs, gl::shaders::kCompositeFs, {}, error)) &&
           (glowAdd_ = Prog("glow add", gl::shaders::kFullscreenVs, gl::shaders::kGlowAddFs, {}, error));
  }

  // The count for the latest Draw, which starts it from 0. Instanced runs, flat batches and
  // fullscreen triangles count; blits and clears do not.
  int drawCalls() const { return drawCalls_; }
  // Copies the game's glyphs into the reference's atlas (between frames, not timed), so
  // that its text shows too and the two pictures can be compared whole.
  void CopyGlyphs(const Rec& r) {
    // A frame without an atlas, or a call before Prepare has made the reference's own, leaves
    // everything untouched.
    if (!r.atlasTexture || !atlasTex_) return;
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    // ReadPixels reads from a framebuffer, so the game's atlas is attached to a temporary one,
    // read into memory and uploaded again.
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.atlasTexture, 0);
    std::vector<unsigned char> px(std::size_t(r.atlasW) * std::size_t(r.atlasH));
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
      gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
      // Rows are one byte per texel and packed tightly. With the default alignment of 4, a width
      // of 1022 would be written as 1024 bytes per row, past the end of `px`.
      gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
      gl::ReadPixels(0, 0, r.atlasW, r.atlasH, GL_RED, GL_UNSIGNED_BYTE, px.data());
      gl::BindTexture(GL_TEXTURE_2D, atlasTex_);
      gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, r.atlasW, r.atlasH, GL_RED, GL_UNSIGNED_BYTE, px.data());
      gl::BindTexture(GL_TEXTURE_2D, 0);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &fbo);
  }
  // Waits for each pass to finish and adds its time to passMs() (only for measuring:
  // it stalls the pipeline, as the renderer's timer does when finishing each pass).
  void SetFinishEachPass(bool on) { finishPasses_ = on; }
  // The order matches the slots of passMs_, and slot i is filled by Mark(i + 1).
  static constexpr const char* kPassNames[] = {"shadow", "scene", "post", "ui"};
  const double* passMs() const { return passMs_; }
  void ResetPasses() { std::fill(std::begin(passMs_), std::end(passMs_), 0.0); }

  // Draws the recorded frame into the default framebuffer.
  void Draw(const Rec& r) {
    // Prepare must have accepted this same record beforehand: the targets and program pointers
    // used from here on are the ones it left.
    drawCalls_ = 0;
    last_ = Clock::now();
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Uploads the instances of all passes in one go. The runs refer to this buffer by instance
    // index, so it has to be filled before the first of them is drawn.
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(r.instances.size() * 4), r.instances.data(), GL_STREAM_DRAW);
    // A frame without a 3-D scene is just a clear of the default framebuffer with the UI on top;
    // Scene and Post, and their marks, are skipped.
    if (!r.scene3d) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      gl::Viewport(0, 0, r.frameW, r.frameH);
      gl::ClearColor(r.clear.r, r.clear.g, r.clear.b, 1.f);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    } else {
      Scene(r);
      Post(r);
    }
    // In a frame without a 3-D scene this is the first mark, so the upload and the clear are
    // booked under "post".
    Mark(3);
    gl::Enable(GL_BLEND);
    // Ordinary alpha blending for colour. The alpha channel uses a source factor of one, so
    // coverage builds up: 0.5 over 0.5 gives 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The UI comes last so that it lies over the finished picture and is touched neither by the
    // glow nor by the scaling of the scene.
    Flat(r.uiFlat, r.uiMvp, r);
    Mark(4);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

 private:
  // Has no instance buffer, unlike the flat reference's meshes: the runs of all shapes share
  // instanceVbo_.
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };

  gl::Program* Prog(const char* name, const char* vs, const char* fs, const std::vector<std::string>& defs,
                    std::string& error) {
    // The key is the name plus the defines, for example "flat|FLAT_KIND 1;". The sources are not
    // part of it, so two programs from different sources must never share a name.
    std::string key = std::string(name) + "|";
    for (const auto& d : defs) key += d + ";";
    // The lookup inserts an empty entry when the key is new. It is filled below, or erased when
    // the build fails, so no null program stays in the map.
    auto& p = programs_[key];
    if (!p) {
      p = std::make_unique<gl::Program>();
      if (!p->Build(name, vs, fs, gl::ShaderDialect::Glsl330Core, defs, error)) {
        programs_.erase(key);
        return nullptr;
      }
    }
    // The pointer stays good for the object's lifetime: the map owns the program through a
    // unique_ptr, and a built entry is never removed, not even by Release.
    return p.get();
  }

  // A clamped 2-D texture with a framebuffer of its own that has it at `attachment`.
  static GLuint TargetTexture(GLint internalFormat, GLenum format, GLenum type, int w, int h, GLint filter,
                              GLenum attachment, GLuint& fbo) {
    // On return the new texture and its framebuffer are both still bound. DepthTexture and Make go
    // on configuring them without binding them again.
    GLuint tex = 0;
    gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::TexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping makes lookups beyond the border repeat the edge pixel instead of taking one from
    // the opposite side.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, tex, 0);
    return tex;
  }
  static GLuint DepthTexture(int size, GLint filter, GLuint& fbo) {
    GLuint tex = TargetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, size, size, filter,
                               GL_DEPTH_ATTACHMENT, fbo);
    // This framebuffer has no colour attachment, so both colour buffers are set to none; in GL 3.3
    // it would otherwise count as incomplete.
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    return tex;
  }
  static GLuint ColorTexture(int w, int h, GLuint& fbo) {
    return TargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h, GL_LINEAR, GL_COLOR_ATTACHMENT0, fbo);
  }

  // Creates only what this frame's settings call for and leaves the other names at 0, where
  // Release put them. It returns false when the scene framebuffer is incomplete.
  bool Make(const Rec& r, std::string& error) {
    if (r.shadowSize > 0) {
      shadowTex_ = DepthTexture(r.shadowSize, r.shadowFilter, shadowFbo_);
      // Turns lookups into depth comparisons: the result is lit where the tested depth is at most
      // the stored one. This reaches shadowTex_ because DepthTexture leaves it bound.
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      // Keeps the depths of the still casters alone. Size and depth format equal the shadow map's,
      // which a depth blit between the two requires; it is never sampled, so it needs no
      // comparison mode.
      stillTex_ = DepthTexture(r.shadowSize, GL_NEAREST, stillFbo_);
    }
    gl::GenFramebuffers(1, &sceneFbo_);
    gl::GenRenderbuffers(1, &sceneDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    if (r.samples > 1) {
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, r.samples, GL_DEPTH_COMPONENT24, r.sceneW, r.sceneH);
      gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      // With a multisampled texture the glow shader can read the samples directly; a renderbuffer
      // can only be resolved with a blit first.
      if (r.msTexture) {
        gl::GenTextures(1, &sceneColor_);
        gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, sceneColor_);
        // Fixed sample locations are required here, because GL treats a framebuffer mixing a
        // multisampled texture with a renderbuffer as incomplete without them.
        gl::TexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, r.samples, GL_RGBA8, r.sceneW, r.sceneH, GL_TRUE);
        gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, sceneColor_, 0);
      } else {
        gl::GenRenderbuffers(1, &sceneColorRb_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColorRb_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, r.samples, GL_RGBA8, r.sceneW, r.sceneH);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorRb_);
      }
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
      if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("scene", error);
      // The single-sampled copy that Post resolves into. It is made after the completeness check
      // because ColorTexture binds its own framebuffer, which would then be the one checked.
      resolvedTex_ = ColorTexture(r.sceneW, r.sceneH, resolvedFbo_);
    } else {
      gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, r.sceneW, r.sceneH);
      // Without multisampling the colour target is already a texture that Post can sample.
      // ColorTexture leaves its framebuffer bound, so the depth buffer below attaches to the same
      // one.
      sceneColor_ = ColorTexture(r.sceneW, r.sceneH, sceneFbo_);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
      if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("scene", error);
    }
    if (r.glowTargets)
      for (int i = 0; i < 2; ++i) glowTex_[i] = ColorTexture(r.glowW, r.glowH, glowFbo_[i]);
    // The glyph atlas at the game's size (blank: what a lookup reads does not change its
    // cost; CopyGlyphs fills it for comparing pictures).
    gl::GenTextures(1, &atlasTex_);
    gl::BindTexture(GL_TEXTURE_2D, atlasTex_);
    std::vector<unsigned char> zero(std::size_t(r.atlasW) * std::size_t(r.atlasH), 0);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, r.atlasW, r.atlasH, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  // Returns false so that Make can set the message and leave in one statement.
  static bool Fail(const char* what, std::string& error) {
    error = std::string("the reference's ") + what + " framebuffer is incomplete";
    return false;
  }
  // Frees what Make created and nothing else: meshes, surface textures and programs do not depend
  // on the key and stay.
  void Release() {
    GLuint texs[] = {shadowTex_, stillTex_, sceneColor_, resolvedTex_, glowTex_[0], glowTex_[1], atlasTex_};
    GLuint fbos[] = {shadowFbo_, stillFbo_, sceneFbo_, resolvedFbo_, glowFbo_[0], glowFbo_[1]};
    GLuint rbs[] = {sceneDepth_, sceneColorRb_};
    for (GLuint t : texs)
      if (t) gl::DeleteTextures(1, &t);
    for (GLuint f : fbos)
      if (f) gl::DeleteFramebuffers(1, &f);
    for (GLuint b : rbs)
      if (b) gl::DeleteRenderbuffers(1, &b);
    // Names go back to 0 because Make fills only some of them; a stale one would be deleted a
    // second time later, when GL may have given the name to another object.
    shadowTex_ = stillTex_ = sceneColor_ = resolvedTex_ = glowTex_[0] = glowTex_[1] = atlasTex_ = 0;
    shadowFbo_ = stillFbo_ = sceneFbo_ = resolvedFbo_ = glowFbo_[0] = glowFbo_[1] = 0;
    sceneDepth_ = sceneColorRb_ = 0;
  }

  // Draws each run as one instanced call from the shared buffer. `progs` picks the plain or
  // textured program per run; null means the caller's current program stays in use, as in the
  // shadow pass.
  void Runs(const std::vector<Rec::Run>& runs, Mesh* meshes, gl::Program* const* progs) {
    // Bytes from one instance to the next. The attributes below read floats 0 to 36, so an
    // instance must hold at least 37.
    constexpr GLsizei st = Rec::kInstanceFloats * 4;
    for (const auto& run : runs) {
      if (progs) progs[run.textured ? 1 : 0]->Use();
      Mesh& m = meshes[run.shape];
      gl::BindVertexArray(m.vao);
      gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
      // GL 3.3 has no draw call with a base instance, so the attribute pointers are moved to the
      // run's start instead. With 37 floats per instance, a run starting at instance 10 begins at
      // byte 10 * 148 = 1480.
      const std::size_t base = std::size_t(run.first) * st;
      auto at = [&](std::size_t floats) { return reinterpret_cast<void*>(base + floats * 4); };
      // The layout of one instance in floats: the model matrix from 0, three 3-vectors at 16, 19
      // and 22, then three 4-vectors at 25, 29 and 33. It must match the order in which the
      // renderer records them.
      for (GLuint c = 0; c < 4; ++c) gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, st, at(c * 4));
      for (GLuint c = 0; c < 3; ++c) gl::VertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, st, at(16 + c * 3));
      gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, st, at(25));
      gl::VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, st, at(29));
      gl::VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, st, at(33));
      gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, run.count);
      ++drawCalls_;
    }
  }

  // Draws a list of quads, six vertices each, joining neighbours of the same kind into one call.
  // Quads are not sorted by kind, because they are blended and a changed order would change what
  // lies on top.
  void Flat(const std::vector<gl::FlatVertex>& v, const glm::mat4& mvp, const Rec& r) {
    if (v.empty()) return;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, atlasTex_);
    gl::BindVertexArray(flatVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(gl::FlatVertex)), v.data(), GL_STREAM_DRAW);
    // The mode is stored as a float, so 0.5 is added before truncating: 1.9999 still becomes 2.
    // The first vertex speaks for the whole quad.
    auto kind = [&](std::size_t quad) {
      return gl::FlatKind(static_cast<gl::FlatMode>(static_cast<int>(v[quad * 6].mode[0] + 0.5f)));
    };
    std::string unused;
    const std::size_t quads = v.size() / 6;
    // Each turn finds the longest stretch of one kind. Kinds 0, 0, 2, 2, 2, 0 give three draws: 12
    // vertices from 0, 18 from 12 and 6 from 30.
    for (std::size_t q = 0; q < quads;) {
      std::size_t e = q + 1;
      const int k = kind(q);
      while (e < quads && kind(e) == k) ++e;
      gl::Program* p = Prog("flat", gl::shaders::kFlatVs, gl::shaders::kFlatFs, {"FLAT_KIND " + std::to_string(k)}, unused);
      p->Use();
      gl::UniformMatrix4fv(p->Loc("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
      gl::Uniform1i(p->Loc("u_atlas"), 0);
      gl::Uniform2f(p->Loc("u_atlasSize"), float(r.atlasW), float(r.atlasH));
      gl::DrawArrays(GL_TRIANGLES, GLint(q * 6), GLsizei((e - q) * 6));
      ++drawCalls_;
      q = e;
    }
  }

  // Three vertices without attribute data; the vertex shader has to place them itself. The caller
  // sets program, target and, where needed, the scissor rectangle first.
  void Fullscreen() {
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
  }
  // Recorded rectangles hold two corners, while GL wants a corner and a size: {100, 50, 300, 200}
  // becomes x 100, y 50, width 200, height 150.
  static void Scissor(const Rec::Rect& q) { gl::Scissor(q[0], q[1], q[2] - q[0], q[3] - q[1]); }

  // Draws shadows, opaque meshes, sky, world labels and transparent meshes in that order into
  // sceneFbo_, and leaves the picture there for Post.
  void Scene(const Rec& r) {
    // The full state is set instead of assumed, because the game's renderer and the flat reference
    // have drawn in this context since the last call.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Depth writes must be on and the scissor test off before any clear, since both limit what
    // Clear reaches.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    if (r.shadowOn) {
      gl::Enable(GL_POLYGON_OFFSET_FILL);
      // Pushes the casters' depths slightly away from the light, more on steep slopes, so that
      // surfaces do not shade themselves through rounding. It is switched off again after the
      // moving casters.
      gl::PolygonOffset(1.5f, 2.f);
      gl::Viewport(0, 0, r.shadowSize, r.shadowSize);
      shadow_->Use();
      gl::UniformMatrix4fv(shadow_->Loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(r.lightViewProj));
      // Three cases: cache off clears the shadow map and draws only movingRuns into it; a redraw
      // renders the still casters into their own map; otherwise that map is reused from an earlier
      // frame.
      if (r.cacheOff) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
      } else if (r.stillRedrawn) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        Runs(r.stillRuns, shadowMeshes_, nullptr);
      }
      const auto& d = r.restore;
      // An empty rectangle means nothing has to be put back. Otherwise only this part of the
      // shadow map returns to the still casters' depths, wiping what moving casters left there.
      if (d[2] > d[0] && d[3] > d[1]) {
        if (r.restoreByClear) {
          gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
          gl::Enable(GL_SCISSOR_TEST);
          Scissor(d);
          gl::Clear(GL_DEPTH_BUFFER_BIT);
          gl::Disable(GL_SCISSOR_TEST);
        } else {
          gl::BindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
          gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
          // The same rectangle on both sides, so depths land where they came from; GL accepts only
          // nearest filtering for depth.
          gl::BlitFramebuffer(d[0], d[1], d[2], d[3], d[0], d[1], d[2], d[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
      }
      gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      // Moving casters go on top of the restored depths, and the depth test keeps whichever caster
      // is nearer to the light.
      Runs(r.movingRuns, shadowMeshes_, nullptr);
      gl::Disable(GL_POLYGON_OFFSET_FILL);
    }
    // Sits outside the shadow branch so that the instance upload is booked here even with shadows
    // off, and the scene's time starts clean.
    Mark(1);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::Viewport(0, 0, r.sceneW, r.sceneH);
    // The background has the colour the fog uniform gets below, so meshes lost in the fog blend
    // into it where no sky is drawn.
    gl::ClearColor(r.haze.r, r.haze.g, r.haze.b, 1.f);
    gl::ClearDepth(1.0);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool lit = !r.sceneDefines.empty();
    if (lit) {
      // Units 1 and 2 belong to the shadow map and the surfaces, matching u_shadowMap and
      // u_surface below. Unit 0 stays free for the glyph atlas, which Flat binds between the
      // opaque and the transparent runs.
      gl::ActiveTexture(GL_TEXTURE1);
      gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
      gl::ActiveTexture(GL_TEXTURE2);
      gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
      // Uniforms belong to a program, so the plain and the textured variant both need the full
      // set. The values last until the transparent runs, which do not set them again.
      for (gl::Program* p : scene_) {
        p->Use();
        gl::UniformMatrix4fv(p->Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(r.viewProj));
        gl::UniformMatrix4fv(p->Loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(r.lightViewProj));
        gl::Uniform3fv(p->Loc("u_camPos"), 1, glm::value_ptr(r.eye));
        gl::Uniform3fv(p->Loc("u_sunDir"), 1, glm::value_ptr(r.sunDir));
        gl::Uniform3fv(p->Loc("u_sunColor"), 1, glm::value_ptr(r.sunLit));
        gl::Uniform3fv(p->Loc("u_skyAmbient"), 1, glm::value_ptr(r.skyAmbient));
        gl::Uniform3fv(p->Loc("u_groundAmbient"), 1, glm::value_ptr(r.groundAmbient));
        gl::Uniform3fv(p->Loc("u_fogColor"), 1, glm::value_ptr(r.haze));
        gl::Uniform4fv(p->Loc("u_fog"), 1, glm::value_ptr(r.fog));
        gl::Uniform1i(p->Loc("u_shadowMap"), 1);
        gl::Uniform1f(p->Loc("u_shadowTexel"), r.shadowTexel);
        gl::Uniform1i(p->Loc("u_shadowOn"), r.shadowOn ? 1 : 0);
        gl::Uniform1i(p->Loc("u_surface"), 2);
        gl::Uniform1i(p->Loc("u_lightCount"), r.lightCount);
        // The light arrays are sent at their full length, maxLights entries of four floats, and
        // u_lightCount tells how many are in use, so the vectors must always be that long.
        gl::Uniform4fv(p->Loc("u_lightPos"), r.maxLights, r.lightPos.data());
        gl::Uniform4fv(p->Loc("u_lightColor"), r.maxLights, r.lightColor.data());
        gl::Uniform4fv(p->Loc("u_lightDir"), r.maxLights, r.lightDir.data());
      }
      Runs(r.opaqueRuns, meshes_, scene_);
    }
    // Comes after the opaque meshes with the depth test still on, so the sky need not be shaded
    // behind them. GL_LEQUAL lets a sky at the far depth pass against the cleared 1.0.
    if (r.sky) {
      gl::DepthMask(GL_FALSE);
      gl::Disable(GL_CULL_FACE);
      sky_->Use();
      // The inverse takes a screen position back into the world, which gives the sky shader a view
      // direction per pixel without any geometry.
      glm::mat4 inv = glm::inverse(r.viewProj);
      gl::UniformMatrix4fv(sky_->Loc("u_invViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
      gl::Uniform3fv(sky_->Loc("u_camPos"), 1, glm::value_ptr(r.eye));
      gl::Uniform3fv(sky_->Loc("u_zenith"), 1, glm::value_ptr(r.zenith));
      gl::Uniform3fv(sky_->Loc("u_horizon"), 1, glm::value_ptr(r.horizon));
      gl::Uniform3fv(sky_->Loc("u_sunDir"), 1, glm::value_ptr(r.sunDir));
      gl::Uniform3fv(sky_->Loc("u_sunColor"), 1, glm::value_ptr(r.disk));
      gl::Uniform2f(sky_->Loc("u_sunCos"), r.sunCos.x, r.sunCos.y);
      gl::Uniform1f(sky_->Loc("u_stars"), r.stars);
      gl::Uniform1f(sky_->Loc("u_glowOn"), r.glowOn);
      Fullscreen();
      gl::DepthMask(GL_TRUE);
      gl::Enable(GL_CULL_FACE);
    }
    gl::Enable(GL_BLEND);
    // Colour is blended, but the factors zero and one keep the target's alpha as the opaque meshes
    // and the sky wrote it.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl::Disable(GL_CULL_FACE);
    // Labels and transparent meshes are hidden by what lies before them but write no depth, so
    // they never cut holes into one another.
    gl::DepthMask(GL_FALSE);
    Flat(r.sceneFlat, r.viewProj, r);
    // Transparent runs need the programs and uniforms of the lit branch, hence the second
    // condition. Culling returns for them, while the labels before were drawn from both sides.
    if (!r.transparentRuns.empty() && lit) {
      gl::Enable(GL_CULL_FACE);
      Runs(r.transparentRuns, meshes_, scene_);
      gl::Disable(GL_CULL_FACE);
    }
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_TRUE);
    Mark(2);
  }

  // The end of pass `upTo` (1 shadow, 2 scene, 3 post, 4 ui): the time since the last
  // mark goes to the passes from the one after it up to this one.
  void Mark(int upTo) {
    // Without pass timing this does nothing at all, so the normal measurement contains no extra
    // waits.
    if (!finishPasses_) return;
    gl::Finish();
    auto now = Clock::now();
    // The whole span goes into one slot: Mark(2) adds the time since the previous mark to
    // passMs_[1], "scene". Sums grow over frames until ResetPasses.
    passMs_[upTo - 1] += Ms(last_, now);
    last_ = now;
  }

  void Post(const Rec& r) {
    // The texture holding the single-sampled scene: the resolved copy with multisampling,
    // otherwise the scene target itself.
    const GLuint sceneTex = r.samples > 1 ? resolvedTex_ : sceneColor_;
    // 0 resolves straight into the frame and skips the composite below; 1 resolves the whole scene
    // into a texture for the composite; any other value copies nothing here, and the composite
    // samples sceneTex as it is.
    if (r.resolve == 0) {
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      gl::BlitFramebuffer(0, 0, r.sceneW, r.sceneH, 0, 0, r.frameW, r.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (r.resolve == 1) {
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
      gl::BlitFramebuffer(0, 0, r.sceneW, r.sceneH, 0, 0, r.sceneW, r.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (r.glowRun) {
      // Stays on for the whole glow block. It limits blits as well as draws and clears, so each
      // rectangle sets its own scissor before it is processed.
      gl::Enable(GL_SCISSOR_TEST);
      if (!r.glowResolve.empty()) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
        for (const auto& q : r.glowResolve) {
          Scissor(q);
          gl::BlitFramebuffer(q[0], q[1], q[2], q[3], q[0], q[1], q[2], q[3], GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
      }
      gl::ClearColor(0.f, 0.f, 0.f, 0.f);
      // Both glow textures keep their contents between frames, so recorded areas are blackened
      // before anything is drawn there.
      for (int t = 0; t < 2; ++t) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, glowFbo_[t]);
        for (const auto& q : r.glowClear[t]) Scissor(q), gl::Clear(GL_COLOR_BUFFER_BIT);
      }
      // The viewport spans the whole glow target while the scissor picks the part, so texture
      // coordinates are the same as for a full pass.
      gl::Viewport(0, 0, r.glowW, r.glowH);
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindFramebuffer(GL_FRAMEBUFFER, glowFbo_[0]);
      down_->Use();
      // The sampler's name differs between the two variants Prepare can choose, just as the
      // texture target bound below does.
      gl::Uniform1i(down_->Loc(r.glowFromMs ? "u_srcMs" : "u_src"), 0);
      gl::Uniform2f(down_->Loc("u_texel"), 1.f / float(r.sceneW), 1.f / float(r.sceneH));
      if (r.glowFromMs)
        gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, sceneColor_);
      else
        gl::BindTexture(GL_TEXTURE_2D, sceneTex);
      for (const auto& q : r.glowDown) Scissor(q), Fullscreen();
      if (r.glowFromMs) gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
      blur_->Use();
      gl::Uniform1i(blur_->Loc("u_src"), 0);
      // Pass 0 blurs sideways from texture 0 into 1, pass 1 up and down from 1 back into 0. The
      // result thus ends in glowTex_[0], which the add step reads. For a width of 320 the first
      // step is (0.003125, 0).
      for (int pass = 0; pass < 2; ++pass) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, glowFbo_[1 - pass]);
        gl::BindTexture(GL_TEXTURE_2D, glowTex_[pass]);
        gl::Uniform2f(blur_->Loc("u_dir"), pass == 0 ? 1.f / float(r.glowW) : 0.f, pass == 1 ? 1.f / float(r.glowH) : 0.f);
        for (const auto& q : r.glowBlur[pass]) Scissor(q), Fullscreen();
      }
      gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, r.frameW, r.frameH);
    if (r.resolve != 0) {
      composite_->Use();
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, sceneTex);
      gl::Uniform1i(composite_->Loc("u_scene"), 0);
      Fullscreen();
    }
    // Tested apart from glowRun: when the glow passes were skipped but rectangles are recorded,
    // the glow kept in glowTex_[0] is added again.
    if (!r.glowAdd.empty()) {
      gl::Enable(GL_SCISSOR_TEST);
      gl::Enable(GL_BLEND);
      // Glow is added to the picture's colour, so black areas leave it unchanged; alpha is
      // replaced by the shader's output.
      gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
      glowAdd_->Use();
      gl::ActiveTexture(GL_TEXTURE0);
      gl::BindTexture(GL_TEXTURE_2D, glowTex_[0]);
      gl::Uniform1i(glowAdd_->Loc("u_glow"), 0);
      gl::Uniform1f(glowAdd_->Loc("u_glowStrength"), r.glowStrength);
      for (const auto& q : r.glowAdd) Scissor(q), Fullscreen();
      gl::Disable(GL_BLEND);
      gl::Disable(GL_SCISSOR_TEST);
    }
  }

  Mesh meshes_[7], shadowMeshes_[7];
  GLuint instanceVbo_ = 0, flatVao_ = 0, flatVbo_ = 0, emptyVao_ = 0, surfaceTex_ = 0, atlasTex_ = 0;
  GLuint shadowTex_ = 0, shadowFbo_ = 0, stillTex_ = 0, stillFbo_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneColorRb_ = 0, sceneDepth_ = 0, resolvedTex_ = 0, resolvedFbo_ = 0;
  GLuint glowTex_[2] = {}, glowFbo_[2] = {};
  // The key of the last Make; see Prepare.
  std::array<int, 8> made_{};
  std::map<std::string, std::unique_ptr<gl::Program>> programs_;
  // These program pointers are borrowed from programs_ and chosen anew by Prepare for each record;
  // they are never deleted through here.
  gl::Program* scene_[2] = {};
  gl::Program *shadow_ = nullptr, *sky_ = nullptr, *down_ = nullptr, *blur_ = nullptr, *composite_ = nullptr,
              *glowAdd_ = nullptr;
  int drawCalls_ = 0;
  bool finishPasses_ = false;
  double passMs_[4] = {};
  Clock::time_point last_;
};

// Works like Ref: one object for all rows, and null with the reason in `why` when Init fails,
// after which the next call tries again.
EqualWork* Equal(std::string& why) {
  static std::unique_ptr<EqualWork> eq;
  if (!eq) {
    eq = std::make_unique<EqualWork>();
    if (!eq->Init(why)) eq.reset();
  }
  return eq.get();
}

// The view-projection the game's frame used (its main camera, as drawn).
glm::mat4 ViewProj(Engine& e) {
  Camera* cam = e.MainCamera();
  // Without a main camera the identity is returned, so the flat reference still draws the same
  // number of meshes, just without a proper view.
  if (!cam) return glm::mat4(1.f);
  // Uses the drawn pose rather than the current one, so that the reference sees the scene from
  // where the frame was rendered.
  Quat q = cam->transform().drawnRotation();
  Vec3 eye = cam->transform().drawnPosition();
  glm::mat4 view = glm::lookAtLH(eye, eye + q * kForward, q * kUp);
  // The NO variant maps depth to -1..1, GL's own clip range. The field of view is in degrees, and
  // the aspect is 1280 / 720, about 1.78.
  return glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), float(kW) / kH, cam->nearClip, cam->farClip) * view;
}

// The default framebuffer's pixels, RGBA.
std::vector<unsigned char> ScreenPixels() {
  std::vector<unsigned char> px(std::size_t(kW) * kH * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// Indexed by the row's first argument, so the order must agree with the scene range registered
// below. BM_SceneFrame also compares two of these names to decide whether to drive.
const char* const kScenes[] = {"Yukleyici", "Menu", "Oyun_Park", "SerbestSurus"};

// Keeps a driving scene moving between frames so the frame is a driving one.
void Drive(benchscenes::GameScene& s, int frame) {
  s.engine().input().SetDeviceAxis("Gaz", 0.4f);
  // Steering swings between -0.3 and 0.3, one full swing in about 314 frames (2 pi / 0.02). It
  // depends on the frame number alone, so runs repeat the same inputs.
  s.engine().input().SetDeviceAxis("Direksiyon", 0.3f * std::sin(frame * 0.02f));
  s.Frames(1);
}

void BM_SceneFrame(benchmark::State& state) {
  std::string why;
  SdlFrontEnd* front = Front(why);
  // Each object is made only when the one before it exists, so testing the last pointer covers all
  // three and `why` tells about the first failure.
  Reference* ref = front ? Ref(why) : nullptr;
  EqualWork* equal = ref ? Equal(why) : nullptr;
  if (!equal) return state.SkipWithError(("no GL: " + why).c_str());
  const std::string scene = kScenes[state.range(0)];
  const int level = static_cast<int>(state.range(1));
  benchscenes::GameScene s(scene, 1, 1, level);
  const bool driving = scene == "Oyun_Park" || scene == "SerbestSurus";
  auto& r = front->renderer();
  r.SetTargetSize(kW, kH);
  // Recording must be on before the frame is rendered: the record and the mesh list that both
  // references draw from are filled during rendering.
  r.SetRecording(true);
  r.RenderToScreen(s.engine(), kW, kH);  // builds what the first frame needs
  // Targets and programs are built and the reference draws once before timing starts, so that
  // first-use work in the driver does not weigh on the first ratio.
  if (!equal->Prepare(r.record(), why)) return state.SkipWithError(("equal-work reference: " + why).c_str());
  equal->Draw(r.record());
  gl::Finish();
  // A row measures the level it is labelled with; the boot screen applies the stored
  // one itself, so a row that drew at another level would mislead.
  if (r.quality().level != level)
    return state.SkipWithError(("drew at quality level " + std::to_string(r.quality().level)).c_str());
  // Comes after the first frame, which settled the renderer's sample count and 3-D size for this
  // scene and level.
  ref->SetTarget(r.samples(), r.sceneWidth(), r.sceneHeight());
  r.timer().SetEnabled(true);
  r.timer().SetFinishEachPass(std::getenv("CP_BENCH_FINISH_PASSES") != nullptr);
  equal->SetFinishEachPass(std::getenv("CP_BENCH_FINISH_PASSES") != nullptr);
  equal->ResetPasses();
  r.timer().Reset();
  // The renderer outlives the row, so its running counts are noted here and subtracted at the end.
  const int redraws0 = r.shadowRedraws(), reuses0 = r.shadowReuses();
  double game = 0, refMs = 0, equalMs = 0, drawCalls = 0, equalCalls = 0;
  std::vector<double> flatRatios, equalRatios;  // frame by frame
  int frame = 0;
  for (auto _ : state) {
    // The simulation step lies before t0, so the game's time is rendering alone.
    if (driving) Drive(s, frame++);
    auto t0 = Clock::now();
    r.RenderToScreen(s.engine(), kW, kH);
    // Waits until the GL work is done. Without it t1 would mark the moment the commands were
    // handed over, and the remainder would be charged to the reference drawn next.
    gl::Finish();
    auto t1 = Clock::now();
    ref->Draw(r.drawnMeshes(), ViewProj(s.engine()));
    gl::Finish();
    auto t2 = Clock::now();
    // Kept between t2 and t3, in neither program's time, because a changed record may mean new
    // textures or a shader build.
    if (!equal->Prepare(r.record(), why)) {
      // The renderer is shared, so leaving early must still switch recording off for the rows that
      // follow.
      r.SetRecording(false);
      return state.SkipWithError(("equal-work reference: " + why).c_str());
    }
    auto t3 = Clock::now();
    equal->Draw(r.record());
    gl::Finish();
    auto t4 = Clock::now();
    game += Ms(t0, t1);
    refMs += Ms(t1, t2);
    equalMs += Ms(t3, t4);
    // A game frame of 12 ms against a reference of 8 ms gives 1.5. The floor of 1e-6 ms prevents a
    // division by zero.
    flatRatios.push_back(Ms(t0, t1) / std::max(1e-6, Ms(t1, t2)));
    equalRatios.push_back(Ms(t0, t1) / std::max(1e-6, Ms(t3, t4)));
    drawCalls += r.stats().drawCalls;
    equalCalls += equal->drawCalls();
    // Only the game's share is reported as the iteration's time, in seconds, so the minimum time
    // counts game seconds and a row runs longer than that on the clock.
    state.SetIterationTime(Ms(t0, t1) / 1000.0);
  }
  // The sums are saved and pass timing is switched off before the comparison frame below is drawn,
  // which belongs to no iteration.
  double equalPasses[4];
  std::copy(equal->passMs(), equal->passMs() + 4, equalPasses);
  equal->SetFinishEachPass(false);
  // The two pictures of one frame side by side: the share of pixels that differ by more
  // than a little.
  r.RenderToScreen(s.engine(), kW, kH);
  // Must be read before the reference draws, because both programs draw into the default
  // framebuffer. The scene is not stepped in between, so both show the same moment.
  std::vector<unsigned char> mine = ScreenPixels();
  equal->CopyGlyphs(r.record());
  equal->Draw(r.record());
  std::vector<unsigned char> theirs = ScreenPixels();
  std::size_t differ = 0;
  for (std::size_t i = 0; i + 3 < mine.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(mine[i + c]) - int(theirs[i + c])) > 8) {
        // A pixel counts once, as soon as red, green or blue differs by more than 8 of 255: 100
        // against 108 is equal, 100 against 109 differs. Alpha is ignored.
        ++differ;
        break;
      }
  state.counters["equal_differ"] = double(differ) / double(kW * kH);
  {
    // The record now holds the comparison frame, so these counts describe that single frame and
    // are not means.
    const auto& rec = r.record();
    state.counters["scene_runs"] = double(rec.opaqueRuns.size() + rec.transparentRuns.size());
    state.counters["shadow_runs"] = double(rec.stillRuns.size() + rec.movingRuns.size());
    state.counters["given_samples"] = rec.samples > 1 ? rec.givenSamples : 1;
  }
  r.SetRecording(false);
  double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = game / n;
  state.counters["ref_ms"] = refMs / n;
  state.counters["ratio_flat"] = Median(flatRatios);
  state.counters["equal_ms"] = equalMs / n;
  state.counters["ratio_equal"] = Median(equalRatios);
  // Draw calls are summed per frame and averaged, while the statistics read from r.stats() below
  // are those of the last frame rendered.
  state.counters["draw_calls"] = drawCalls / n;
  state.counters["equal_calls"] = equalCalls / n;
  state.counters["triangles"] = r.stats().triangles;
  state.counters["shadow_tris"] = r.stats().shadowTriangles;
  state.counters["lights"] = r.stats().lights;
  state.counters["ui_cover"] = r.stats().uiCoverage;
  state.counters["ui_quads"] = r.stats().flatQuads;
  state.counters["glow_cover"] = r.stats().glowCoverage;
  state.counters["samples"] = r.samples();
  state.counters["quality"] = r.quality().level;
  state.counters["software_column"] = r.rendererClass() == RendererClass::Software ? 1 : 0;
  // Share of frames whose shadow pass drew the still casters anew.
  const int redraws = r.shadowRedraws() - redraws0, reuses = r.shadowReuses() - reuses0;
  // 5 redraws and 15 reuses give 0.25. A scene whose shadow pass counted neither gives 0 instead
  // of dividing by zero.
  state.counters["shadow_redrawn"] = redraws + reuses > 0 ? double(redraws) / double(redraws + reuses) : 0.0;
  for (const auto& p : r.timer().passes())
    if (p.frames > 0) state.counters["gpu_" + p.name] = p.totalMs / p.frames;
  if (std::getenv("CP_BENCH_FINISH_PASSES"))
    for (int i = 0; i < 4; ++i) state.counters[std::string("equal_") + EqualWork::kPassNames[i]] = equalPasses[i] / n;
  // Switches the shared renderer's timer off again, so later rows such as BM_Lights run without
  // it.
  r.timer().SetEnabled(false);
}
// Four scenes at three levels make twelve rows. Manual time is needed because one iteration also
// draws both references, which must not count as the game's time.
BENCHMARK(BM_SceneFrame)
    ->ArgNames({"scene", "quality"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Each iteration renders the same moment twice, first with the extra lights and then without them.
// The simulation is not stepped in the loop, so the difference between the two is the cost of the
// lights.
void BM_Lights(benchmark::State& state) {
  std::string why;
  SdlFrontEnd* front = Front(why);
  if (!front) return state.SkipWithError(("no GL: " + why).c_str());
  benchscenes::GameScene s("Oyun_Park", 1, 1, static_cast<int>(state.range(1)));
  Engine& e = s.engine();
  // Takes the first Environment found and relies on the scene having one.
  e.FindComponents<Environment>().front()->look = EnvironmentLook::Night();
  std::vector<Light*> lights;
  for (int i = 0; i < state.range(0); ++i) {
    auto& o = e.CreateObject("lamba");
    auto& l = o.AddComponent<Light>();
    // Even indices become point lights and odd ones spots, so 8 lights are four of each.
    l.type = i % 2 ? Light::Type::Spot : Light::Type::Point;
    l.range = 10.f;
    l.spotAngle = 60.f;
    l.intensity = 2.f;
    lights.push_back(&l);
  }
  auto& r = front->renderer();
  r.SetTargetSize(kW, kH);
  double with = 0, without = 0;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < lights.size(); ++i) {
      // The lights circle at radius 6 around (0, 1.5, 8), one radian apart, and a full turn takes
      // about 126 frames (2 pi / 0.05). Their movement keeps the frames from being identical.
      float a = 0.05f * frame + float(i);
      lights[i]->transform().SetPosition(Vec3(std::cos(a) * 6.f, 1.5f, 8.f + std::sin(a) * 6.f));
      // Needed in every iteration, since the second half of the previous one switched the lights
      // off.
      lights[i]->SetEnabled(true);
    }
    auto t0 = Clock::now();
    r.RenderToScreen(e, kW, kH);
    gl::Finish();
    auto t1 = Clock::now();
    // Disabled instead of destroyed, so the objects stay in the scene and only their light is
    // missing from the second frame.
    for (Light* l : lights) l->SetEnabled(false);
    r.RenderToScreen(e, kW, kH);
    gl::Finish();
    auto t2 = Clock::now();
    with += Ms(t0, t1);
    without += Ms(t1, t2);
    state.SetIterationTime(Ms(t0, t1) / 1000.0);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["with_ms"] = with / n;
  state.counters["without_ms"] = without / n;
  // The mean extra time shared among the lights: 14 ms with and 10 ms without 8 lights gives 0.5
  // ms each. It is an average over the lights created, however many of them the quality level let
  // through.
  state.counters["ms_per_light"] = lights.empty() ? 0.0 : (with - without) / n / static_cast<double>(lights.size());
}
BENCHMARK(BM_Lights)
    ->ArgNames({"lights", "quality"})
    ->ArgsProduct({{8, 16}, {1, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

