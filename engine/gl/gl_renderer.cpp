/*
 * Draws a frame of the engine's scene into an off-screen target, from which it can be read back or
 * copied to the window. Init builds programs, meshes, buffers and the shadow map once. Render then
 * collects camera, lights and meshes, uploads the mesh instances into one shared buffer and draws
 * shadow map, opaque meshes, sprites, transparent meshes and UI in that order. The finished image
 * ends up in the resolve framebuffer, where ReadPixels and ShowOnScreen pick it up. SetTargetSize
 * and SetSamples only mark the targets dirty; the next Render rebuilds them. The GL context used
 * in Init must be current for later GL work, destruction included.
 */
#include "engine/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/mesh_shapes.h"
#include "engine/gl/ui_painter.h"
#include "platform/application.h"
#include "platform/ui.h"

namespace cp::gl {

namespace {

// Must equal MAX_LIGHTS in the scene fragment shader: Render uploads this many vec4s into each
// light array whatever the real count is.
constexpr int kMaxLights = 8;
// Render halves this to get the half-width of the shadow box, so 70 gives a box 70 units wide.
// With a 2048 map, one texel then covers about 0.034 units; a larger distance makes shadows
// coarser.
constexpr float kShadowDistance = 70.f;

// Planes of a view-projection (left-handed clip, GL depth -w..w), normalised.
struct Frustum {
  // Each plane holds a unit normal in xyz that points into the view and an offset in w, so
  // dot(xyz, p) + w is the signed distance of p, positive inside.
  Vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm stores columns, so after the transpose t[i] is row i of the matrix. Clip x is row 0
    // times the point and clip w is row 3, so -w <= x turns into (row 3 + row 0) * p >= 0, which
    // is the left plane.
    glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // Without unit normals the plane test would give a scaled value that cannot be compared with a
    // radius in world units.
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane. The test is conservative: a sphere
  // just outside a corner of the view can still pass, which costs a draw but never drops a visible
  // object.
  bool Sphere(Vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

// The constructor is private, hence the plain new. When Init fails halfway, r is destroyed here
// and the destructor frees whatever had been made so far.
std::unique_ptr<GlRenderer> GlRenderer::Create(const Options& options, std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->Init(options, error)) return nullptr;
  return r;
}

// Must cope with a partly built renderer, so each handle is tested for 0 before it is deleted. The
// three programs are members and delete themselves after this body, so the context must outlive
// the whole object.
GlRenderer::~GlRenderer() {
  ReleaseTargets();
  for (auto& m : meshes_) {
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl::DeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) gl::DeleteBuffers(1, &instanceVbo_);
  if (flatVao_) gl::DeleteVertexArrays(1, &flatVao_);
  if (flatVbo_) gl::DeleteBuffers(1, &flatVbo_);
  if (shadowTex_) gl::DeleteTextures(1, &shadowTex_);
  if (shadowFbo_) gl::DeleteFramebuffers(1, &shadowFbo_);
  atlas_.ReleaseGl();
}

// Stops at the first failure with error set and leaves cleanup to the destructor. The sample limit
// has to be read before MakeTargets, which allocates with samples_.
bool GlRenderer::Init(const Options& o, std::string& error) {
  options_ = o;
  if (!scene_.Build("scene", shaders::kSceneVs, shaders::kSceneFs, error)) return false;
  if (!shadow_.Build("shadow", shaders::kShadowVs, shaders::kShadowFs, error)) return false;
  if (!flat_.Build("flat", shaders::kFlatVs, shaders::kFlatFs, error)) return false;
  if (!atlas_.Open(o.fontRegular, o.fontBold, error)) return false;

  // One buffer serves the instances of all shapes. It gets its storage in Render, since
  // instanceCapacity_ starts at 0.
  gl::GenBuffers(1, &instanceVbo_);
  // One cached mesh per shape.
  for (int s = 0; s < 7; ++s) {
    // The enum value is the index into meshes_, and Render looks meshes up the same way. Another
    // shape needs both this loop bound and the array size raised.
    MeshData d = BuildShape(static_cast<MeshShape>(s));
    MeshBuffers& m = meshes_[s];
    gl::GenVertexArrays(1, &m.vao);
    gl::GenBuffers(1, &m.vbo);
    gl::GenBuffers(1, &m.ibo);
    gl::BindVertexArray(m.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)),
                   d.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array object, so it has to happen while
    // m.vao is bound; the draws later bind only the VAO.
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
    // Attributes 3 to 12 advance once per instance: four model columns, three normal columns,
    // colour, emission and params. Their pointers are left unset here because BindInstances sets
    // them before each draw.
    for (GLuint a = 3; a <= 12; ++a) {
      gl::EnableVertexAttribArray(a);
      gl::VertexAttribDivisor(a, 1);
    }
    m.count = static_cast<GLsizei>(d.indices.size());
  }
  gl::BindVertexArray(0);

