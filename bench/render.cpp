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
//       shadows, no UI. Counters: game_ms, ref_ms, ratio (game / reference),
//       triangles, lights, samples and the quality level the frame was drawn at,
//       software_column (1: the quality table's software column),
//       glow_cover (the share of the frame the glow passes worked on).
//   BM_Lights/<n>/<quality>  the level frame at night with n extra moving point and
//       spot lights (as many light it as the level allows), against the frame with
//       none, in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_scenes.h"
#include "frontend/gl/gl_api.h"
#include "frontend/gl/gl_shader.h"
#include "frontend/gl/mesh_shapes.h"
#include "frontend/sdl/sdl_frontend.h"
#include "platform/input.h"
#include "platform/quality.h"
#include "platform/render.h"

namespace {

using namespace cp;
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

constexpr int kW = 1280, kH = 720;

// One hidden 1280 x 720 GL context for the whole program.
SdlFrontEnd* Front(std::string& why) {
  static std::unique_ptr<SdlFrontEnd> front;
  static std::string error;
  if (!front && error.empty()) {
    FrontEndOptions fo;
    fo.width = kW;
    fo.height = kH;
    fo.offscreen = true;
    fo.audio = false;
    front = SdlFrontEnd::Create(fo, error);
    if (!front && error.empty()) error = "no GL context";
  }
  why = error;
  return front.get();
}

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
  bool Init(std::string& error) {
    if (!prog_.Build("reference", kVs, kFs, gl::ShaderDialect::Glsl330Core, {}, error)) return false;
    for (int s = 0; s < 7; ++s) {
      gl::MeshData d = gl::BuildShape(static_cast<MeshShape>(s));
      Mesh& m = meshes_[s];
      gl::GenVertexArrays(1, &m.vao);
      gl::GenBuffers(1, &m.vbo);
      gl::GenBuffers(1, &m.ibo);
      gl::GenBuffers(1, &m.instances);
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
      gl::BindBuffer(GL_ARRAY_BUFFER, m.instances);
      for (GLuint c = 0; c < 4; ++c) {
        gl::EnableVertexAttribArray(3 + c);
        gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(std::size_t(c) * 16));
        gl::VertexAttribDivisor(3 + c, 1);
      }
      m.count = GLsizei(d.indices.size());
    }
    gl::BindVertexArray(0);
    return true;
  }
  // The target: `samples` as the game's scene got them, at the game's 3-D resolution.
  void SetTarget(int samples, int w, int h) {
    if (samples == samples_ && w == w_ && h == h_ && fbo_) return;
    samples_ = samples, w_ = w, h_ = h;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_), gl::DeleteRenderbuffers(2, rb_);
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(2, rb_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, w, h);
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // A multisampled target is resolved at its own size first, then scaled to the frame.
    if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_), gl::DeleteRenderbuffers(1, &resolveRb_), resolveFbo_ = 0;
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
    std::vector<float> perShape[7];
    for (const auto& d : drawn) {
      const float* m = glm::value_ptr(d.model);
      perShape[int(d.shape)].insert(perShape[int(d.shape)].end(), m, m + 16);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::Viewport(0, 0, w_, h_);
    gl::ClearColor(0.5f, 0.7f, 0.9f, 1.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::Enable(GL_CULL_FACE);
    gl::FrontFace(GL_CW);
    prog_.Use();
    gl::UniformMatrix4fv(prog_.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    for (int s = 0; s < 7; ++s) {
      if (perShape[s].empty()) continue;
      Mesh& m = meshes_[s];
      gl::BindBuffer(GL_ARRAY_BUFFER, m.instances);
      gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(perShape[s].size() * 4), perShape[s].data(), GL_STREAM_DRAW);
      gl::BindVertexArray(m.vao);
      gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, GLsizei(perShape[s].size() / 16));
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    GLuint from = fbo_;
    if (resolveFbo_) {
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
      gl::BlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      from = resolveFbo_;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, w_, h_, 0, 0, kW, kH, GL_COLOR_BUFFER_BIT,
                        w_ == kW && h_ == kH ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei count = 0;
  };
  gl::Program prog_;
  Mesh meshes_[7];
  GLuint fbo_ = 0, rb_[2] = {}, resolveFbo_ = 0, resolveRb_ = 0;
  int samples_ = 0, w_ = kW, h_ = kH;
};

Reference* Ref(std::string& why) {
  static std::unique_ptr<Reference> ref;
  if (!ref) {
    ref = std::make_unique<Reference>();
    if (!ref->Init(why)) ref.reset();
  }
  return ref.get();
}

// The view-projection the game's frame used (its main camera, as drawn).
glm::mat4 ViewProj(Engine& e) {
  Camera* cam = e.MainCamera();
  if (!cam) return glm::mat4(1.f);
  Quat q = cam->transform().drawnRotation();
  Vec3 eye = cam->transform().drawnPosition();
  glm::mat4 view = glm::lookAtLH(eye, eye + q * kForward, q * kUp);
  return glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), float(kW) / kH, cam->nearClip, cam->farClip) * view;
}

