#include "frontend/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/gl/mesh_shapes.h"
#include "platform/alongside.h"
#include "platform/files.h"
#include "frontend/gl/shader_sources.h"
#include "frontend/gl/surface_textures.h"
#include "frontend/gl/ui_painter.h"
#include "platform/application.h"
#include "platform/ui.h"

namespace cp::gl {

namespace {

// Whether any component of the kind is enabled in the scene.
template <class C>
bool AnyEnabled(Engine& engine) {
  for (C* c : engine.FindComponents<C>())
    if (c->enabled()) return true;
  return false;
}

constexpr int kShapes = 7;
// Meshes wider than this are ground, road and scenery: drawn after everything else so
// that what stands on them hides their pixels before they are shaded.
constexpr float kBackdropRadius = 40.f;

// Planes of a view-projection (left-handed clip, GL depth -w..w), normalised.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  bool Sphere(Vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

const Environment* SceneEnvironment(Engine& engine) {
  for (Environment* e : engine.FindComponents<Environment>())
    if (e->enabled()) return e;
  return nullptr;
}

// A rectangle of pixels, [x0, x1) x [y0, y1), rows counted from the bottom as GL does.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
  void Add(const PixelRect& o) {
    if (o.empty()) return;
    if (empty()) {
      *this = o;
      return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
  // Widened by (gx, gy) on each side, kept within w x h.
  PixelRect Grown(int gx, int gy, int w, int h) const {
    return {std::max(0, x0 - gx), std::max(0, y0 - gy), std::min(w, x1 + gx), std::min(h, y1 + gy)};
  }
  // The same region on a grid sx, sy times as fine, rounded outwards.
  PixelRect Scaled(float sx, float sy) const {
    return {static_cast<int>(std::floor(static_cast<float>(x0) * sx)),
            static_cast<int>(std::floor(static_cast<float>(y0) * sy)),
            static_cast<int>(std::ceil(static_cast<float>(x1) * sx)),
            static_cast<int>(std::ceil(static_cast<float>(y1) * sy))};
  }
};

// The pixels of a w x h view that a sphere can cover: the corners of the box around it
// in view space, projected. A sphere reaching in front of the near plane may cover any.
PixelRect SphereOnScreen(const glm::mat4& view, const glm::mat4& proj, float nearClip, Vec3 c, float r, int w,
                         int h) {
  const Vec3 cv(view * Vec4(c, 1.f));
  if (cv.z - r <= nearClip) return {0, 0, w, h};
  Vec2 lo(1e9f), hi(-1e9f);
  for (int k = 0; k < 8; ++k) {
    Vec3 p = cv + Vec3(k & 1 ? r : -r, k & 2 ? r : -r, k & 4 ? r : -r);
    Vec4 clip = proj * Vec4(p, 1.f);
    Vec2 ndc = Vec2(clip) / clip.w;
    lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
  }
  auto px = [](float ndc, int size) { return (std::clamp(ndc, -1.f, 1.f) * 0.5f + 0.5f) * static_cast<float>(size); };
  PixelRect out{static_cast<int>(std::floor(px(lo.x, w))), static_cast<int>(std::floor(px(lo.y, h))),
                static_cast<int>(std::ceil(px(hi.x, w))), static_cast<int>(std::ceil(px(hi.y, h)))};
  return out;
}

// How far the glow spreads beyond the texels that shine (quarter-size texels): the
// blur reaches four each way, the add reads one further.
constexpr int kGlowBlurReach = 4, kGlowAddReach = kGlowBlurReach + 1;
// Every rectangle costs the glow passes a fixed amount on top of its pixels (on a
// software rasteriser, about what a tenth of the frame costs): two rectangles are
// worked as one where that adds less than a tenth of the frame.
constexpr std::size_t kMaxGlowRects = 8;
constexpr float kGlowMergeShare = 0.1f;

// The glow's rectangles in quarter-size texels for what may shine (`shining`, scene
// pixels; `gx`, `gy` texels per pixel): each widened by the texel the downsample reads
// around it, then merged until their added glows lie apart (a texel between them) and
// then while a pair grows by less than kGlowMergeShare of the frame together or there are
// more than kMaxGlowRects (the pair that grows least together first).
std::vector<PixelRect> GlowRects(const std::vector<PixelRect>& shining, float gx, float gy, int w, int h) {
  auto apart = [](const PixelRect& a, const PixelRect& b) {
    const int g = 2 * kGlowAddReach + 1;
    return a.x1 + g <= b.x0 || b.x1 + g <= a.x0 || a.y1 + g <= b.y0 || b.y1 + g <= a.y0;
  };
  std::vector<PixelRect> out;
  // Takes in every rectangle `r` comes near, and near what that grew into, then adds it.
  auto insert = [&](PixelRect r) {
    for (std::size_t i = 0; i < out.size();) {
      if (apart(out[i], r)) {
        ++i;
        continue;
      }
      r.Add(out[i]);
      out[i] = out.back();
      out.pop_back();
      i = 0;
    }
    out.push_back(r);
  };
  for (const PixelRect& s : shining)
    if (!s.empty()) insert(s.Scaled(gx, gy).Grown(1, 1, w, h));
  const long cheap = static_cast<long>(kGlowMergeShare * static_cast<float>(w) * static_cast<float>(h));
  while (out.size() > 1) {
    std::size_t bi = 0, bj = 1;
    long best = -1;
    for (std::size_t i = 0; i < out.size(); ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        PixelRect u = out[i];
        u.Add(out[j]);
        long growth = static_cast<long>(u.area()) - out[i].area() - out[j].area();
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    if (best > cheap && out.size() <= kMaxGlowRects) break;
    PixelRect u = out[bi];
    u.Add(out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bi));
    insert(u);
  }
  return out;
}

// A scissor rectangle, also into `into` while recording.
void GlowScissor(const PixelRect& r, std::vector<GlRenderer::FrameRecord::Rect>* into) {
  gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  if (into) into->push_back({r.x0, r.y0, r.x1, r.y1});
}

// A point or spot light as the scene programs take it: place and range, colour and
// kind (1: spot), the spot's axis and the cosine of half its cone; its distance from
// the eye.
struct PointLight {
  Vec4 pos, color, dir;
  float dist;
};

// The pixels of a w x h view a mesh can cover: the corners of its unit box (every
// shape fits it), projected. A box reaching in front of the near plane may cover any.
PixelRect BoxOnScreen(const glm::mat4& viewProj, const glm::mat4& model, int w, int h) {
  const glm::mat4 m = viewProj * model;
  Vec2 lo(1e9f), hi(-1e9f);
  for (int k = 0; k < 8; ++k) {
    Vec4 clip = m * Vec4(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1.f);
    if (clip.w <= 1e-3f || clip.z < -clip.w) return {0, 0, w, h};
    Vec2 ndc = Vec2(clip) / clip.w;
    lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
  }
  auto px = [](float ndc, int size) { return (std::clamp(ndc, -1.f, 1.f) * 0.5f + 0.5f) * static_cast<float>(size); };
  return {static_cast<int>(std::floor(px(lo.x, w))), static_cast<int>(std::floor(px(lo.y, h))),
          static_cast<int>(std::ceil(px(hi.x, w))), static_cast<int>(std::ceil(px(hi.y, h)))};
}

void SetTextureParams(GLint filter) {
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A square depth texture of `size` texels and a framebuffer that draws into it alone.
bool MakeDepthTarget(int size, GLint filter, GLuint& tex, GLuint& fbo) {
  gl::GenTextures(1, &tex);
  gl::BindTexture(GL_TEXTURE_2D, tex);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  SetTextureParams(filter);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  const bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init(options, error)) return nullptr;
  return r;
}

GlRenderer::~GlRenderer() {
  ReleaseTargets();
  for (auto& m : meshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  }
  for (auto& m : shadowMeshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
  if (flatVao_) gl::DeleteVertexArrays(1, &flatVao_);
  if (flatVbo_) gl::DeleteBuffers(1, &flatVbo_);
  if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
  if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
  if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
  ReleaseShadowCache();
  if (surfaceTex_) gl::DeleteTextures(1, &surfaceTex_);
  atlas_.ReleaseGl();
}

bool GlRenderer::Init(const Options& o, std::string& error) {
  options_ = o;
  // The UI program is needed by every frame; the 3-D and glow programs are built
  // when a frame first needs them, so a screen of widgets starts quickly. The fonts are
  // read meanwhile.
  std::string fontError;
  auto fonts = Alongside([&] { return atlas_.Open(Files(o.assetDir), o.fontRegular, o.fontBold, fontError); });
  for (int kind = 0; kind < 2; ++kind)
    if (!flatProgs_[kind].Build("flat", shaders::kFlatVs, shaders::kFlatFs, o.dialect,
                                {"FLAT_KIND " + std::to_string(kind)}, error))
      return false;
  if (!fonts.get()) {
    error = fontError;
    return false;
  }

  gl::GenBuffers(1, &instanceVbo_);
  // One cached mesh per shape, and a coarser one for the shadow map.
  for (int s = 0; s < 2 * kShapes; ++s) {
    const auto shape = static_cast<MeshShape>(s % kShapes);
    MeshData d = s < kShapes ? BuildShape(shape) : BuildShadowShape(shape);
    MeshBuffers& m = s < kShapes ? meshes_[s] : shadowMeshes_[s - kShapes];    gl::GenVertexArrays(1, &m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::GenBuffers(1, &m.ibo);
    gl::BindVertexArray(m.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                   d.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                   d.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, hub)));
    for (GLuint a = 3; a <= 12; ++a) {
      gl::EnableVertexAttribArray(a);
      gl::VertexAttribDivisor(a, 1);
    }
    m.count = static_cast<GLsizei>(d.indices.size());
  }
  gl::BindVertexArray(0);

  gl::GenVertexArrays(1, &flatVao_);
  gl::GenBuffers(1, &flatVbo_);
  gl::BindVertexArray(flatVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  const GLsizei fs = sizeof(FlatVertex);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, pos)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, local)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  gl::EnableVertexAttribArray(4);
  gl::VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, mode)));
  gl::GenVertexArrays(1, &emptyVao_);
  gl::BindVertexArray(0);

  GLint maxSamples = 1;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = std::max(1, static_cast<int>(maxSamples));
  if (const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER))) {
    rendererName_ = name;
    rendererClass_ = RendererClassOf(rendererName_);
  }
  if (o.qualityColumn) rendererClass_ = *o.qualityColumn;
  SetQuality(QualityFor(kQualityLowest, rendererClass_));
  // The surfaces' texels need no GL: they are made meanwhile, whatever the first frame
  // shows.
  surfacesAhead_ = Alongside([] {
    std::vector<SurfaceMips> all;
    for (int layer = 0; layer < kSurfaceLayers; ++layer) {
      SurfaceMips& mips = all.emplace_back();
      mips.push_back(SurfacePixels(layer));
      for (int size = kSurfaceSize; size > 1; size /= 2) mips.push_back(HalveLayers(mips.back(), size, 1));
    }
    return all;
  });
  return true;
}

