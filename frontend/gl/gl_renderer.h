#pragma once
// The OpenGL 3.3 renderer. A frame gathers the camera, the lights, the sun's shadow
// volume and the meshes into one context, then draws it pass by pass:
//   shadow     the sun's shadow map (only what can cast into the shadowed part of the view)
//   opaque     every enabled opaque mesh, instanced per shape, front to back, at the
//              quality level's multisampling and render scale
//   sky        where nothing was drawn
//   sprites    world sprites and labels
//   transparent  the transparent meshes far to near
//   resolve    the multisampled scene straight into the frame when it is not scaled,
//              else to a texture
//   glow       what shines (emissive surfaces, the sun) blurred at a quarter size,
//              only over the screen rectangle around what shines
//   composite  the scene scaled to the frame (when scaled); the glow added over its
//              rectangle
//   ui         the canvases, sharp at the frame's own size
// Off screen (screenshots, tests) the frame stays in a target that ReadPixels reads;
// in the window the composite and the UI go straight into the window's framebuffer.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <array>

#include "frontend/gl/flat_batch.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/gl_api.h"
#include "frontend/gl/gl_shader.h"
#include "frontend/gl/gpu_timer.h"
#include "platform/quality.h"
#include "platform/render.h"

namespace cp::gl {

class GlRenderer : public Renderer {
 public:
  struct Options {
    ShaderDialect dialect = ShaderDialect::Glsl330Core;
    // The fonts, by asset name; the asset folder (empty: none, the system's fonts only).
    std::string assetDir;
    std::string fontRegular = "fonts/DejaVuSans.ttf";
    std::string fontBold = "fonts/DejaVuSans-Bold.ttf";
    // The quality table's column; empty: the one for the renderer GL names.
    std::optional<RendererClass> qualityColumn;
  };
  struct Stats {
    int drawCalls = 0;
    int meshes = 0;           // mesh instances drawn in the scene pass
    int culled = 0;           // outside the view
    int triangles = 0;        // scene pass
    int shadowTriangles = 0;  // shadow pass
    int lights = 0;           // point and spot lights lighting the frame
    int flatQuads = 0;        // UI, text and sprite quads
    float uiCoverage = 0;
    float glowCoverage = 0;   // share of the frame the glow passes worked on
  };
  // A mesh the last scene pass drew: its shape and model matrix.
  struct DrawnMesh {
    MeshShape shape;
    glm::mat4 model;
  };