  gl::GenVertexArrays(1, &flatVao_);
  gl::GenBuffers(1, &flatVbo_);
  // These pointers are recorded against the name flatVbo_. DrawFlat may give that buffer new
  // storage, but the name stays, so the layout needs no second setup.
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
  // Colours are four bytes, normalised on fetch so that 255 reaches the shader as 1.0.
  gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  gl::EnableVertexAttribArray(4);
  gl::VertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(offsetof(FlatVertex, mode)));
  gl::BindVertexArray(0);

  // The sun's shadow map, compared in hardware with linear filtering (soft edges).
  gl::GenTextures(1, &shadowTex_);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, o.shadowMapSize, o.shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The shader samples this through a sampler2DShadow, which needs compare mode. With LEQUAL a
  // lookup gives 1 where the fragment is no farther from the sun than the stored depth, meaning
  // lit.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::GenFramebuffers(1, &shadowFbo_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // The framebuffer has only a depth attachment. In GL 3.3 it counts as incomplete unless its draw
  // and read buffers are turned off.
  gl::DrawBuffer(GL_NONE);
  gl::ReadBuffer(GL_NONE);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint maxSamples = 1;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = std::max(1, static_cast<int>(maxSamples));
  // A request of 0 or less becomes 1, and one above the driver's limit becomes that limit.
  samples_ = std::clamp(o.samples, 1, maxSamples_);
  return MakeTargets(error);
}

// Without multisampling sceneFbo_ is the same name as resolveFbo_, and the first test keeps it
// from being deleted twice. Zeroing the names lets this run again, as it does from both
// MakeTargets and the destructor.
void GlRenderer::ReleaseTargets() {
  if (sceneFbo_ && sceneFbo_ != resolveFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) gl::DeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) gl::DeleteRenderbuffers(1, &sceneDepth_);
  if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) gl::DeleteRenderbuffers(1, &resolveColor_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = resolveFbo_ = resolveColor_ = 0;
}