void GlRenderer::SetQuality(const QualityPreset& p) {
  if (p.samples != quality_.samples || p.renderScale != quality_.renderScale || p.glow != quality_.glow)
    targetsDirty_ = true;
  if (p.maxLights != quality_.maxLights || p.shadowTaps != quality_.shadowTaps || p.glow != quality_.glow ||
      p.textureDetail != quality_.textureDetail || p.lightHighlights != quality_.lightHighlights ||
      (p.shadowMapSize > 0) != (quality_.shadowMapSize > 0))
    programsDirty_ = true;
  if (p.shadowTaps != quality_.shadowTaps || p.textureDetail != quality_.textureDetail) filtersDirty_ = true;
  quality_ = p;
  samples_ = std::clamp(p.samples, 1, maxSamples_);
  SetTargetSize(width_, height_);  // the scene's size follows the scale
}

void GlRenderer::ApplyQuality(Engine& engine) {
  int level = engine.app().qualityLevel();
  if (level == appliedLevel_) return;
  if (appliedLevel_ == 0)
    engine.log().Info(std::string("quality: the ") + RendererClassName(rendererClass_) + " column (" +
                      rendererName_ + "), level " + std::to_string(level));
  appliedLevel_ = level;
  SetQuality(QualityFor(level, rendererClass_));
}

std::vector<std::string> GlRenderer::SceneDefines(bool lit, int fog) const {
  const int taps = quality_.shadowMapSize > 0 ? quality_.shadowTaps <= 1 ? 1 : quality_.shadowTaps <= 4 ? 4 : 16 : 0;
  return {"MAX_LIGHTS " + std::to_string(std::max(1, quality_.maxLights)),
          "SHADOW_TAPS " + std::to_string(taps),
          std::string("SURFACE_DETAIL ") + (quality_.textureDetail ? "1" : "0"),
          std::string("GLOW ") + (quality_.glow ? "1" : "0"),
          std::string("LIGHTS ") + (lit ? "1" : "0"),
          std::string("LIGHT_HIGHLIGHTS ") + (quality_.lightHighlights ? "1" : "0"),
          "FOG " + std::to_string(fog),
          "TEXTURED 0"};
}

void GlRenderer::RecordTargets(const Instance* instances, std::size_t count) {
  static_assert(sizeof(Instance) == FrameRecord::kInstanceFloats * sizeof(float));
  FrameRecord& r = record_;
  r.sceneW = sceneW_, r.sceneH = sceneH_;
  r.samples = samples_, r.givenSamples = sceneSamples_, r.msTexture = sceneMsTexture_;
  r.shadowSize = shadowSize_;
  r.shadowFilter = quality_.shadowTaps <= 1 ? GL_NEAREST : GL_LINEAR;
  r.surfaceMinFilter = quality_.textureDetail ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  r.glowTargets = quality_.glow;
  r.glowW = glowW_, r.glowH = glowH_;
  const float* f = reinterpret_cast<const float*>(instances);
  r.instances.assign(f, f + count * FrameRecord::kInstanceFloats);
}

bool GlRenderer::EnsureScenePrograms(bool lit, int fog, std::string& error) {
  if (programsDirty_) {
    for (auto& b : sceneBuilt_) b[0] = b[1] = b[2] = false;
    programsDirty_ = false;
  }
  if (sceneBuilt_[lit][fog]) return true;
  std::vector<std::string> defs = SceneDefines(lit, fog);
  for (int t = 0; t < 2; ++t) {
    defs.back() = t ? "TEXTURED 1" : "TEXTURED 0";
    if (!scenePrograms_[lit][fog][t].Build("scene", shaders::kSceneVs, shaders::kSceneFs, options_.dialect, defs, error))
      return false;
  }
  if (!shadowProg_.id() &&
      !shadowProg_.Build("shadow", shaders::kShadowVs, shaders::kShadowFs, options_.dialect, {}, error))
    return false;
  sceneBuilt_[lit][fog] = true;
  return true;
}

bool GlRenderer::EnsurePostPrograms(std::string& error) {
  if (!postBuilt_) {
    if (!glowDownProg_.Build("glow", shaders::kFullscreenVs, shaders::kGlowDownFs, options_.dialect,
                             {"MS_SAMPLES 0"}, error))
      return false;
    if (!blurProg_.Build("blur", shaders::kFullscreenVs, shaders::kBlurFs, options_.dialect, {}, error)) return false;
    if (!compositeProg_.Build("composite", shaders::kFullscreenVs, shaders::kCompositeFs, options_.dialect, {}, error))
      return false;
    if (!glowAddProg_.Build("glow add", shaders::kFullscreenVs, shaders::kGlowAddFs, options_.dialect, {}, error))
      return false;
    postBuilt_ = true;
  }
  if (sceneMsTexture_ && glowDownMsSamples_ != sceneSamples_) {
    if (!glowDownMsProg_.Build("glow", shaders::kFullscreenVs, shaders::kGlowDownFs, options_.dialect,
                               {"MS_SAMPLES " + std::to_string(sceneSamples_)}, error))
      return false;
    glowDownMsSamples_ = sceneSamples_;
  }
  return true;
}

void GlRenderer::EnsureSurfaces(unsigned layers) {
  if ((surfaceLayers_ & layers) == layers) return;
  if (!surfaceTex_) {
    gl::GenTextures(1, &surfaceTex_);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
    int mip = 0;
    for (int size = kSurfaceSize; size >= 1; size /= 2, ++mip)
      gl::TexImage3D(GL_TEXTURE_2D_ARRAY, mip, GL_RGBA8, size, size, kSurfaceLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, mip - 1);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    filtersDirty_ = true;
  }
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Each layer is uploaded the first time a frame shows it. Its mip levels are averaged
  // on the CPU rather than by the driver: a software driver builds them with a shader of
  // its own, compiled on first use, which would hold up the frame.
  if (surfacesAhead_.valid()) surfaceMips_ = surfacesAhead_.get();
  for (int layer = 0; layer < kSurfaceLayers; ++layer) {
    if (!(layers & (1u << layer)) || (surfaceLayers_ & (1u << layer))) continue;
    SurfaceMips& mips = surfaceMips_[static_cast<std::size_t>(layer)];
    for (int size = kSurfaceSize, mip = 0; size >= 1; size /= 2, ++mip)
      gl::TexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        mips[static_cast<std::size_t>(mip)].data());
    mips = {};  // uploaded: the texture holds them now
    surfaceLayers_ |= 1u << layer;
  }
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void GlRenderer::ApplyFilters() {
  if (!filtersDirty_) return;
  filtersDirty_ = false;
  // Trilinear where the level has the texture detail; one mip level per lookup else.
  if (surfaceTex_) {
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
    gl::TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                      quality_.textureDetail ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    gl::BindTexture(GL_TEXTURE_2D_ARRAY, 0);
  }
  // A hard shadow edge compares one texel; a soft one lets the hardware filter 2 x 2.
  if (shadowTex_) {
    GLint f = quality_.shadowTaps <= 1 ? GL_NEAREST : GL_LINEAR;
    gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    gl::BindTexture(GL_TEXTURE_2D, 0);
  }
}