  // What the last frame drew, pass by pass, while recording is on: every draw, scissor
  // rectangle, target and uniform that decides the work, so that another program can
  // draw the same frame with the same work (the render benchmark's reference).
  struct FrameRecord {
    using Rect = std::array<int, 4>;  // x0, y0, x1, y1
    struct Run {
      int shape;
      bool textured;
      int first, count;  // into `instances`
    };
    bool scene3d = false;  // the 3-D passes ran (else a clear under the UI)
    Vec4 clear{0.f};
    int frameW = 0, frameH = 0, sceneW = 0, sceneH = 0;
    // Targets: the samples asked for, whether the multisampled colour is a texture,
    // the samples the driver gave; the shadow map's size and filter.
    int samples = 1, givenSamples = 1;
    bool msTexture = false;
    int shadowSize = 0, shadowFilter = 0, surfaceMinFilter = 0;
    bool glowTargets = false;
    int glowW = 1, glowH = 1;
    // The instances as uploaded, kInstanceFloats floats each: model (16), normal matrix
    // (9), colour (4), emission (4), roughness / metallic / surface layer / tiling (4).
    static constexpr int kInstanceFloats = 37;
    std::vector<float> instances;
    // Shadow pass: the still part drawn anew (`stillRuns` into the second map), the
    // still part put back over `restore` (by a clear where nothing stands still), the
    // moving casters drawn over it.
    bool shadowOn = false, stillRedrawn = false, restoreByClear = false, cacheOff = false;
    Rect restore{0, 0, 0, 0};
    std::vector<Run> stillRuns, movingRuns;
    glm::mat4 lightViewProj{1.f};
    // Scene pass.
    std::vector<std::string> sceneDefines;  // "TEXTURED 0" last
    std::vector<Run> opaqueRuns, transparentRuns;
    glm::mat4 viewProj{1.f};
    Vec3 eye{0.f}, sunDir{0.f}, sunLit{0.f}, skyAmbient{0.f}, groundAmbient{0.f}, haze{0.f};
    Vec4 fog{0.f};
    float shadowTexel = 0.f;
    int lightCount = 0, maxLights = 1;
    std::vector<float> lightPos, lightColor, lightDir;
    // Sky (drawn when `sky`).
    bool sky = false, skySun = false, skyStars = false;
    Vec3 zenith{0.f}, horizon{0.f}, disk{0.f};
    Vec2 sunCos{0.f};
    float stars = 0.f, glowOn = 0.f;
    // World sprites and labels; the UI, under `uiMvp`. The atlas's size.
    std::vector<FlatVertex> sceneFlat, uiFlat;
    glm::mat4 uiMvp{1.f};
    int atlasW = 1, atlasH = 1;
    GLuint atlasTexture = 0;  // the renderer's glyph atlas (its glyphs may be copied)
    // Resolve: 0 straight into the frame, 1 the multisampled scene to a texture first
    // (then composited), 2 the scene texture composited.
    int resolve = 0;
    // Glow, step by step: the shining pixels resolved (scene pixels), the two targets'
    // clears, the downsample (from the multisampled texture when `glowFromMs`), the two
    // blurs, and the adds over the frame (frame pixels).
    bool glowFromMs = false, glowRun = false;
    float glowStrength = 0.f;
    std::vector<Rect> glowResolve, glowClear[2], glowDown, glowBlur[2], glowAdd;
  };

  // Needs a current GL 3.3 (or GLES 3.0) context with gl::Load done. nullptr with
  // `error` on failure.
  static std::unique_ptr<GlRenderer> Create(const Options& options, std::string& error);
  ~GlRenderer() override;

  // Size of the frame in pixels (the window's drawable or the screenshot's size).
  void SetTargetSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The preset in force. Render takes the engine's quality level at the start of every
  // frame; SetQuality sets one directly (benchmarks). Multisampling is clamped to what
  // the driver offers.
  void SetQuality(const QualityPreset& preset);
  const QualityPreset& quality() const { return quality_; }
  RendererClass rendererClass() const { return rendererClass_; }
  int samples() const { return samples_; }
  // Caps the 3-D scene's render scale below the quality level's (1: the level's own);
  // the window lowers it while frames miss the refresh. Applies from the next frame.
  void SetScaleCap(float cap);
  // The render scale frames are drawn at now: the level's, or the cap where lower.
  float renderScale() const;
  // Whether the 3-D's targets and the sun's shadow map have been made (on the first
  // frame that may draw in 3-D), and the shadow map's texels per side (0: none yet).
  bool sceneTargetsMade() const { return scene_.fbo != 0; }
  int shadowMapSize() const { return shadowSize_; }
  // Size of the 3-D scene's target: the frame's times the render scale.
  int sceneWidth() const { return sceneW_; }
  int sceneHeight() const { return sceneH_; }

  // Draws the frame off screen; ReadPixels reads it back.
  void Render(Engine& engine) override;
  // Draws the frame straight into the window's framebuffer, `screenWidth` x
  // `screenHeight` pixels (the frame is scaled to it when sizes differ).
  void RenderToScreen(Engine& engine, int screenWidth, int screenHeight);
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) override;
  const Stats& stats() const { return stats_; }
  const std::vector<DrawnMesh>& drawnMeshes() const { return drawn_; }
  // Pass times on the graphics side (off until enabled).
  GpuTimer& timer() { return timer_; }
  // Records every frame into record() (off by default).
  void SetRecording(bool on) { recording_ = on; }
  const FrameRecord& record() const { return record_; }
  // Keeps the still casters' shadows from frame to frame (on by default); off, every frame
  // draws every caster. Both draw the same map.
  void SetShadowCache(bool on) { shadowCacheOn_ = on; cache_.valid = false; }
  // Frames whose shadow pass drew the still casters anew, and frames that took them from
  // the cache, since the renderer was made.
  int shadowRedraws() const { return shadowRedraws_; }
  int shadowReuses() const { return shadowReuses_; }