// Allocates the off-screen targets from width_, height_ and samples_, dropping the old ones and
// their image first. With multisampling there are two framebuffers, scene and resolve; with one
// sample a single framebuffer plays both parts.
bool GlRenderer::MakeTargets(std::string& error) {
  ReleaseTargets();
  auto check = [&](const char* what) {
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    error = std::string("the ") + what + " framebuffer is incomplete";
    return false;
  };
  gl::GenFramebuffers(1, &resolveFbo_);
  gl::GenRenderbuffers(1, &resolveColor_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
  gl::GenRenderbuffers(1, &sceneDepth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  // Attachments of one framebuffer must agree in sample count, so the depth buffer is made
  // multisampled exactly when the scene colour buffer is.
  if (samples_ > 1) {
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    gl::GenFramebuffers(1, &sceneFbo_);
    gl::GenRenderbuffers(1, &sceneColor_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    // The check looks at whichever framebuffer is bound, so the resolve one must be tested before
    // sceneFbo_ is bound.
    if (!check("resolve")) return false;
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  } else {
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    // Sharing the name tells Render that no resolve blit is needed and ReleaseTargets that there
    // is one framebuffer to delete.
    sceneFbo_ = resolveFbo_;
  }
  // Attaches to the framebuffer bound at this point: sceneFbo_ after the first branch, resolveFbo_
  // after the second.
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool ok = check("scene");
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  targetsDirty_ = false;
  return ok;
}

// A size below 1, as from a minimised window, becomes 1, which keeps the aspect ratio free of a
// division by zero. width_ and height_ change at once but the renderbuffers follow in the next
// Render, so render before reading or showing the frame.
void GlRenderer::SetTargetSize(int w, int h) {
  w = std::max(1, w), h = std::max(1, h);
  if (w == width_ && h == height_) return;
  width_ = w, height_ = h;
  targetsDirty_ = true;
}

// An unchanged value returns early, because setting the dirty flag would reallocate every target
// in the next Render.
void GlRenderer::SetSamples(int samples) {
  samples = std::clamp(samples, 1, maxSamples_);
  if (samples == samples_) return;
  samples_ = samples;
  targetsDirty_ = true;
}

// Points the per-instance attributes at the instance with index first. GL 3.3 has no draw call
// that takes a base instance, so the start is moved through the attribute offsets instead. Leaves
// m.vao bound for the draw that follows.
void GlRenderer::BindInstances(MeshBuffers& m, std::size_t first) {
  gl::BindVertexArray(m.vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const GLsizei st = sizeof(Instance);
  // Turns an instance index and a field offset into a byte offset in the bound buffer. An Instance
  // is 37 floats or 148 bytes, so with first = 3 model column 2 starts at 3 * 148 + 32 = 476.
  auto at = [&](std::size_t off) { return reinterpret_cast<void*>(first * sizeof(Instance) + off); };
  for (GLuint c = 0; c < 4; ++c)
    gl::VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, model) + c * 16));
  for (GLuint c = 0; c < 3; ++c)
    gl::VertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, normal) + c * 12));
  gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, color)));
  gl::VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, emission)));
  gl::VertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, st, at(offsetof(Instance, params)));
}