const char* const kScenes[] = {"Yukleyici", "Menu", "Oyun_Park", "SerbestSurus"};

// Keeps a driving scene moving between frames so the frame is a driving one.
void Drive(benchscenes::GameScene& s, int frame) {
  s.engine().input().SetDeviceAxis("Gaz", 0.4f);
  s.engine().input().SetDeviceAxis("Direksiyon", 0.3f * std::sin(frame * 0.02f));
  s.Frames(1);
}

void BM_SceneFrame(benchmark::State& state) {
  std::string why;
  SdlFrontEnd* front = Front(why);
  Reference* ref = front ? Ref(why) : nullptr;
  if (!ref) return state.SkipWithError(("no GL: " + why).c_str());
  const std::string scene = kScenes[state.range(0)];
  const int level = static_cast<int>(state.range(1));
  benchscenes::GameScene s(scene, 1, 1, level);
  const bool driving = scene == "Oyun_Park" || scene == "SerbestSurus";
  auto& r = front->renderer();
  r.SetTargetSize(kW, kH);
  r.RenderToScreen(s.engine(), kW, kH);  // builds what the first frame needs
  gl::Finish();
  // A row measures the level it is labelled with; the boot screen applies the stored
  // one itself, so a row that drew at another level would mislead.
  if (r.quality().level != level)
    return state.SkipWithError(("drew at quality level " + std::to_string(r.quality().level)).c_str());
  ref->SetTarget(r.samples(), r.sceneWidth(), r.sceneHeight());
  r.timer().SetEnabled(true);
  r.timer().SetFinishEachPass(std::getenv("CP_BENCH_FINISH_PASSES") != nullptr);
  r.timer().Reset();
  const int redraws0 = r.shadowRedraws(), reuses0 = r.shadowReuses();
  double game = 0, refMs = 0;
  int frame = 0;
  for (auto _ : state) {
    if (driving) Drive(s, frame++);
    auto t0 = Clock::now();
    r.RenderToScreen(s.engine(), kW, kH);
    gl::Finish();
    auto t1 = Clock::now();
    ref->Draw(r.drawnMeshes(), ViewProj(s.engine()));
    gl::Finish();
    auto t2 = Clock::now();
    game += Ms(t0, t1);
    refMs += Ms(t1, t2);
    state.SetIterationTime(Ms(t0, t1) / 1000.0);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = game / n;
  state.counters["ref_ms"] = refMs / n;
  state.counters["ratio"] = refMs > 0 ? game / refMs : 0.0;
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
  state.counters["shadow_redrawn"] = redraws + reuses > 0 ? double(redraws) / double(redraws + reuses) : 0.0;
  for (const auto& p : r.timer().passes())
    if (p.frames > 0) state.counters["gpu_" + p.name] = p.totalMs / p.frames;
  r.timer().SetEnabled(false);
}
BENCHMARK(BM_SceneFrame)
    ->ArgNames({"scene", "quality"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 3}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_Lights(benchmark::State& state) {
  std::string why;
  SdlFrontEnd* front = Front(why);
  if (!front) return state.SkipWithError(("no GL: " + why).c_str());
  benchscenes::GameScene s("Oyun_Park", 1, 1, static_cast<int>(state.range(1)));
  Engine& e = s.engine();
  e.FindComponents<Environment>().front()->look = EnvironmentLook::Night();
  std::vector<Light*> lights;
  for (int i = 0; i < state.range(0); ++i) {
    auto& o = e.CreateObject("lamba");
    auto& l = o.AddComponent<Light>();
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
      float a = 0.05f * frame + float(i);
      lights[i]->transform().SetPosition(Vec3(std::cos(a) * 6.f, 1.5f, 8.f + std::sin(a) * 6.f));
      lights[i]->SetEnabled(true);
    }
    auto t0 = Clock::now();
    r.RenderToScreen(e, kW, kH);
    gl::Finish();
    auto t1 = Clock::now();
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