 private:
  GlRenderer() = default;
  struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[4];
    float params[4];
  };
  struct Item {
    int shape;
    float sortKey;
    float depth;
    const void* owner;  // the mesh renderer it came from
    Vec3 centre;        // bounding sphere in the world
    float radius;
    Instance inst;
    bool textured() const { return inst.params[2] > 0.f; }  // has a surface layer
  };
  // The shadow map's part that stands still: every caster that had not moved when it was
  // drawn, under one light frame. Each frame copies it back over where the moving casters
  // were drawn last and draws them again; it is drawn anew when the frame moves, or when
  // one of its casters moves, goes or stops casting.
  struct ShadowCache {
    GLuint fbo = 0, tex = 0;
    bool valid = false;
    glm::mat4 frame{0.f};
    struct Entry {
      const void* owner;
      int shape;
      float model[16];
    };
    std::vector<Entry> still;  // what the still part holds, by owner
    int dirty[4] = {0, 0, 0, 0};  // texels x0, y0, x1, y1 drawn over it since (empty: x1 <= x0)
    int settledFrames = 0;        // frames in a row with a moving caster that did not move
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
  };
  bool Init(const Options& o, std::string& error);
  void ApplyQuality(Engine& engine);
  // `fog`: 0 none, 1 between a start and an end, 2 exponential (the FOG define).
  bool EnsureScenePrograms(bool lit, int fog, std::string& error);
  // The scene programs' defines ("TEXTURED 0" last: each program sets it).
  std::vector<std::string> SceneDefines(bool lit, int fog) const;
  // Puts the targets' sizes and the uploaded instances into the record.
  void RecordTargets(const Instance* instances, std::size_t count);
  bool EnsurePostPrograms(std::string& error);
  // Makes the surface texture layers in `layers` (a bit each) that are not made yet.
  void EnsureSurfaces(unsigned layers);
  void ApplyFilters();
  bool MakeTargets(std::string& error);
  void ReleaseTargets();
  void ReleaseTarget(Target& t);
  bool MakeShadowMap(std::string& error);
  // Splits this frame's casters into the still ones and the moving ones under the light
  // frame `frame`. True when the still part must be drawn anew (then stillCasters_ holds
  // what to draw into it); movingCasters_ are drawn over it every frame.
  bool SplitCasters(const glm::mat4& frame);
  bool MakeShadowCache(std::string& error);
  void ReleaseShadowCache();
  void BindInstances(MeshBuffers& m, std::size_t firstInstance);
  void DrawFlat(const glm::mat4& mvp);
  // Glyph quads of a world label into the flat batch, in world space.
  void WorldTextQuads(const WorldText& w);
  void Fullscreen();
  // The off-screen frame at the frame's size (made on first use).
  GLuint FinalTarget();
  // One frame: a context the passes share, then the passes in order (see the top of
  // this file). A pass that cannot run (a program that does not build) says why in the
  // context's `err`; the frame then stops there.
  struct FrameContext;
  void Frame(Engine& engine, bool toScreen, int screenW, int screenH);
  void PlaceCamera(FrameContext& f);
  void GatherLights(FrameContext& f);
  void PlaceShadowVolume(FrameContext& f);
  void GatherMeshes(FrameContext& f);
  void SetSurface(FrameContext& f, Item& it, const Material& mat, bool visible);
  bool PrepareScene(FrameContext& f);
  bool Draw3d(FrameContext& f);
  void ClearPass(FrameContext& f);
  void ShadowPass(FrameContext& f);
  void DrawMovingCasters(FrameContext& f);
  void OpaquePass(FrameContext& f);
  void SetSceneUniforms(FrameContext& f);
  bool SkyPass(FrameContext& f);
  void SpritePass(FrameContext& f);
  void TransparentPass(FrameContext& f);
  bool ResolvePass(FrameContext& f);
  void GlowPass(FrameContext& f);
  void ResolveShining(FrameContext& f);
  void ClearGlowTargets(FrameContext& f);
  void DownsampleShining(FrameContext& f, bool fromMs);
  void BlurGlow(FrameContext& f);
  void CompositePass(FrameContext& f);
  void UiPass(FrameContext& f);
  void DrawRuns(const FrameContext& f, const std::vector<Item>& items, std::size_t base, int& triangles,
                MeshBuffers* meshes, bool splitTextured, std::vector<FrameRecord::Run>* recRuns);

  Options options_;
  QualityPreset quality_;
  int appliedLevel_ = 0;  // the engine's level last applied (0: none yet)
  bool programsDirty_ = true;
  bool filtersDirty_ = true;
  int width_ = 1280, height_ = 720;
  int sceneW_ = 1280, sceneH_ = 720;
  int samples_ = 1;
  float scaleCap_ = 1.f;
  int maxSamples_ = 1;
  std::string rendererName_ = "unknown";
  RendererClass rendererClass_ = RendererClass::Gpu;  // which column of the quality table
  bool targetsDirty_ = true;
  Target scene_;      // multisampled colour and depth, or the scene texture and depth
  bool sceneMsTexture_ = false;  // the multisampled colour is a texture the glow reads
  int sceneSamples_ = 1;         // the samples the driver gave the scene's target
  Target resolved_;   // the scene as a texture (when multisampled)
  Target final_;      // the off-screen frame when the scene needs a composite
  Target glow_[2];    // quarter-size ping-pong for the glow
  int glowW_ = 1, glowH_ = 1;
  GLuint readFbo_ = 0;  // where the last off-screen frame is
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  GLuint surfaceTex_ = 0;
  unsigned surfaceLayers_ = 0;  // layers made so far
  // Each layer's texels, mip level by mip level: made on a worker from the renderer's
  // start, so the first frame that shows a surface only uploads them.
  using SurfaceMips = std::vector<std::vector<unsigned char>>;
  std::future<std::vector<SurfaceMips>> surfacesAhead_;
  std::vector<SurfaceMips> surfaceMips_;
  MeshBuffers meshes_[7];
  MeshBuffers shadowMeshes_[7];
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint flatVao_ = 0, flatVbo_ = 0;
  std::size_t flatCapacity_ = 0;
  GLuint emptyVao_ = 0;
  Program scenePrograms_[2][3][2];  // [lit by point and spot lights][fog][textured]
  bool sceneBuilt_[2][3] = {};
  Program flatProgs_[3];  // plain shapes, glyphs, icons (see the flat shader)
  Program shadowProg_, glowDownProg_, blurProg_, compositeProg_, glowAddProg_;
  Program glowDownMsProg_;     // the downsample reading the multisampled scene
  int glowDownMsSamples_ = 0;  // the samples it was built for
  Program skyProgs_[2][2];  // [with the sun's disk][with stars], built when first drawn
  std::string iconError_;  // why the icon program could not be built (icons then draw plain)
  bool iconErrorLogged_ = false;
  bool postBuilt_ = false;
  FontAtlas atlas_;
  FlatBatch batch_;
  std::vector<Item> opaque_, transparent_, casters_;
  std::vector<Item> stillCasters_, movingCasters_;
  ShadowCache cache_;
  bool shadowCacheOn_ = true;
  int shadowRedraws_ = 0, shadowReuses_ = 0;
  std::vector<ShadowCache::Entry> lastCasters_;  // every caster of the last frame, by owner
  std::vector<Instance> upload_;
  std::vector<DrawnMesh> drawn_;
  std::vector<std::string> unknownTextures_;
  Stats stats_;
  GpuTimer timer_;
  bool rendered_ = false;
  bool recording_ = false;
  FrameRecord record_;
};

}  // namespace cp::gl