bool GlRenderer::MakeShadowMap(std::string& error) {
  const int size = quality_.shadowMapSize;
  if (size == shadowSize_) return true;
  if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
  if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
  shadowTex_ = shadowFbo_ = 0;
  ReleaseShadowCache();
  shadowSize_ = size;
  if (size <= 0) return true;
  // Compared in hardware with linear filtering: every tap is a soft 2 x 2 lookup.
  bool ok = MakeDepthTarget(size, GL_LINEAR, shadowTex_, shadowFbo_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  filtersDirty_ = true;
  if (!ok) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  return MakeShadowCache(error);
}

bool GlRenderer::MakeShadowCache(std::string& error) {
  ReleaseShadowCache();
  if (MakeDepthTarget(shadowSize_, GL_NEAREST, cache_.tex, cache_.fbo)) return true;
  error = "the shadow cache framebuffer is incomplete";
  return false;
}

void GlRenderer::ReleaseShadowCache() {
  if (cache_.tex) gl::DeleteTextures(1, &cache_.tex);
  if (cache_.fbo) gl::DeleteFramebuffers(1, &cache_.fbo);
  cache_ = ShadowCache{};
}

bool GlRenderer::SplitCasters(const glm::mat4& frame) {
  constexpr int kSettleFrames = 30;
  using Entry = ShadowCache::Entry;
  stillCasters_.clear();
  movingCasters_.clear();
  if (!shadowCacheOn_) {
    movingCasters_ = casters_;
    return false;
  }
  auto same = [](const Entry& e, const Item& it) {
    return e.shape == it.shape && std::memcmp(e.model, it.inst.model, sizeof(e.model)) == 0;
  };
  // This frame's casters by owner, and whether each stands where it stood last frame.
  std::vector<Entry> now;
  now.reserve(casters_.size());
  for (const Item& it : casters_) {
    Entry e{it.owner, it.shape, {}};
    std::memcpy(e.model, it.inst.model, sizeof(e.model));
    now.push_back(e);
  }
  std::vector<std::size_t> order(casters_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::less<const void*> before;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return before(now[a].owner, now[b].owner); });

  // Kept while the frame is the same and every caster it holds is still there, in place.
  bool keep = cache_.valid && cache_.frame == frame;
  std::size_t matched = 0;
  if (keep) {
    auto s = cache_.still.begin();
    auto last = lastCasters_.begin();
    std::size_t settled = 0;  // drawn as moving, but where they were last frame
    for (std::size_t i : order) {
      const Item& it = casters_[i];
      while (s != cache_.still.end() && before(s->owner, it.owner)) ++s;
      if (s != cache_.still.end() && s->owner == it.owner && same(*s, it)) {
        ++matched;
        continue;
      }
      movingCasters_.push_back(it);
      while (last != lastCasters_.end() && before(last->owner, it.owner)) ++last;
      if (last != lastCasters_.end() && last->owner == it.owner && same(*last, it)) ++settled;
    }
    keep = matched == cache_.still.size();
    // What has come to rest joins the still part once it has stayed put for half a second.
    cache_.settledFrames = settled > 0 ? cache_.settledFrames + 1 : 0;
    if (cache_.settledFrames >= kSettleFrames) keep = false;
  }
  if (!keep) {
    // Drawn anew from what has not moved since the last frame (everything, at first).
    movingCasters_.clear();
    cache_.still.clear();
    auto last = lastCasters_.begin();
    for (std::size_t i : order) {
      const Item& it = casters_[i];
      while (last != lastCasters_.end() && before(last->owner, it.owner)) ++last;
      bool moved = lastCasters_.empty() ? false
                   : last == lastCasters_.end() || last->owner != it.owner || !same(*last, it);
      if (moved) {
        movingCasters_.push_back(it);
      } else {
        stillCasters_.push_back(it);
        cache_.still.push_back(now[i]);
      }
    }
    cache_.frame = frame;
    cache_.valid = true;
    cache_.settledFrames = 0;
    ++shadowRedraws_;
  } else {
    ++shadowReuses_;
  }
  lastCasters_.clear();
  for (std::size_t i : order) lastCasters_.push_back(now[i]);
  return !keep;
}

void GlRenderer::ReleaseTarget(Target& t) {
  if (t.fbo) gl::DeleteFramebuffers(1, &t.fbo);
  if (t.color) {
    if (t.colorIsTexture)
      gl::DeleteTextures(1, &t.color);
    else
      gl::DeleteRenderbuffers(1, &t.color);
  }
  if (t.depth) gl::DeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

void GlRenderer::ReleaseTargets() {
  ReleaseTarget(scene_);
  ReleaseTarget(resolved_);
  ReleaseTarget(final_);
  ReleaseTarget(glow_[0]);
  ReleaseTarget(glow_[1]);
  readFbo_ = 0;
}

bool GlRenderer::MakeTargets(std::string& error) {
  ReleaseTargets();
  auto check = [&](const char* what) {
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    error = std::string("the ") + what + " framebuffer is incomplete";
    return false;
  };
  auto texture = [&](Target& t, int w, int h) {
    gl::GenFramebuffers(1, &t.fbo);
    gl::GenTextures(1, &t.color);
    t.colorIsTexture = true;
    gl::BindTexture(GL_TEXTURE_2D, t.color);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetTextureParams(GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  };
  bool ok = true;
  sceneMsTexture_ = false;
  if (samples_ > 1) {
    gl::GenFramebuffers(1, &scene_.fbo);
    // Where the driver has multisampled textures, the glow reads what shines straight
    // from the scene instead of resolving it a second time.
    sceneMsTexture_ = quality_.glow && options_.dialect == ShaderDialect::Glsl330Core && gl::TexImage2DMultisample;
    if (sceneMsTexture_) {
      gl::GenTextures(1, &scene_.color);
      scene_.colorIsTexture = true;
      gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, scene_.color);
      gl::TexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples_, GL_RGBA8, sceneW_, sceneH_, GL_TRUE);
      gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    } else {
      gl::GenRenderbuffers(1, &scene_.color);
      gl::BindRenderbuffer(GL_RENDERBUFFER, scene_.color);
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, sceneW_, sceneH_);
    }
    gl::GenRenderbuffers(1, &scene_.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    if (sceneMsTexture_)
      gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, scene_.color, 0);
    else
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.color);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
    ok = ok && check("scene");
    // A driver may give more samples than asked for; the glow averages them all.
    GLint given = samples_;
    gl::GetIntegerv(GL_SAMPLES, &given);
    sceneSamples_ = std::max(1, static_cast<int>(given));
    texture(resolved_, sceneW_, sceneH_);
    ok = ok && check("resolve");
  } else {
    texture(scene_, sceneW_, sceneH_);
    gl::GenRenderbuffers(1, &scene_.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, scene_.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneW_, sceneH_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
    ok = ok && check("scene");
  }
  if (quality_.glow) {
    glowW_ = std::max(1, sceneW_ / 4), glowH_ = std::max(1, sceneH_ / 4);
    for (Target& g : glow_) {
      texture(g, glowW_, glowH_);
      ok = ok && check("glow");
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  targetsDirty_ = false;
  return ok;
}

float GlRenderer::renderScale() const { return std::clamp(std::min(quality_.renderScale, scaleCap_), 0.25f, 1.f); }

void GlRenderer::SetScaleCap(float cap) {
  if (cap == scaleCap_) return;
  scaleCap_ = cap;
  SetTargetSize(width_, height_);
}

void GlRenderer::SetTargetSize(int w, int h) {
  w = std::max(1, w), h = std::max(1, h);
  const float scale = renderScale();
  int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
  int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
  if (w == width_ && h == height_ && sw == sceneW_ && sh == sceneH_) return;
  width_ = w, height_ = h, sceneW_ = sw, sceneH_ = sh;
  targetsDirty_ = true;
}

void GlRenderer::BindInstances(MeshBuffers& m, std::size_t first) {
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei st = sizeof(Instance);
  auto at = [&](std::size_t off) { return reinterpret_cast<void*>(first * sizeof(Instance) + off); };
  for (GLuint c = 0; c < 4; ++c)
    gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, model) + c * 16));
  for (GLuint c = 0; c < 3; ++c)
    gl::VertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, normal) + c * 12));
  gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, color)));
  gl::VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, emission)));
  gl::VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, params)));
}

