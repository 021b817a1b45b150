#pragma once
// The OpenGL 3.3 renderer: the main camera's view of every enabled mesh (instanced
// per shape), the sun's shadow map, point and spot lights, world sprites, then the UI
// canvases, into an off-screen target that the window shows and screenshots read.
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/flat_batch.h"
#include "engine/gl/font_atlas.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/gl_shader.h"
#include "platform/render.h"

namespace cp::gl {

class GlRenderer : public Renderer {
 public:
  struct Options {
    int samples = 4;         // multisampling of the scene target (1 = none)
    int shadowMapSize = 2048;
    std::string fontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  };
  struct Stats {
    int drawCalls = 0;
    int meshes = 0;       // mesh instances drawn in the main pass
    int culled = 0;       // outside the view
    int flatQuads = 0;    // UI, text and sprite quads
  };

  // Needs a current GL 3.3 context with gl::Load done. nullptr with `error` on failure.
  static std::unique_ptr<GlRenderer> Create(const Options& options, std::string& error);
  ~GlRenderer() override;

  // Size of the frame in pixels (the window's drawable or the screenshot's size).
  void SetTargetSize(int width, int height);
  // Multisampling of the scene target (1 = none), clamped to what the driver offers.
  void SetSamples(int samples);
  int samples() const { return samples_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void Render(Engine& engine) override;
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) override;
  // Copies the last frame to the default framebuffer (the window), scaled to its size.
  void ShowOnScreen(int screenWidth, int screenHeight);
  const Stats& stats() const { return stats_; }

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
    float depth;
    Instance inst;
  };
  bool Init(const Options& o, std::string& error);
  bool MakeTargets(std::string& error);
  void ReleaseTargets();
  void BindInstances(MeshBuffers& m, std::size_t firstInstance);
  void DrawFlat(const glm::mat4& mvp);

  Options options_;
  int width_ = 1280, height_ = 720;
  int samples_ = 1;
  int maxSamples_ = 1;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  bool targetsDirty_ = true;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  MeshBuffers meshes_[7];
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint flatVao_ = 0, flatVbo_ = 0;
  std::size_t flatCapacity_ = 0;
  Program scene_, shadow_, flat_;
  FontAtlas atlas_;
  FlatBatch batch_;
  std::vector<Item> opaque_, transparent_, casters_;
  std::vector<Instance> upload_;
  Stats stats_;
  bool rendered_ = false;
};

}  // namespace cp::gl