// Draws what is in batch_, once for the sprites and once for the UI. Blending, depth and culling
// state are the caller's job. An empty batch returns before any GL state is touched.
void GlRenderer::DrawFlat(const glm::mat4& mvp) {
  if (batch_.vertices.empty()) return;
  flat_.Use();
  gl::UniformMatrix4fv(flat_.Loc("u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
  gl::Uniform1i(flat_.Loc("u_atlas"), 0);
  gl::Uniform2f(flat_.Loc("u_atlasSize"), static_cast<float>(atlas_.width()), static_cast<float>(atlas_.height()));
  // The atlas uses unit 0 so that the shadow map on unit 1 stays bound for the transparent meshes,
  // which are drawn after the sprites.
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, atlas_.texture());
  gl::BindVertexArray(flatVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  std::size_t bytes = batch_.vertices.size() * sizeof(FlatVertex);
  // Growth at least doubles the buffer, so a slowly growing batch does not reallocate every frame:
  // with 1000 bytes held and 1200 needed it becomes 2000, with 5000 needed it becomes 5000.
  if (bytes > flatCapacity_) {
    flatCapacity_ = std::max(bytes, flatCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatCapacity_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch_.vertices.data());
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.vertices.size()));
  stats_.drawCalls++;
  // A quad is two triangles, six vertices.
  stats_.flatQuads += static_cast<int>(batch_.vertices.size() / 6);
}

// Draws one complete frame. If the targets cannot be rebuilt, it logs the reason and skips the
// frame, leaving the stats at zero.
void GlRenderer::Render(Engine& engine) {
  stats_ = {};
  if (targetsDirty_) {
    std::string err;
    if (!MakeTargets(err)) {
      engine.log().Error("renderer: " + err);
      return;
    }
  }
  atlas_.BeginFrame();

  // ---- camera ----
  Camera* cam = engine.MainCamera();
  // Used when there is no main camera: a view from above and behind the origin, tilted downwards.
  Vec3 eye(0.f, 6.f, -12.f), fwd = glm::normalize(Vec3(0.f, -0.35f, 1.f)), up = kUp;
  float fov = 60.f, nearClip = 0.3f, farClip = 1000.f;
  Vec4 clear(0.53f, 0.71f, 0.86f, 1.f);
  if (cam) {
    const Transform& t = cam->transform();
    eye = t.position();
    Quat q = t.rotation();
    fwd = q * kForward;
    up = q * kUp;
    fov = cam->fieldOfView;
    // The projection divides by far minus near and needs a near plane above 0, so near is kept at
    // 0.01 or more and far at least 0.1 beyond it.
    nearClip = std::max(0.01f, cam->nearClip);
    farClip = std::max(nearClip + 0.1f, cam->farClip);
    clear = cam->clearColor;
  }
  float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  glm::mat4 view = glm::lookAtLH(eye, eye + fwd, up);
  // The field of view stays off 0 and 180 degrees, where the projection's tangent degenerates. The
  // NO variant yields depth from -w to w, which the frustum planes rely on.
  glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(std::clamp(fov, 1.f, 179.f)), aspect, nearClip, farClip);
  glm::mat4 viewProj = proj * view;
  Frustum frustum(viewProj);

  // ---- lights ----
  Vec3 sunDir = FromEuler(Vec3(50.f, -30.f, 0.f)) * kForward;
  // This default sun stays in force when no directional light is enabled, so such a scene is still
  // lit.
  Vec3 sunColor(1.f, 0.96f, 0.88f);
  bool haveSun = false;
  struct PointLight {
    Vec4 pos, color, dir;
    float dist;
  };
  std::vector<PointLight> points;
  for (Light* l : engine.FindComponents<Light>()) {
    if (!l->enabled()) continue;
    if (l->type == Light::Type::Directional) {
      // There is one sun: the first enabled directional light found wins and later ones are
      // ignored.
      if (haveSun) continue;
      haveSun = true;
      sunDir = l->transform().forward();
      sunColor = Vec3(l->color) * l->intensity;
    } else {
      Vec3 p = l->transform().position();
      Vec3 c = Vec3(l->color) * l->intensity;
      bool spot = l->type == Light::Type::Spot;
      // spotAngle is the full cone, so 60 degrees gives cos(30) = 0.866. Point lights get a value
      // too, but the shader reads it only when the colour's w is 1.
      float cosHalf = std::cos(glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f));
      points.push_back({Vec4(p, std::max(0.01f, l->range)), Vec4(c, spot ? 1.f : 0.f),
                        Vec4(l->transform().forward(), cosHalf), glm::length(p - eye)});
    }
  }
  // Nearest to the camera first, so that the cut below drops the farthest lights and keeps the
  // rest within the shader's arrays.
  std::sort(points.begin(), points.end(), [](const PointLight& a, const PointLight& b) { return a.dist < b.dist; });
  if (points.size() > kMaxLights) points.resize(kMaxLights);

  // Shadow volume: a box around what the camera sees nearby, snapped to texels so
  // shadows do not crawl as the camera moves.
  float radius = std::min(kShadowDistance, farClip) * 0.5f;
  // The box is pushed ahead of the camera because little behind it matters. With radius 35 the
  // centre lies 28 units in front, leaving 7 units of cover behind the eye.
  Vec3 centre = eye + fwd * radius * 0.8f;
  // A view matrix cannot be built when its up vector is parallel to the view direction, so a
  // nearly vertical sun uses kForward instead.
  Vec3 lightUp = std::abs(sunDir.y) > 0.99f ? kForward : kUp;
  // The light's eye sits 200 units upstream of the centre and its depth range is 1 to 400, so
  // casters up to 199 units towards the sun still reach the map.
  glm::mat4 lightView = glm::lookAtLH(centre - sunDir * 200.f, centre, lightUp);
  glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.f, 400.f);
  glm::mat4 lightViewProj = lightProj * lightView;
  {
    // Clip space runs from -1 to 1 across the map, so multiplying by half the size gives texels.
    // For a 2048 map, an origin at x = 0.30005 is texel 307.25; it rounds to 307, or 0.299805, and
    // the projection shifts by -0.000245. An orthographic matrix keeps w at 1, so that shift moves
    // every point equally.
    float half = static_cast<float>(options_.shadowMapSize) * 0.5f;
    Vec4 o = lightViewProj * Vec4(0.f, 0.f, 0.f, 1.f);
    Vec2 snapped = glm::round(Vec2(o) * half) / half;
    lightProj[3][0] += snapped.x - o.x;
    lightProj[3][1] += snapped.y - o.y;
    lightViewProj = lightProj * lightView;
  }

  // ---- meshes ----
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  for (MeshRenderer* mr : engine.FindComponents<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    const Transform& t = mr->transform();
    glm::mat4 model = t.localToWorld() * glm::scale(glm::mat4(1.f), mr->size);
    Vec3 centreW(model[3]);
    // Half the diagonal of the scaled unit cube, so a mesh must stay within 0.5 of its origin on
    // each axis. A box scaled to 2 x 4 x 4 gives 0.5 * sqrt(4 + 16 + 16) = 3.
    float r = 0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                               glm::dot(Vec3(model[2]), Vec3(model[2])));
    Item it;
    it.shape = static_cast<int>(mr->shape);
    // Distance along the view direction, not from the eye; it orders the transparent meshes.
    it.depth = glm::dot(centreW - eye, fwd);
    std::memcpy(it.inst.model, glm::value_ptr(model), sizeof(it.inst.model));
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    // Their length may change, so the fragment shader normalises them.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(it.inst.normal, glm::value_ptr(nm), sizeof(it.inst.normal));
    const Material* mat = mr->material.get();
    Vec4 color = mat ? mat->color : Vec4(0.8f, 0.8f, 0.8f, 1.f);
    Vec4 em = mat ? mat->emission : Vec4(0.f);
    float rough = mat ? mat->roughness : 0.6f, metal = mat ? mat->metallic : 0.f;
    for (int i = 0; i < 4; ++i) it.inst.color[i] = color[i], it.inst.emission[i] = em[i];
    it.inst.params[0] = rough, it.inst.params[1] = metal, it.inst.params[2] = it.inst.params[3] = 0.f;
    // Casters are collected before the culling test, because a mesh outside the view can still
    // throw a shadow into it.
    if (mr->castShadows && color.a > 0.5f) casters_.push_back(it);
    if (!frustum.Sphere(centreW, r)) {
      stats_.culled++;
      continue;
    }
    (color.a < 0.999f ? transparent_ : opaque_).push_back(it);
  }
  // Sorting by shape puts equal shapes side by side, which drawRuns needs to merge them. All three
  // sorts must precede the upload, since instances are later found by their list position.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.shape < b.shape; });
  std::sort(casters_.begin(), casters_.end(), [](const Item& a, const Item& b) { return a.shape < b.shape; });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  stats_.meshes = static_cast<int>(opaque_.size() + transparent_.size());

  upload_.clear();
  // The buffer holds casters, then opaque, then transparent instances. With 3 casters and 5 opaque
  // meshes the bases are 0, 3 and 8; the loop below must append in this same order.
  std::size_t casterBase = 0, opaqueBase = casters_.size(), transBase = opaqueBase + opaque_.size();
  for (auto* list : {&casters_, &opaque_, &transparent_})
    for (auto& it : *list) upload_.push_back(it.inst);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  std::size_t bytes = upload_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());

  // Runs of one shape become one instanced draw.
  auto drawRuns = [&](const std::vector<Item>& items, std::size_t base) {
    // Items i to j - 1 share a shape. Shapes 0, 0, 2 give two draws: two instances from base + 0,
    // then one from base + 2.
    std::size_t i = 0;
    while (i < items.size()) {
      std::size_t j = i + 1;
      while (j < items.size() && items[j].shape == items[i].shape) ++j;
      MeshBuffers& m = meshes_[items[i].shape];
      BindInstances(m, base + i);
      gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
      stats_.drawCalls++;
      i = j;
    }
  };

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Clearing depth obeys the depth mask, and any clear is cut by the scissor box, so both are
  // reset before the first clear.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Triangles face out with (b - a) x (c - a); through a left-handed view that is
  // clockwise on screen.
  gl::FrontFace(GL_CW);
  gl::Disable(GL_BLEND);

  // ---- shadow pass ----
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  gl::Viewport(0, 0, options_.shadowMapSize, options_.shadowMapSize);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  if (!casters_.empty()) {
    shadow_.Use();
    gl::UniformMatrix4fv(shadow_.Loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light so that a surface does not shadow itself. The
    // shader's own bias adds to this, so tune the two together.
    gl::PolygonOffset(1.5f, 2.f);
    gl::Disable(GL_CULL_FACE);  // planes and quads cast from either side
    drawRuns(casters_, casterBase);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Enable(GL_CULL_FACE);
  }

  // ---- main pass ----
  gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  gl::Viewport(0, 0, width_, height_);
  // Alpha is cleared to 1 whatever the camera's colour says, which gives the blending below an
  // opaque background.
  gl::ClearColor(clear.r, clear.g, clear.b, 1.f);
  gl::ClearDepth(1.0);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  scene_.Use();
  gl::UniformMatrix4fv(scene_.Loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  gl::UniformMatrix4fv(scene_.Loc("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  gl::Uniform3f(scene_.Loc("u_camPos"), eye.x, eye.y, eye.z);
  gl::Uniform3f(scene_.Loc("u_sunDir"), sunDir.x, sunDir.y, sunDir.z);
  gl::Uniform3f(scene_.Loc("u_sunColor"), sunColor.x * 0.85f, sunColor.y * 0.85f, sunColor.z * 0.85f);
  // Sky light follows the background: 30 percent white is mixed in, then it is halved. The default
  // red of 0.53 becomes (0.371 + 0.3) * 0.5 = 0.3355.
  Vec3 sky = glm::mix(Vec3(clear), Vec3(1.f), 0.3f) * 0.5f;
  Vec3 ground = Vec3(0.42f, 0.38f, 0.33f) * 0.4f;
  gl::Uniform3f(scene_.Loc("u_skyAmbient"), sky.x, sky.y, sky.z);
  gl::Uniform3f(scene_.Loc("u_groundAmbient"), ground.x, ground.y, ground.z);
  gl::Uniform3f(scene_.Loc("u_fogColor"), clear.r, clear.g, clear.b);
  // Ties the fog to the far plane: at that distance the shader's 1 - exp(-1.2) is about 0.70. The
  // floor of 50 limits the density for very short views.
  gl::Uniform1f(scene_.Loc("u_fogDensity"), 1.2f / std::max(50.f, farClip));
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, shadowTex_);
  gl::Uniform1i(scene_.Loc("u_shadowMap"), 1);
  gl::Uniform1f(scene_.Loc("u_shadowTexel"), 1.f / static_cast<float>(options_.shadowMapSize));
  // With no casters the shader skips the shadow lookup and treats everything as sunlit.
  gl::Uniform1i(scene_.Loc("u_shadowOn"), casters_.empty() ? 0 : 1);
  {
    // The arrays are uploaded at full length, so slots without a light are zeroed; u_lightCount
    // stops the shader before it reaches them.
    float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {};
    for (std::size_t i = 0; i < points.size(); ++i)
      for (int k = 0; k < 4; ++k) pos[i * 4 + k] = points[i].pos[k], col[i * 4 + k] = points[i].color[k],
                                  dir[i * 4 + k] = points[i].dir[k];
    gl::Uniform1i(scene_.Loc("u_lightCount"), static_cast<GLint>(points.size()));
    gl::Uniform4fv(scene_.Loc("u_lightPos"), kMaxLights, pos);
    gl::Uniform4fv(scene_.Loc("u_lightColor"), kMaxLights, col);
    gl::Uniform4fv(scene_.Loc("u_lightDir"), kMaxLights, dir);
  }
  // Planes and quads are two-sided meshes, so culling stays on for everything.
  drawRuns(opaque_, opaqueBase);

  // ---- world sprites: camera-facing quads ----
  batch_.Clear();
  {
    Vec3 right = glm::normalize(glm::cross(up, fwd));  // left-handed: up x forward = right
    // The fallback camera's up is not perpendicular to its tilted forward, so the quad's own up is
    // rebuilt from the other two axes.
    Vec3 upV = glm::cross(fwd, right);
    struct S {
      float depth;
      SpriteRenderer* s;
    };
    std::vector<S> sprites;
    for (SpriteRenderer* s : engine.FindComponents<SpriteRenderer>())
      if (s->enabled()) sprites.push_back({glm::dot(s->transform().position() - eye, fwd), s});
    std::sort(sprites.begin(), sprites.end(), [](const S& a, const S& b) { return a.depth > b.depth; });
    for (auto& e : sprites) {
      // Sprites centred behind the camera or before the near plane are dropped whole.
      if (e.depth < nearClip) continue;
      Vec3 c = e.s->transform().position();
      Vec3 sc = e.s->transform().lossyScale();
      Vec2 h = e.s->size * Vec2(sc.x, sc.y) * 0.5f;
      // Corners run bottom left, bottom right, top right, top left as the camera sees them.
      Vec3 k[4] = {c - right * h.x - upV * h.y, c + right * h.x - upV * h.y, c + right * h.x + upV * h.y,
                   c - right * h.x + upV * h.y};
      SpriteShape sh = SpriteByName(e.s->sprite);
      // The shape's radius is a fraction of the smaller half size and is turned into world units
      // here, to match the half sizes the shader compares it with.
      batch_.Shape(k, h, e.s->color, sh.mode, sh.radius * std::min(h.x, h.y));
    }
  }
  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that a target pixel at 1 stays at 1: a source alpha of 0.25 gives
  // 0.25 + 0.75 = 1.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::Disable(GL_CULL_FACE);
  if (!batch_.vertices.empty()) {
    // Sprites are still hidden by opaque meshes but write no depth, so a see-through sprite pixel
    // cannot block what is drawn later.
    gl::DepthMask(GL_FALSE);
    DrawFlat(viewProj);
  }
  // ---- transparent meshes, far to near ----
  if (!transparent_.empty()) {
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_CULL_FACE);
    // DrawFlat may have switched programs. The uniforms set in the main pass belong to scene_ and
    // are still in place.
    scene_.Use();
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
      MeshBuffers& m = meshes_[transparent_[i].shape];
      BindInstances(m, transBase + i);
      gl::DrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, 1);
      stats_.drawCalls++;
    }
    gl::Disable(GL_CULL_FACE);
  }

  // ---- UI ----
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_TRUE);
  batch_.Clear();
  UiSystem& ui = engine.ui();
  ui.SetScreenSize(Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  Vec2 canvas = ui.CanvasSize(Vec2(1920.f, 1080.f));
  UiPainter painter(atlas_, batch_);
  // The second argument is pixels per canvas unit: 720 pixels over a canvas 1080 high gives 0.667.
  painter.Paint(engine, static_cast<float>(height_) / canvas.y);
  // Comes after Paint, which is handed the atlas, and before DrawFlat samples its texture.
  atlas_.Upload();
  // Canvas coordinates have their origin at the bottom left with y pointing up.
  DrawFlat(glm::orthoLH_NO(0.f, canvas.x, 0.f, canvas.y, -1.f, 1.f));
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);

  // Averages the samples into the plain resolve buffer. Both rectangles must have the same size
  // for a multisampled source, so any scaling waits until ShowOnScreen.
  if (sceneFbo_ != resolveFbo_) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  rendered_ = true;
}

// Gives the last frame as tightly packed RGBA bytes, or false without touching the outputs when no
// frame has been finished yet.
bool GlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& w, int& h) {
  if (!rendered_) return false;
  w = width_, h = height_;
  // The cast comes first so that the product is computed in size_t rather than int.
  std::vector<unsigned char> raw(static_cast<std::size_t>(w) * h * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows run bottom-up; callers get the top row first.
  rgba.resize(raw.size());
  // Output row y is copied from raw row h - 1 - y: at height 720, row 0 comes from row 719.
  std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(h - 1 - y) * row], row);
  return gl::GetError() == GL_NO_ERROR;
}

// Reads the resolve buffer, as a multisampled one cannot be scaled by a blit. The frame is
// stretched to the whole window without keeping its aspect ratio, filtered linearly unless the
// sizes match.
void GlRenderer::ShowOnScreen(int sw, int sh) {
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT,
                      sw == width_ && sh == height_ ? GL_NEAREST : GL_LINEAR);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cp::gl