void GlRenderer::WorldTextQuads(const WorldText& w) {
  // Rasterised this many pixels to a line of text, whatever its size in metres: sharp on a
  // sign seen up close, and one size of glyphs for every sign.
  constexpr float kPiksel = 64.f;
  if (w.fontSize <= 0.f) return;
  const float ppm = kPiksel / w.fontSize;
  atlas_.SetPixelScale(ppm);
  text::Style st{w.bold, w.color, w.fontSize, w.letterSpacing};
  const auto lines = text::Layout(text::PlainText(w.text, st), atlas_, w.width, w.fontSize);
  const Transform& t = w.transform();
  const Vec3 o = t.drawnPosition(), sc = t.lossyScale();
  const Quat q = t.drawnRotation();
  auto world = [&](float x, float y) { return o + q * (Vec3(x, y, 0.f) * sc); };
  float total = 0.f;
  for (auto& ln : lines) total += text::LineHeight(ln.size);
  float top = total * 0.5f;
  for (auto& ln : lines) {
    const float baseline = top - text::Ascent(ln.size);
    top -= text::LineHeight(ln.size);
    const float half = w.width > 0.f ? w.width * 0.5f : ln.width * 0.5f;
    const float x0 = w.align == TextAlign::Left ? -half : w.align == TextAlign::Right ? half - ln.width : -ln.width * 0.5f;
    for (auto& g : ln.glyphs) {
      if (g.code == U' ') continue;
      const FontAtlas::Glyph* gl = atlas_.Get(g.code, g.style.bold, FontAtlas::PixelSize(g.style.size, ppm));
      if (!gl || gl->w == 0) continue;
      const float gx = x0 + g.x + static_cast<float>(gl->left) / ppm;
      const float gy1 = baseline + static_cast<float>(gl->top) / ppm;
      const float gy0 = gy1 - static_cast<float>(gl->h) / ppm;
      const float gx1 = gx + static_cast<float>(gl->w) / ppm;
      Vec3 c[4] = {world(gx, gy0), world(gx1, gy0), world(gx1, gy1), world(gx, gy1)};
      Vec2 uv0(static_cast<float>(gl->x), static_cast<float>(gl->y + gl->h));
      Vec2 uv1(static_cast<float>(gl->x + gl->w), static_cast<float>(gl->y));
      batch_.Glyph(c, uv0, uv1, ToVec4(g.style.color));
    }
  }
}

void GlRenderer::DrawFlat(const glm::mat4& mvp) {
  if (batch_.vertices.empty()) return;
  bool iconsHere = false;
  for (std::size_t i = 0; i < batch_.vertices.size() && !iconsHere; i += 6)
    iconsHere = FlatKind(static_cast<FlatMode>(static_cast<int>(batch_.vertices[i].mode[0] + 0.5f))) == 2;
  if (iconsHere && !flatProgs_[2].id() && iconError_.empty()) {
    std::string err;
    if (!flatProgs_[2].Build("flat icons", shaders::kFlatVs, shaders::kFlatFs, options_.dialect, {"FLAT_KIND 2"}, err))
      iconError_ = err;
  }
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, atlas_.texture());
  gl::BindVertexArray(flatVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  std::size_t bytes = batch_.vertices.size() * sizeof(FlatVertex);
  if (bytes > flatCapacity_) {
    flatCapacity_ = std::max(bytes, flatCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatCapacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.vertices.data());
  // Runs of one kind, in the batch's order (it is the painting order).
  const bool haveIcons = flatProgs_[2].id() != 0;
  auto kind = [&](std::size_t quad) {
    int k = FlatKind(static_cast<FlatMode>(static_cast<int>(batch_.vertices[quad * 6].mode[0] + 0.5f)));
    return k == 2 && !haveIcons ? 0 : k;
  };
  const std::size_t quads = batch_.vertices.size() / 6;
  std::size_t q = 0;
  while (q < quads) {
    std::size_t e = q + 1;
    const int k = kind(q);
    while (e < quads && kind(e) == k) ++e;
    Program& prog = flatProgs_[k];
    prog.Use();
    gl::UniformMatrix4fv(prog.Loc("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    gl::Uniform1i(prog.Loc("u_atlas"), 0);
    gl::Uniform2f(prog.Loc("u_atlasSize"), static_cast<float>(atlas_.width()), static_cast<float>(atlas_.height()));
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(q * 6), static_cast<GLsizei>((e - q) * 6));
    stats_.drawCalls++;
    q = e;
  }
  stats_.flatQuads += static_cast<int>(quads);
}

GLuint GlRenderer::FinalTarget() {
  if (!final_.fbo) {
    gl::GenFramebuffers(1, &final_.fbo);
    gl::GenRenderbuffers(1, &final_.color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, final_.color);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, final_.color);
  }
  return final_.fbo;
}

void GlRenderer::Fullscreen() {
  gl::BindVertexArray(emptyVao_);
  gl::DrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls++;
}

void GlRenderer::Render(Engine& engine) { Frame(engine, false, width_, height_); }

void GlRenderer::RenderToScreen(Engine& engine, int screenW, int screenH) {
  Frame(engine, true, std::max(1, screenW), std::max(1, screenH));
}

// What the passes of one frame share: where the frame goes, the view, the lights, the
// sun's shadow volume, and what sorting the meshes decided for the passes after it.
struct GlRenderer::FrameContext {
  FrameContext(Engine& e, FrameRecord* r, bool screen, int w, int h)
      : engine(e), rec(r), toScreen(screen), frameW(w), frameH(h) {}
  Engine& engine;
  FrameRecord* rec;  // while recording
  bool toScreen;     // into the window's framebuffer, else into the off-screen frame
  int frameW, frameH;
  std::string err;  // why a pass could not run

  // The scene's look; without one the camera's clear colour and the defaults' light.
  const Environment* env = nullptr;
  EnvironmentLook look;
  bool anySprite = false;

  // The view.
  Vec3 eye{0.f, 6.f, -12.f}, fwd = glm::normalize(Vec3(0.f, -0.35f, 1.f)), up = kUp;
  float fov = 60.f, nearClip = 0.3f, farClip = 1000.f;
  Vec4 clear{0.53f, 0.71f, 0.86f, 1.f};
  glm::mat4 view{1.f}, proj{1.f}, viewProj{1.f};
  Frustum frustum{glm::mat4(1.f)};

  // The sun (the first directional light, else a default one that lights nothing but
  // the haze's direction) and the point and spot lights nearest the eye, at most the
  // level's number.
  Vec3 sunDir = FromEuler(Vec3(50.f, -30.f, 0.f)) * kForward;
  Vec3 sunColor{1.f, 0.96f, 0.88f};
  bool haveSun = false;
  std::vector<PointLight> points;
  std::size_t maxLights = 1;

  // The sun's shadow volume and what casts into it.
  bool shadows = false;    // the level has a shadow map
  float shadowHalf = 0.f;  // half the volume's width, metres
  glm::mat4 lightViewProj{1.f};
  Frustum shadowBox{glm::mat4(1.f)};
  float minCaster = 0.f;     // casters smaller than this show nothing in the map
  bool shadowOn = false;     // the map is drawn this frame
  bool redrawStill = false;  // and its still part anew

  // The meshes: where the opaque emissive ones may glow (scene pixels), the surface
  // layers the visible ones use, and where each list starts in the uploaded instances.
  std::vector<PixelRect> shining;
  unsigned texturedLayers = 0;
  bool any3d = false;
  bool lit = false;  // point or spot lights light the frame
  int fog = 0;
  Program* scenePrograms = nullptr;  // [textured]
  std::size_t stillBase = 0, opaqueBase = 0, transBase = 0;

  // After the scene: its texture, where the frame goes, and the glow's rectangles
  // (quarter-size texels) and their adds over the frame (frame pixels).
  bool glow = false;
  Vec3 haze{0.f};
  bool scaled = false;
  float glowStrength = 1.f;
  const Target* sceneTex = nullptr;
  GLuint target = 0;
  std::vector<PixelRect> glowing, adds;
};

void GlRenderer::Frame(Engine& engine, bool toScreen, int screenW, int screenH) {
  stats_ = {};
  drawn_.clear();
  if (recording_) record_ = FrameRecord{};
  ApplyQuality(engine);
  FrameContext f(engine, recording_ ? &record_ : nullptr, toScreen, toScreen ? screenW : width_,
                 toScreen ? screenH : height_);
  // The 3-D's targets and the shadow map are made for the first frame that may draw in
  // 3-D: a screen of UI alone (the boot screen's first frame) does not wait for them.
  f.env = SceneEnvironment(engine);
  f.anySprite = AnyEnabled<SpriteRenderer>(engine);
  const bool may3d = f.env || f.anySprite || AnyEnabled<MeshRenderer>(engine);
  if (may3d && ((targetsDirty_ && !MakeTargets(f.err)) || !MakeShadowMap(f.err))) {
    engine.log().Error("renderer: " + f.err);
    return;
  }
  timer_.BeginFrame();
  atlas_.BeginFrame();

  PlaceCamera(f);
  GatherLights(f);
  PlaceShadowVolume(f);
  GatherMeshes(f);
  if (!PrepareScene(f) || !Draw3d(f)) {
    engine.log().Error("renderer: " + f.err);
    timer_.EndFrame();
    return;
  }
  UiPass(f);
  timer_.EndFrame();
  rendered_ = !toScreen;
}

bool GlRenderer::Draw3d(FrameContext& f) {
  if (!f.any3d && !f.anySprite) {
    ClearPass(f);
    return true;
  }
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Triangles face out with (b - a) x (c - a); through a left-handed view that is
  // clockwise on screen.
  gl::FrontFace(GL_CW);
  gl::Disable(GL_BLEND);

  ShadowPass(f);
  OpaquePass(f);
  if (!SkyPass(f)) return false;
  SpritePass(f);
  TransparentPass(f);
  if (!ResolvePass(f)) return false;
  GlowPass(f);
  CompositePass(f);
  return true;
}

// The eye, the view and the projection at the 3-D scene's size.
void GlRenderer::PlaceCamera(FrameContext& f) {
  if (Camera* cam = f.engine.MainCamera()) {
    const Transform& t = cam->transform();
    Quat q = t.drawnRotation();
    f.eye = t.drawnPosition() + q * cam->viewOffset;
    if (cam->viewYaw != 0.f) q = AngleAxis(cam->viewYaw, kUp) * q;
    if (cam->viewPitch != 0.f) q = q * AngleAxis(-cam->viewPitch, kRight);
    if (cam->viewRoll != 0.f) q = q * AngleAxis(cam->viewRoll, kForward);
    f.fwd = q * kForward;
    f.up = q * kUp;
    f.fov = cam->fieldOfView;
    f.nearClip = std::max(0.01f, cam->nearClip);
    f.farClip = std::max(f.nearClip + 0.1f, cam->farClip);
    f.clear = cam->clearColor;
  }
  if (f.env) f.look = f.env->look;
  const float aspect = static_cast<float>(sceneW_) / static_cast<float>(sceneH_);
  f.view = glm::lookAtLH(f.eye, f.eye + f.fwd, f.up);
  f.proj = glm::perspectiveLH_NO(glm::radians(std::clamp(f.fov, 1.f, 179.f)), aspect, f.nearClip, f.farClip);
  f.viewProj = f.proj * f.view;
  f.frustum = Frustum(f.viewProj);
}

// The sun, and the point and spot lights that reach into the view, nearest first.
void GlRenderer::GatherLights(FrameContext& f) {
  for (Light* l : f.engine.FindComponents<Light>()) {
    if (!l->enabled()) continue;
    if (l->type == Light::Type::Directional) {
      if (f.haveSun) continue;
      f.haveSun = true;
      f.sunDir = l->transform().drawnRotation() * kForward;
      f.sunColor = Vec3(l->color) * l->intensity;
    } else {
      glm::mat4 m = l->transform().drawnLocalToWorld();
      Vec3 p(m[3]);
      float range = std::max(0.01f, l->range);
      if (!f.frustum.Sphere(p, range)) continue;  // lights nothing in view
      Vec3 c = Vec3(l->color) * l->intensity;
      bool spot = l->type == Light::Type::Spot;
      float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f));
      f.points.push_back({Vec4(p, range), Vec4(c, spot ? 1.f : 0.f), Vec4(glm::normalize(Vec3(m[2])), cosHalf),
                          glm::length(p - f.eye)});
    }
  }
  if (f.env) f.sunColor *= f.look.sunlight;
  std::stable_sort(f.points.begin(), f.points.end(),
                   [](const PointLight& a, const PointLight& b) { return a.dist < b.dist; });
  f.maxLights = static_cast<std::size_t>(std::max(1, quality_.maxLights));
  if (f.points.size() > f.maxLights) f.points.resize(f.maxLights);
  stats_.lights = static_cast<int>(f.points.size());
}

// Shadow volume: a box around what the camera sees nearby. It turns with the sun only
// and moves in whole steps of about an eighth of its size, each a whole number of texels,
// so the still casters' shadows can be kept from one frame to the next and never crawl.
// It is widened by half a step to still hold the box around the exact centre.
void GlRenderer::PlaceShadowVolume(FrameContext& f) {
  f.shadows = shadowSize_ > 0;
  const float radius = std::min(quality_.shadowDistance, f.farClip) * 0.5f;
  const Vec3 centre = f.eye + f.fwd * radius * 0.8f;
  const Vec3 lightUp = std::abs(f.sunDir.y) > 0.99f ? kForward : kUp;
  f.shadowHalf = radius * (1.f + 1.f / 16.f);
  const float half = f.shadowHalf;
  glm::mat4 lightView = glm::lookAtLH(Vec3(0.f), f.sunDir, lightUp);
  Vec3 c(lightView * Vec4(centre, 1.f));
  const float texel = 2.f * half / static_cast<float>(std::max(1, shadowSize_));
  const float step = texel * std::max(1.f, std::round(radius / 8.f / texel));
  const float depthStep = 50.f;
  Vec3 q(std::round(c.x / step) * step, std::round(c.y / step) * step, std::round(c.z / depthStep) * depthStep);
  glm::mat4 lightProj = glm::orthoLH_NO(q.x - half, q.x + half, q.y - half, q.y + half, q.z - 199.f, q.z + 200.f);
  f.lightViewProj = lightProj * lightView;
  f.shadowBox = Frustum(f.lightViewProj);
  f.minCaster = f.shadows ? 2.f * half / static_cast<float>(shadowSize_) * 1.5f : 0.f;
}

// Every enabled mesh sorted into what the passes draw: the shadow's casters (split into
// the still and the moving ones), the opaque meshes and the transparent ones.
void GlRenderer::GatherMeshes(FrameContext& f) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  for (MeshRenderer* mr : f.engine.FindComponents<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    const Transform& t = mr->transform();
    glm::mat4 model = t.drawnLocalToWorld() * glm::scale(glm::mat4(1.f), mr->size);
    Vec3 centreW(model[3]);
    float r = 0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                               glm::dot(Vec3(model[2]), Vec3(model[2])));
    const Material* mat = mr->material.get();
    Vec4 color = mat ? mat->color : Vec4(0.8f, 0.8f, 0.8f, 1.f);
    // A caster smaller than a few texels of the shadow map (a lamp lens, a trim) casts
    // nothing the map could show.
    bool caster =
        f.shadows && mr->castShadows && color.a > 0.5f && r > f.minCaster && f.shadowBox.Sphere(centreW, r);
    bool visible = f.frustum.Sphere(centreW, r);
    if (!visible) stats_.culled++;
    if (!caster && !visible) continue;
    Item it;
    it.shape = static_cast<int>(mr->shape);
    it.depth = glm::dot(centreW - f.eye, f.fwd);
    it.sortKey = it.depth + (r > kBackdropRadius ? 1e7f : 0.f);
    it.owner = mr;
    it.centre = centreW;
    it.radius = r;
    std::memcpy(it.inst.model, glm::value_ptr(model), sizeof(it.inst.model));
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(it.inst.normal, glm::value_ptr(nm), sizeof(it.inst.normal));
    Vec4 em = mat ? mat->emission : Vec4(0.f);
    float rough = mat ? mat->roughness : 0.6f, metal = mat ? mat->metallic : 0.f;
    for (int i = 0; i < 4; ++i) it.inst.color[i] = color[i], it.inst.emission[i] = em[i];
    it.inst.params[0] = rough, it.inst.params[1] = metal, it.inst.params[2] = 0.f, it.inst.params[3] = 1.f;
    if (mat && !mat->texture.empty()) SetSurface(f, it, *mat, visible);
    if (caster) casters_.push_back(it);
    if (!visible) continue;
    if (quality_.glow && color.a >= 0.999f && std::max({em.r, em.g, em.b}) > 0.f)
      f.shining.push_back(BoxOnScreen(f.viewProj, model, sceneW_, sceneH_));
    (color.a < 0.999f ? transparent_ : opaque_).push_back(it);
    drawn_.push_back({mr->shape, model});
  }
  // Front to back within each shape's run, the backdrop last: hidden pixels are
  // rejected by the depth test before they are shaded.
  auto byRun = [](const Item& a, const Item& b) {
    bool ba = a.sortKey >= 1e6f, bb = b.sortKey >= 1e6f;
    if (ba != bb) return bb;
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.textured() != b.textured()) return b.textured();
    return a.sortKey < b.sortKey;
  };
  std::sort(opaque_.begin(), opaque_.end(), byRun);
  f.shadowOn = f.shadows && f.haveSun && !casters_.empty();
  f.redrawStill = f.shadowOn && SplitCasters(f.lightViewProj);
  auto byShape = [](const Item& a, const Item& b) { return a.shape < b.shape; };
  std::sort(stillCasters_.begin(), stillCasters_.end(), byShape);
  std::sort(movingCasters_.begin(), movingCasters_.end(), byShape);
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  stats_.meshes = static_cast<int>(opaque_.size() + transparent_.size());
}

// The surface texture layer a mesh's material names (a warning, once, for a name there
// is no layer of).
void GlRenderer::SetSurface(FrameContext& f, Item& it, const Material& mat, bool visible) {
  const int layer = SurfaceLayer(mat.texture);
  if (layer >= 0) {
    it.inst.params[2] = static_cast<float>(layer + 1);
    it.inst.params[3] = kSurfaceTileMetres * std::max(0.01f, mat.textureScale);
    if (visible) f.texturedLayers |= 1u << layer;
  } else if (std::find(unknownTextures_.begin(), unknownTextures_.end(), mat.texture) == unknownTextures_.end()) {
    unknownTextures_.push_back(mat.texture);
    f.engine.log().Warning("renderer: material \"" + mat.name + "\" names an unknown texture \"" + mat.texture +
                           "\"; drawn without one");
  }
}

// The programs, surface layers and filters the frame needs, and every instance of the
// frame's meshes in one upload: the moving casters, the still ones, the opaque meshes,
// the transparent ones.
bool GlRenderer::PrepareScene(FrameContext& f) {
  f.any3d = !opaque_.empty() || !transparent_.empty() || f.env;
  // Frames without point or spot lights take programs without the lights' loop.
  f.lit = !f.points.empty();
  // The haze as the frame has it: a look's between its start and end (none when they
  // meet), else thickening with distance.
  f.fog = f.env ? (f.look.fogEnd > f.look.fogStart ? 1 : 0) : 2;
  f.scenePrograms = scenePrograms_[f.lit][f.fog];
  if (f.any3d && !EnsureScenePrograms(f.lit, f.fog, f.err)) return false;
  if (f.texturedLayers) EnsureSurfaces(f.texturedLayers);
  ApplyFilters();

  upload_.clear();
  f.stillBase = movingCasters_.size();
  f.opaqueBase = f.stillBase + stillCasters_.size();
  f.transBase = f.opaqueBase + opaque_.size();
  for (auto* list : {&movingCasters_, &stillCasters_, &opaque_, &transparent_})
    for (auto& it : *list) upload_.push_back(it.inst);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  std::size_t bytes = upload_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
  if (f.rec) RecordTargets(upload_.data(), upload_.size());
  return true;
}

// Runs of one shape (and, with `splitTextured`, all textured or all plain) become one
// instanced draw. Textured meshes have a program of their own: a software rasteriser
// would work through the texture lookups for every pixel of every mesh otherwise.
void GlRenderer::DrawRuns(const FrameContext& f, const std::vector<Item>& items, std::size_t base, int& triangles,
                          MeshBuffers* meshes, bool splitTextured, std::vector<FrameRecord::Run>* recRuns) {
  std::size_t i = 0;
  while (i < items.size()) {
    std::size_t j = i + 1;
    while (j < items.size() && items[j].shape == items[i].shape &&
           (!splitTextured || items[j].textured() == items[i].textured()))
      ++j;
    if (splitTextured) f.scenePrograms[items[i].textured() ? 1 : 0].Use();
    MeshBuffers& m = meshes[items[i].shape];
    BindInstances(m, base + i);
    gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
    stats_.drawCalls++;
    triangles += static_cast<int>(j - i) * m.count / 3;
    if (recRuns)
      recRuns->push_back({items[i].shape, splitTextured && items[i].textured(), static_cast<int>(base + i),
                          static_cast<int>(j - i)});
    i = j;
  }
}

// Nothing in three dimensions (menus, the boot screen): the clear colour under the UI.
void GlRenderer::ClearPass(FrameContext& f) {
  readFbo_ = f.toScreen ? 0 : FinalTarget();
  gl::BindFramebuffer(GL_FRAMEBUFFER, readFbo_);
  gl::Viewport(0, 0, f.frameW, f.frameH);
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(f.clear.r, f.clear.g, f.clear.b, 1.f);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  if (f.rec) f.rec->clear = Vec4(Vec3(f.clear), 1.f);
  timer_.Mark("clear");
}

// The sun's shadow map: the still casters' part drawn anew when it must be (or taken
// back from the cache where the moving casters were drawn over it), then the moving
// casters over it.
void GlRenderer::ShadowPass(FrameContext& f) {
  FrameRecord* rec = f.rec;
  if (rec) {
    rec->scene3d = true;
    rec->shadowOn = f.shadowOn;
    rec->cacheOff = !shadowCacheOn_;
    rec->lightViewProj = f.lightViewProj;
  }
  if (f.shadowOn) {
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.f);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
    shadowProg_.Use();
    gl::UniformMatrix4fv(shadowProg_.Loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    // Every shape is closed or, like planes and quads, has a face each way: the faces
    // turned from the sun lie behind faces turned towards it and never reach the
    // map, so culling them leaves it as it is, at half the triangles filled.
    int* d = cache_.dirty;
    if (!shadowCacheOn_) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
    } else if (f.redrawStill) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      DrawRuns(f, stillCasters_, f.stillBase, stats_.shadowTriangles, shadowMeshes_, false,
               rec ? &rec->stillRuns : nullptr);
      if (rec) rec->stillRedrawn = true;
      d[0] = d[1] = 0, d[2] = d[3] = shadowSize_;
    }
    // Back to the still part where something was drawn over it (nothing but the
    // cleared map when nothing stands still).
    if (shadowCacheOn_ && d[2] > d[0] && d[3] > d[1]) {
      if (rec) rec->restore = {d[0], d[1], d[2], d[3]}, rec->restoreByClear = cache_.still.empty();
      if (cache_.still.empty()) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(d[0], d[1], d[2] - d[0], d[3] - d[1]);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::Disable(GL_SCISSOR_TEST);
      } else {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, cache_.fbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        gl::BlitFramebuffer(d[0], d[1], d[2], d[3], d[0], d[1], d[2], d[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      }
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    DrawMovingCasters(f);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
  }
  timer_.Mark("shadow");
}

// The moving casters over the map's still part, and where they were drawn (in texels,
// with a texel to spare on each side) for the next frame to put back.
void GlRenderer::DrawMovingCasters(FrameContext& f) {
  int* d = cache_.dirty;
  d[0] = d[1] = shadowSize_, d[2] = d[3] = 0;
  if (movingCasters_.empty()) return;
  DrawRuns(f, movingCasters_, 0, stats_.shadowTriangles, shadowMeshes_, false, f.rec ? &f.rec->movingRuns : nullptr);
  const float toTexels = 0.5f * static_cast<float>(shadowSize_);
  for (const Item& it : movingCasters_) {
    Vec4 p = f.lightViewProj * Vec4(it.centre, 1.f);
    const float r = it.radius / f.shadowHalf;
    d[0] = std::min(d[0], static_cast<int>(std::floor((p.x - r + 1.f) * toTexels)) - 1);
    d[1] = std::min(d[1], static_cast<int>(std::floor((p.y - r + 1.f) * toTexels)) - 1);
    d[2] = std::max(d[2], static_cast<int>(std::ceil((p.x + r + 1.f) * toTexels)) + 1);
    d[3] = std::max(d[3], static_cast<int>(std::ceil((p.y + r + 1.f) * toTexels)) + 1);
  }
  d[0] = std::max(d[0], 0), d[1] = std::max(d[1], 0);
  d[2] = std::min(d[2], shadowSize_), d[3] = std::min(d[3], shadowSize_);
}

// The opaque meshes into the scene's target, lit and shadowed, front to back in runs.
void GlRenderer::OpaquePass(FrameContext& f) {
  f.glow = quality_.glow;
  f.haze = f.env ? f.look.skyHorizon : Vec3(f.clear);
  gl::BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  gl::Viewport(0, 0, sceneW_, sceneH_);
  gl::ClearColor(f.haze.r, f.haze.g, f.haze.b, 1.f);
  gl::ClearDepth(1.0);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!f.any3d) return;
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
  gl::ActiveTexture(GL_TEXTURE2);
  gl::BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex_);
  SetSceneUniforms(f);
  // Planes and quads are two-sided meshes, so culling stays on for everything.
  DrawRuns(f, opaque_, f.opaqueBase, stats_.triangles, meshes_, true, f.rec ? &f.rec->opaqueRuns : nullptr);
}

// The view, the sun, the ambient light, the haze, the shadow map and the lights, for
// the frame's plain and textured scene programs alike.
void GlRenderer::SetSceneUniforms(FrameContext& f) {
  const EnvironmentLook& look = f.look;
  const std::size_t maxLights = f.maxLights;
  std::vector<float> pos(maxLights * 4, 0.f), col(maxLights * 4, 0.f), dir(maxLights * 4, 0.f);
  for (std::size_t i = 0; i < f.points.size(); ++i)
    for (int k = 0; k < 4; ++k)
      pos[i * 4 + k] = f.points[i].pos[k], col[i * 4 + k] = f.points[i].color[k], dir[i * 4 + k] = f.points[i].dir[k];
  const Vec3 sunLit = f.haveSun ? f.sunColor * 0.85f : Vec3(0.f);
  const Vec3 sky = f.env ? look.skyAmbient : glm::mix(Vec3(f.clear), Vec3(1.f), 0.3f) * 0.5f;
  const Vec3 ground = f.env ? look.groundAmbient : Vec3(0.42f, 0.38f, 0.33f) * 0.4f;
  const bool fogOn = look.fogEnd > look.fogStart;
  const Vec4 fog = f.env ? Vec4(look.fogStart, fogOn ? 1.f / (look.fogEnd - look.fogStart) : 0.f, 0.f,
                                look.fogHeight > 0.f ? 1.f / look.fogHeight : 0.f)
                         : Vec4(0.f, 0.f, 1.2f / std::max(50.f, f.farClip), 0.f);
  const float shadowTexel = shadowSize_ > 0 ? 1.f / static_cast<float>(shadowSize_) : 0.f;
  for (Program* prog : {&f.scenePrograms[1], &f.scenePrograms[0]}) {
    Program& p = *prog;
    p.Use();
    gl::UniformMatrix4fv(p.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    gl::UniformMatrix4fv(p.Loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    gl::Uniform3f(p.Loc("u_camPos"), f.eye.x, f.eye.y, f.eye.z);
    gl::Uniform3f(p.Loc("u_sunDir"), f.sunDir.x, f.sunDir.y, f.sunDir.z);
    gl::Uniform3f(p.Loc("u_sunColor"), sunLit.x, sunLit.y, sunLit.z);
    gl::Uniform3f(p.Loc("u_skyAmbient"), sky.x, sky.y, sky.z);
    gl::Uniform3f(p.Loc("u_groundAmbient"), ground.x, ground.y, ground.z);
    gl::Uniform3f(p.Loc("u_fogColor"), f.haze.r, f.haze.g, f.haze.b);
    gl::Uniform4f(p.Loc("u_fog"), fog.x, fog.y, fog.z, fog.w);
    gl::Uniform1i(p.Loc("u_shadowMap"), 1);
    gl::Uniform1f(p.Loc("u_shadowTexel"), shadowTexel);
    gl::Uniform1i(p.Loc("u_shadowOn"), f.shadowOn ? 1 : 0);
    gl::Uniform1i(p.Loc("u_surface"), 2);
    gl::Uniform1i(p.Loc("u_lightCount"), static_cast<GLint>(f.points.size()));
    const GLsizei n = static_cast<GLsizei>(maxLights);
    gl::Uniform4fv(p.Loc("u_lightPos"), n, pos.data());
    gl::Uniform4fv(p.Loc("u_lightColor"), n, col.data());
    gl::Uniform4fv(p.Loc("u_lightDir"), n, dir.data());
  }
  if (FrameRecord* rec = f.rec) {
    rec->viewProj = f.viewProj, rec->eye = f.eye, rec->sunDir = f.sunDir;
    rec->sunLit = sunLit;
    rec->skyAmbient = sky;
    rec->groundAmbient = ground;
    rec->haze = f.haze;
    rec->fog = fog;
    rec->shadowTexel = shadowTexel;
    rec->lightCount = static_cast<int>(f.points.size());
    rec->maxLights = static_cast<int>(maxLights);
    rec->lightPos = pos, rec->lightColor = col, rec->lightDir = dir;
    rec->sceneDefines = SceneDefines(f.lit, f.fog);
  }
}

// The sky where nothing was drawn: its gradient, the sun's disk and the stars as the
// look has them. The disk may glow.
bool GlRenderer::SkyPass(FrameContext& f) {
  if (!f.env) return true;
  const EnvironmentLook& look = f.look;
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  const bool sun = f.haveSun && look.sunDisk > 0.f, stars = look.stars > 0.f;
  Program& skyProg = skyProgs_[sun][stars];
  if (!skyProg.id() && !skyProg.Build("sky", shaders::kSkyVs, shaders::kSkyFs, options_.dialect,
                                        {std::string("SKY_SUN ") + (sun ? "1" : "0"),
                                         std::string("SKY_STARS ") + (stars ? "1" : "0")},
                                        f.err))
    return false;
  skyProg.Use();
  glm::mat4 inv = glm::inverse(f.viewProj);
  gl::UniformMatrix4fv(skyProg.Loc("u_invViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  gl::Uniform3f(skyProg.Loc("u_camPos"), f.eye.x, f.eye.y, f.eye.z);
  gl::Uniform3f(skyProg.Loc("u_zenith"), look.skyZenith.r, look.skyZenith.g, look.skyZenith.b);
  gl::Uniform3f(skyProg.Loc("u_horizon"), look.skyHorizon.r, look.skyHorizon.g, look.skyHorizon.b);
  gl::Uniform3f(skyProg.Loc("u_sunDir"), f.sunDir.x, f.sunDir.y, f.sunDir.z);
  const Vec3 disk = f.haveSun ? glm::min(f.sunColor, Vec3(1.5f)) : Vec3(0.f);
  gl::Uniform3f(skyProg.Loc("u_sunColor"), disk.x, disk.y, disk.z);
  const float angle = glm::radians(1.4f * look.sunDisk);
  const Vec2 sunCos(sun ? std::cos(angle * 1.15f) : 2.f, std::cos(angle * 0.85f));
  gl::Uniform2f(skyProg.Loc("u_sunCos"), sunCos.x, sunCos.y);
  gl::Uniform1f(skyProg.Loc("u_stars"), look.stars);
  gl::Uniform1f(skyProg.Loc("u_glowOn"), f.glow ? 1.f : 0.f);
  Fullscreen();
  if (FrameRecord* rec = f.rec) {
    rec->sky = true, rec->skySun = sun, rec->skyStars = stars;
    rec->zenith = look.skyZenith, rec->horizon = look.skyHorizon, rec->disk = disk;
    rec->sunCos = sunCos;
    rec->stars = look.stars, rec->glowOn = f.glow ? 1.f : 0.f;
  }
  if (f.glow && sun) {
    // The disk as a ball far out along the sun's direction, as wide as its outer edge.
    const float away = 0.5f * f.farClip, r = away * std::sin(angle * 1.15f) * 1.05f;
    const Vec3 at = f.eye - f.sunDir * away;
    if (f.frustum.Sphere(at, r))
      f.shining.push_back(SphereOnScreen(f.view, f.proj, f.nearClip, at, r, sceneW_, sceneH_));
  }
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
  return true;
}

// World sprites (camera-facing quads, far to near) and world labels (road signs), over
// the opaque scene. Blending stays on for the transparent meshes after them.
void GlRenderer::SpritePass(FrameContext& f) {
  batch_.Clear();
  const Vec3 right = glm::normalize(glm::cross(f.up, f.fwd));  // left-handed: up x forward = right
  const Vec3 upV = glm::cross(f.fwd, right);
  struct S {
    float depth;
    SpriteRenderer* s;
  };
  std::vector<S> sprites;
  for (SpriteRenderer* s : f.engine.FindComponents<SpriteRenderer>())
    if (s->enabled()) sprites.push_back({glm::dot(s->transform().drawnPosition() - f.eye, f.fwd), s});
  std::sort(sprites.begin(), sprites.end(), [](const S& a, const S& b) { return a.depth > b.depth; });
  for (auto& e : sprites) {
    if (e.depth < f.nearClip) continue;
    Vec3 c = e.s->transform().drawnPosition();
    Vec3 sc = e.s->transform().lossyScale();
    Vec2 h = e.s->size * Vec2(sc.x, sc.y) * 0.5f;
    Vec3 k[4] = {c - right * h.x - upV * h.y, c + right * h.x - upV * h.y, c + right * h.x + upV * h.y,
                 c - right * h.x + upV * h.y};
    SpriteShape sh = SpriteByName(e.s->sprite);
    batch_.Shape(k, h, e.s->color, sh.mode, sh.radius * std::min(h.x, h.y));
  }
  // World labels after the sprites; their glyphs join the atlas now.
  bool anyText = false;
  for (WorldText* w : f.engine.FindComponents<WorldText>())
    if (w->enabled() && !w->text.empty()) {
      WorldTextQuads(*w);
      anyText = true;
    }
  if (anyText) atlas_.Upload();
  // What is drawn over the opaque scene keeps the glow amounts already written.
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  gl::Disable(GL_CULL_FACE);
  if (!batch_.vertices.empty()) {
    gl::DepthMask(GL_FALSE);
    DrawFlat(f.viewProj);
    if (f.rec) f.rec->sceneFlat = batch_.vertices;
  }
}

// The transparent meshes far to near, one draw each, blended over what is drawn. The
// scene's target is complete after them.
void GlRenderer::TransparentPass(FrameContext& f) {
  if (!transparent_.empty()) {
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_CULL_FACE);
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
      const Item& it = transparent_[i];
      f.scenePrograms[it.textured() ? 1 : 0].Use();
      MeshBuffers& m = meshes_[it.shape];
      BindInstances(m, f.transBase + i);
      gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, 1);
      stats_.drawCalls++;
      stats_.triangles += m.count / 3;
      if (f.rec) f.rec->transparentRuns.push_back({it.shape, it.textured(), static_cast<int>(f.transBase + i), 1});
    }
    gl::Disable(GL_CULL_FACE);
  }
  gl::Disable(GL_BLEND);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  timer_.Mark("scene");
}

// The multisampled scene resolved: straight into the frame when it is drawn at the
// frame's size, else into the scene texture the composite scales. Decides the glow's
// rectangles too, and makes the programs the passes after it need.
bool GlRenderer::ResolvePass(FrameContext& f) {
  f.scaled = sceneW_ != f.frameW || sceneH_ != f.frameH;
  f.glowStrength = f.env ? f.look.glow : 1.f;
  if (f.glow)
    f.glowing = GlowRects(f.shining, static_cast<float>(glowW_) / static_cast<float>(sceneW_),
                          static_cast<float>(glowH_) / static_cast<float>(sceneH_), glowW_, glowH_);
  if ((f.scaled || !f.glowing.empty() || f.toScreen) && !EnsurePostPrograms(f.err)) return false;
  f.sceneTex = samples_ > 1 ? &resolved_ : &scene_;
  f.target = f.toScreen ? 0 : FinalTarget();
  if (f.rec) f.rec->resolve = !f.scaled ? 0 : samples_ > 1 ? 1 : 2;
  if (!f.scaled) {
    // Resolved (or copied) straight into the frame.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, f.target);
    gl::BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, f.frameW, f.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else if (samples_ > 1) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    gl::BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  timer_.Mark("resolve");
  return true;
}

// What shines, blurred at a quarter size. The glow works on rectangles around what
// shines (`glowing`, quarter-size texels; nothing shines outside them). Each step writes
// only where its result can be other than nothing and clears what the next step reads
// around that; every step is done for all rectangles before the next, as the last blur
// writes where the downsample wrote. Texels outside the cleared rectangles keep what
// earlier frames left and are never read.
void GlRenderer::GlowPass(FrameContext& f) {
  if (f.glowing.empty()) return;
  int worked = 0;
  for (const PixelRect& core : f.glowing) {
    worked += core.Grown(kGlowBlurReach, kGlowBlurReach, glowW_, glowH_).area();
    f.adds.push_back(core.Grown(kGlowAddReach, kGlowAddReach, glowW_, glowH_)
                         .Scaled(static_cast<float>(f.frameW) / static_cast<float>(glowW_),
                                 static_cast<float>(f.frameH) / static_cast<float>(glowH_))
                         .Grown(0, 0, f.frameW, f.frameH));
  }
  stats_.glowCoverage = static_cast<float>(worked) / static_cast<float>(glowW_ * glowH_);
  gl::Enable(GL_SCISSOR_TEST);
  if (f.glowStrength > 0.f) {
    const bool fromMs = samples_ > 1 && !f.scaled && sceneMsTexture_;
    if (f.rec) f.rec->glowRun = true, f.rec->glowFromMs = fromMs, f.rec->glowStrength = f.glowStrength;
    if (samples_ > 1 && !f.scaled && !fromMs) ResolveShining(f);
    ClearGlowTargets(f);
    DownsampleShining(f, fromMs);
    BlurGlow(f);
  }
  gl::Disable(GL_SCISSOR_TEST);
  timer_.Mark("glow");
}

// The shining pixels (and the two around them the downsample reads) resolved, where the
// scene went straight into the frame and the downsample cannot read its samples.
void GlRenderer::ResolveShining(FrameContext& f) {
  const float gx = static_cast<float>(glowW_) / static_cast<float>(sceneW_);
  const float gy = static_cast<float>(glowH_) / static_cast<float>(sceneH_);
  auto* into = f.rec ? &f.rec->glowResolve : nullptr;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
  for (const PixelRect& core : f.glowing) {
    const PixelRect r = core.Scaled(1.f / gx, 1.f / gy).Grown(3, 3, sceneW_, sceneH_);
    GlowScissor(r, into);
    gl::BlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
}

// Clears, in each glow target, what the blur after it reads around the rectangles.
void GlRenderer::ClearGlowTargets(FrameContext& f) {
  gl::ClearColor(0.f, 0.f, 0.f, 0.f);
  for (int t = 0; t < 2; ++t) {
    auto* into = f.rec ? &f.rec->glowClear[t] : nullptr;
    gl::BindFramebuffer(GL_FRAMEBUFFER, glow_[t].fbo);
    for (const PixelRect& core : f.glowing) {
      // Where the blur across reads; where the upright blur reads.
      GlowScissor(t == 0 ? core.Grown(2 * kGlowBlurReach, 2 * kGlowBlurReach, glowW_, glowH_)
                     : core.Grown(kGlowBlurReach, 2 * kGlowBlurReach, glowW_, glowH_),
              into);
      gl::Clear(GL_COLOR_BUFFER_BIT);
    }
  }
}

// What shines, a quarter the size, into the first glow target: from the multisampled
// scene itself where `fromMs`, else from the scene texture.
void GlRenderer::DownsampleShining(FrameContext& f, bool fromMs) {
  gl::Viewport(0, 0, glowW_, glowH_);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, glow_[0].fbo);
  Program& down = fromMs ? glowDownMsProg_ : glowDownProg_;
  down.Use();
  gl::Uniform1i(down.Loc(fromMs ? "u_srcMs" : "u_src"), 0);
  gl::Uniform2f(down.Loc("u_texel"), 1.f / static_cast<float>(sceneW_), 1.f / static_cast<float>(sceneH_));
  if (fromMs)
    gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, scene_.color);
  else
    gl::BindTexture(GL_TEXTURE_2D, f.sceneTex->color);
  auto* into = f.rec ? &f.rec->glowDown : nullptr;
  for (const PixelRect& core : f.glowing) {
    GlowScissor(core, into);
    Fullscreen();
  }
  if (fromMs) gl::BindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

// The blur across into the second glow target, then the upright blur back into the first.
void GlRenderer::BlurGlow(FrameContext& f) {
  blurProg_.Use();
  gl::Uniform1i(blurProg_.Loc("u_src"), 0);
  for (int pass = 0; pass < 2; ++pass) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, glow_[1 - pass].fbo);
    gl::BindTexture(GL_TEXTURE_2D, glow_[pass].color);
    auto* into = f.rec ? &f.rec->glowBlur[pass] : nullptr;
    gl::Uniform2f(blurProg_.Loc("u_dir"), pass == 0 ? 1.f / static_cast<float>(glowW_) : 0.f,
                  pass == 1 ? 1.f / static_cast<float>(glowH_) : 0.f);
    for (const PixelRect& core : f.glowing) {
      GlowScissor(pass == 0 ? core.Grown(kGlowBlurReach, 0, glowW_, glowH_)
                        : core.Grown(kGlowBlurReach, kGlowBlurReach, glowW_, glowH_),
              into);
      Fullscreen();
    }
  }
}

// The scene scaled to the frame (when it is drawn smaller), and the glow added over its
// rectangles.
void GlRenderer::CompositePass(FrameContext& f) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, f.target);
  gl::Viewport(0, 0, f.frameW, f.frameH);
  if (f.scaled) {
    compositeProg_.Use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, f.sceneTex->color);
    gl::Uniform1i(compositeProg_.Loc("u_scene"), 0);
    Fullscreen();
  }
  if (!f.adds.empty()) {
    // Also where the look has no glow: the shining pixels are made opaque again. The
    // rectangles lie apart, so no pixel gets its glow twice.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ZERO);
    glowAddProg_.Use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, glow_[0].color);
    gl::Uniform1i(glowAddProg_.Loc("u_glow"), 0);
    gl::Uniform1f(glowAddProg_.Loc("u_glowStrength"), std::max(0.f, f.glowStrength));
    if (f.rec) f.rec->glowStrength = std::max(0.f, f.glowStrength);
    for (const PixelRect& r : f.adds) {
      gl::Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      Fullscreen();
      if (f.rec) f.rec->glowAdd.push_back({r.x0, r.y0, r.x1, r.y1});
    }
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
  }
  readFbo_ = f.target;
  timer_.Mark("composite");
}

// The canvases over the frame, sharp at the frame's own size.
void GlRenderer::UiPass(FrameContext& f) {
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_.Clear();
  UiSystem& ui = f.engine.ui();
  ui.SetScreenSize(Vec2(static_cast<float>(f.frameW), static_cast<float>(f.frameH)));
  const Vec2 canvas = ui.CanvasSize(Vec2(1920.f, 1080.f));
  UiPainter painter(atlas_, batch_);
  painter.Paint(f.engine, static_cast<float>(f.frameH) / canvas.y);
  atlas_.Upload();
  double area = 0;
  for (std::size_t i = 0; i + 5 < batch_.vertices.size(); i += 6) {
    const float *a = batch_.vertices[i].pos, *b = batch_.vertices[i + 1].pos, *c = batch_.vertices[i + 2].pos;
    area += std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
  }
  stats_.uiCoverage = static_cast<float>(area / (canvas.x * canvas.y));
  const glm::mat4 mvp = glm::orthoLH_NO(0.f, canvas.x, 0.f, canvas.y, -1.f, 1.f);
  DrawFlat(mvp);
  if (FrameRecord* rec = f.rec) {
    rec->uiFlat = batch_.vertices;
    rec->uiMvp = mvp;
    rec->frameW = f.frameW, rec->frameH = f.frameH;
    rec->atlasW = atlas_.width(), rec->atlasH = atlas_.height(), rec->atlasTexture = atlas_.texture();
  }
  if (!iconError_.empty() && !iconErrorLogged_) {
    f.engine.log().Error("renderer: " + iconError_ + " (icons are drawn as plain quads)");
    iconErrorLogged_ = true;
  }
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  timer_.Mark("ui");
}

bool GlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& w, int& h) {
  if (!rendered_) return false;
  w = width_, h = height_;
  std::vector<unsigned char> raw(static_cast<std::size_t>(w) * h * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
  gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; callers get the top row first.
  rgba.resize(raw.size());
  std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
  return gl::GetError() == GL_NO_ERROR;
}

}  // namespace cp::gl
