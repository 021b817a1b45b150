// The scene's look drawn off screen: sky, haze, night, lamps that light what is
// around them, emissive lenses, glow, surface textures, and the quality levels.
// Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "frontend/gl/gl_renderer.h"
#include "frontend/gl/surface_textures.h"
#include "platform/application.h"
#include "platform/quality.h"
#include "platform/render.h"
#include "render/render_fixture.h"
#include "vehicle/PolisArabasi.h"

namespace {

using namespace cp;
using namespace rendertest;

int Luma(Color32 c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// Mean brightness of a square of pixels around (x, y).
double MeanLuma(const Frame& f, int x, int y, int half = 4) {
  double sum = 0;
  int n = 0;
  for (int j = y - half; j <= y + half; ++j)
    for (int i = x - half; i <= x + half; ++i) sum += Luma(f.At(i, j)), ++n;
  return sum / n;
}

// A camera 3 m up looking slightly down a flat ground towards +Z, a sun, and a look.
class Look : public RenderFixture {
 protected:
  void SetUp() override {
    OpenFrontEnd(320, 180);
    if (IsSkipped()) return;
    Engine& e = t_.engine();
    auto& camObj = e.CreateObject("Kamera");
    camObj.transform().SetPosition(Vec3(0.f, 3.f, -10.f));
    camObj.transform().LookAt(Vec3(0.f, 1.5f, 10.f));
    cam_ = &camObj.AddComponent<Camera>();
    auto& sun = e.CreateObject("Gunes");
    sun.transform().SetEulerAngles(Vec3(50.f, -30.f, 0.f));
    sun.AddComponent<Light>().type = Light::Type::Directional;
    env_ = &sun.AddComponent<Environment>();
    auto& ground = e.CreateObject("Zemin");
    ground_ = &ground.AddComponent<MeshRenderer>();
    ground_->shape = MeshShape::Plane;
    ground_->size = Vec3(400.f, 1.f, 400.f);
    ground_->castShadows = false;
    ground_->SetMaterial(Material::Make("zemin", Vec4(0.4f, 0.4f, 0.42f, 1.f)));
  }
  MeshRenderer& Box(Vec3 at, Vec3 size, Vec4 color, Vec4 emission = Vec4(0.f)) {
    auto& o = t_->CreateObject("Kutu");
    o.transform().SetPosition(at);
    auto& m = o.AddComponent<MeshRenderer>();
    m.size = size;
    m.SetMaterial(Material::Make("kutu", color, emission));
    return m;
  }
  Light& PointLight(Vec3 at, Vec4 color, float range) {
    auto& o = t_->CreateObject("Lamba");
    o.transform().SetPosition(at);
    auto& l = o.AddComponent<Light>();
    l.type = Light::Type::Point;
    l.color = color;
    l.intensity = 3.f;
    l.range = range;
    return l;
  }
  void Quality(int level) { t_->app().SetQualityLevel(level); }
  // Where a world point lands in the frame (the fixture's camera).
  std::pair<int, int> Px(Vec3 p) const {
    glm::mat4 view = glm::lookAtLH(Vec3(0.f, 3.f, -10.f), Vec3(0.f, 1.5f, 10.f), kUp);
    glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.f), 320.f / 180.f, 0.3f, 1000.f);
    Vec4 c = proj * view * Vec4(p, 1.f);
    return {int((c.x / c.w * 0.5f + 0.5f) * 320), int((0.5f - c.y / c.w * 0.5f) * 180)};
  }

  Camera* cam_ = nullptr;
  Environment* env_ = nullptr;
  MeshRenderer* ground_ = nullptr;
};

TEST_F(Look, SkyRunsFromTheHorizonToADeeperZenithAndHidesNothing) {
  Quality(3);
  Frame f = Render();
  // Top of the frame is sky: bluer and darker than just above the horizon.
  Color32 top = f.At(160, 2), low = f.At(160, 60);
  EXPECT_GT(top.b, top.r + 40) << "sky colour at the top";
  EXPECT_LT(Luma(top), Luma(low));
  // The ground is still drawn below the horizon.
  EXPECT_LT(Diff(f.At(160, 170), ToColor32(Vec4(env_->look.skyHorizon, 1.f))), Diff(top, low) + 300);
  EXPECT_NE(f.At(160, 170), f.At(160, 2));
}

TEST_F(Look, HazeHidesWhatLiesBeyondItsEndButNotWhatIsNear) {
  Quality(3);
  env_->look.fogStart = 20.f;
  env_->look.fogEnd = 60.f;
  Box(Vec3(-3.f, 1.5f, 2.f), Vec3(1.5f, 3.f, 1.5f), Vec4(0.9f, 0.05f, 0.05f, 1.f));    // 12 m away
  Box(Vec3(30.f, 10.f, 150.f), Vec3(20.f, 20.f, 4.f), Vec4(0.9f, 0.05f, 0.05f, 1.f));  // 170 m away
  Frame f = Render();
  Color32 horizon = ToColor32(Vec4(env_->look.skyHorizon, 1.f));
  auto [nx, ny] = Px(Vec3(-3.f, 1.5f, 1.2f));
  Color32 nearBox = f.At(nx, ny);
  EXPECT_GT(nearBox.r, nearBox.g + 80) << "the near box keeps its red";
  // The far box takes the haze's colour: no red left in it.
  bool anyRed = false;
  auto [fx, fy] = Px(Vec3(30.f, 10.f, 148.f));
  for (int x = fx - 10; x <= fx + 10; ++x)
    for (int y = fy - 5; y <= fy + 5; ++y) anyRed = anyRed || f.At(x, y).r > f.At(x, y).g + 40;
  EXPECT_FALSE(anyRed);
  EXPECT_LT(Diff(f.At(fx, fy), horizon), 30);
}

TEST_F(Look, NightIsDarkButALampLightsTheGroundAroundIt) {
  Quality(3);
  Frame day = Render("_day");
  env_->look = EnvironmentLook::Night();
  Frame dark = Render("_dark");
  PointLight(Vec3(0.f, 1.f, 0.f), Vec4(1.f, 0.9f, 0.7f, 1.f), 8.f);
  Frame lit = Render("_lamp");
  // The ground below the lamp, and ground far beyond its range.
  auto [gx, gy] = Px(Vec3(0.f, 0.f, 0.f));
  auto [fx, fy] = Px(Vec3(-12.f, 0.f, 12.f));
  EXPECT_LT(MeanLuma(dark, gx, gy) * 3, MeanLuma(day, gx, gy)) << "night is much darker than day";
  EXPECT_GT(MeanLuma(lit, gx, gy), MeanLuma(dark, gx, gy) + 40) << "the lamp lights the ground";
  EXPECT_NEAR(MeanLuma(lit, fx, fy), MeanLuma(dark, fx, fy), 3) << "but not beyond its range";
  // The night sky is dark too.
  EXPECT_LT(Luma(dark.At(160, 2)), 30);
}

TEST_F(Look, EightMovingLightsEachLightTheirOwnPatch) {
  Quality(3);
  env_->look = EnvironmentLook::Night();
  const Vec4 colors[8] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1},
                          {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 0.5f, 0, 1}, {0.5f, 0, 1, 1}};
  std::vector<Light*> lights;
  for (int i = 0; i < 8; ++i)
    lights.push_back(&PointLight(Vec3(-7.f + 2.f * i, 0.6f, 0.f), colors[i], 1.6f));
  Frame a = Render("_a");
  // Each light moves 4 m forward: the lit patches follow.
  for (Light* l : lights) l->transform().SetPosition(l->transform().position() + Vec3(0.f, 0.f, 4.f));
  Frame b = Render("_b");
  int litBefore = 0, litAfter = 0, movedAway = 0;
  for (int i = 0; i < 8; ++i) {
    // Where light i's patch was, and where it went, on screen.
    auto [x0, y0] = Px(Vec3(-7.f + 2.f * i, 0.f, 0.f));
    auto [x1, y1] = Px(Vec3(-7.f + 2.f * i, 0.f, 4.f));
    Color32 c0 = a.At(x0, y0), c1 = b.At(x1, y1), gone = b.At(x0, y0);
    auto tinted = [&](Color32 c) {
      int want[3] = {int(colors[i].r * 255), int(colors[i].g * 255), int(colors[i].b * 255)};
      int got[3] = {c.r, c.g, c.b};
      int strongest = 0;
      for (int k = 1; k < 3; ++k)
        if (want[k] > want[strongest]) strongest = k;
      return got[strongest] > 70;
    };
    litBefore += tinted(c0);
    litAfter += tinted(c1);
    auto peak = [](Color32 c) { return std::max({int(c.r), int(c.g), int(c.b)}); };
    movedAway += peak(gone) + 30 < peak(c0);
  }
  EXPECT_EQ(litBefore, 8);
  EXPECT_EQ(litAfter, 8);
  EXPECT_EQ(movedAway, 8);
}

TEST_F(Look, AnEmissiveLensReadsLitByDayAndByNight) {
  Quality(3);
  Box(Vec3(-1.2f, 1.5f, 0.f), Vec3(1.f), Vec4(0.1f, 0.2f, 0.9f, 1.f), Vec4(0.2f, 0.4f, 1.2f, 1.f));  // lit beacon
  Box(Vec3(1.2f, 1.5f, 0.f), Vec3(1.f), Vec4(0.1f, 0.2f, 0.9f, 1.f));                                // unlit
  for (const char* name : {"day", "night"}) {
    ASSERT_TRUE(EnvironmentLook::ByName(name, env_->look));
    Frame f = Render(std::string("_") + name);
    // Screen positions of the two boxes' faces.
    auto [lx, ly] = Px(Vec3(-1.2f, 1.5f, -0.5f));
    auto [ux, uy] = Px(Vec3(1.2f, 1.5f, -0.5f));
    Color32 lit = f.At(lx, ly), unlit = f.At(ux, uy);
    EXPECT_GT(lit.b, 240) << name;
    EXPECT_GT(Luma(lit), Luma(unlit) + 60) << name;
  }
}

TEST_F(Look, GlowSpreadsAroundBrightLampsOnlyWhereTheLevelHasIt) {
  env_->look = EnvironmentLook::Night();
  Box(Vec3(0.f, 1.5f, 0.f), Vec3(0.4f), Vec4(1.f, 0.2f, 0.1f, 1.f), Vec4(1.f, 0.3f, 0.1f, 1.f));
  // Beside the lens, on the dark ground and sky.
  auto [bx, by] = Px(Vec3(0.6f, 1.5f, 0.f));
  auto beside = [&](const Frame& f) { return MeanLuma(f, bx, by, 1); };
  Quality(1);
  ASSERT_FALSE(QualityFor(1).glow);
  Frame low = Render("_low");
  Quality(3);
  ASSERT_TRUE(QualityFor(3).glow);
  Frame high = Render("_high");
  EXPECT_GT(beside(high), beside(low) + 8);
  // A look without glow turns it off.
  env_->look.glow = 0.f;
  Frame none = Render("_none");
  EXPECT_NEAR(beside(none), beside(low), 4);
}

// The glow is worked out only around what shines. A big emissive box hidden behind a
// wall shines nowhere but widens that area to most of the frame; a lamp that has moved
// leaves old glow in the passes' targets. Neither may change a pixel.
TEST_F(Look, GlowIsTheSameWhereverItIsWorkedOutAndLeavesNothingBehind) {
  env_->look = EnvironmentLook::Night();
  Box(Vec3(0.f, 2.f, 4.f), Vec3(12.f, 4.f, 0.3f), Vec4(0.5f, 0.5f, 0.5f, 1.f));  // the wall
  MeshRenderer& lamp = Box(Vec3(-1.5f, 1.5f, 2.f), Vec3(0.3f), Vec4(1.f, 0.8f, 0.3f, 1.f), Vec4(1.f, 0.8f, 0.3f, 1.f));
  MeshRenderer& hidden = Box(Vec3(0.f, 1.8f, 6.f), Vec3(9.f, 3.f, 1.f), Vec4(1.f), Vec4(1.f));
  hidden.castShadows = false;
  hidden.SetEnabled(false);
  auto [lx, ly] = Px(Vec3(-1.1f, 1.5f, 2.f));
  Quality(1);
  const double unlit = MeanLuma(Render("_q1"), lx, ly, 1);
  for (int level : {2, 3}) {
    Quality(level);
    hidden.SetEnabled(false);
    lamp.transform().SetPosition(Vec3(-1.5f, 1.5f, 2.f));
    Frame alone = Render("_alone_q" + std::to_string(level));
    ASSERT_GT(MeanLuma(alone, lx, ly, 1), unlit + 8) << "the lamp glows beside itself";
    hidden.SetEnabled(true);
    Frame widened = Render("_widened_q" + std::to_string(level));
    EXPECT_EQ(widened.rgba, alone.rgba) << "level " << level;
    hidden.SetEnabled(false);
    lamp.transform().SetPosition(Vec3(1.5f, 1.5f, 2.f));
    Frame moved = Render("_moved_q" + std::to_string(level));
    Frame again = Render("_again_q" + std::to_string(level));
    EXPECT_EQ(moved.rgba, again.rgba) << "level " << level;
    EXPECT_NE(moved.rgba, alone.rgba);
  }
}

TEST_F(Look, SurfaceTexturesGiveTheGroundGrainAndUnknownNamesAreReportedOnce) {
  Quality(3);
  auto spread = [](const Frame& f) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = 140; y < 175; ++y)
      for (int x = 100; x < 220; ++x) {
        double l = Luma(f.At(x, y));
        sum += l, sq += l * l, ++n;
      }
    double mean = sum / n;
    return std::sqrt(sq / n - mean * mean);
  };
  Frame plain = Render("_plain");
  for (const char* name : {kTextureAsphalt, kTextureGrass, kTextureConcrete}) {
    ground_->material->texture = name;
    Frame tex = Render(std::string("_") + name);
    EXPECT_GT(spread(tex), spread(plain) + 2.0) << name;
  }
  ground_->material->texture = "tarmac";
  Render();
  Render();
  EXPECT_EQ(t_->log().Count("unknown texture \"tarmac\""), 1u);
  EXPECT_EQ(t_->log().Count("renderer:"), 1u);
}

TEST_F(Look, TexturedGroundLooksTheSameAfterTheWorldMovesBackByWholeRepeats) {
  // The free drive moves its whole world back by whole road segments; the ground's
  // pattern must come out the same, its broad layer included (highest level).
  Quality(3);
  ground_->material->texture = kTextureGrass;
  Frame before = Render("_before");
  for (Vec3 d : {Vec3(gl::kSurfaceRepeatMetres, 0.f, 0.f), Vec3(0.f, 0.f, -2.f * gl::kSurfaceRepeatMetres)}) {
    for (Transform* t : {&cam_->transform(), &ground_->transform()}) t->SetPosition(t->position() + d);
    Frame after = Render("_after");
    double sum = 0;
    int n = 0;
    for (int y = 100; y < 180; ++y)
      for (int x = 0; x < 320; ++x) sum += Diff(before.At(x, y), after.At(x, y)), ++n;
    EXPECT_LT(sum / n, 1.5) << d.x << ", " << d.z;
  }
  // A move of a part of a repeat does show (the test can tell the two apart).
  for (Transform* t : {&cam_->transform(), &ground_->transform()}) t->SetPosition(t->position() + Vec3(0.f, 0.f, 7.f));
  Frame off = Render("_off");
  double sum = 0;
  int n = 0;
  for (int y = 100; y < 180; ++y)
    for (int x = 0; x < 320; ++x) sum += Diff(before.At(x, y), off.At(x, y)), ++n;
  EXPECT_GT(sum / n, 3.0);
}

TEST_F(Look, ClosedShapesAndPlanesSeenFromEitherSideCastShadows) {
  // Each caster hovers over the ground in front of the camera; its shadow is the ground
  // it darkens, against the same frame with it not casting.
  struct Durum {
    MeshShape shape;
    float tilt;  // degrees about X: 180 turns a plane's face away from the sun
  } durumlar[] = {{MeshShape::Box, 0.f},      {MeshShape::Sphere, 0.f}, {MeshShape::Cone, 0.f},
                  {MeshShape::Cylinder, 0.f}, {MeshShape::Plane, 0.f},  {MeshShape::Plane, 180.f},
                  {MeshShape::Quad, 90.f},    {MeshShape::Quad, -90.f}};
  for (int level : {1, 3}) {
    Quality(level);
    for (const Durum& d : durumlar) {
      SCOPED_TRACE("level " + std::to_string(level) + ", shape " + std::to_string(int(d.shape)) + " tilted " +
                   std::to_string(int(d.tilt)));
      MeshRenderer& m = Box(Vec3(0.f, 1.2f, 4.f), Vec3(1.5f), Vec4(0.8f, 0.8f, 0.8f, 1.f));
      m.shape = d.shape;
      m.transform().SetRotation(AngleAxis(d.tilt, kRight));
      m.castShadows = false;
      Frame lit = Render();
      m.castShadows = true;
      Frame shaded = Render("_" + std::to_string(level) + "_" + std::to_string(int(d.shape)));
      int darker = 0, lighter = 0;
      for (int y = 0; y < shaded.h; ++y)
        for (int x = 0; x < shaded.w; ++x) {
          int dl = Luma(lit.At(x, y)) - Luma(shaded.At(x, y));
          darker += dl > 15, lighter += dl < -15;
        }
      EXPECT_GT(darker, 30);
      EXPECT_EQ(lighter, 0);
      t_->Destroy(m.sceneObject());
      t_.Frames(1);
    }
  }
}

TEST_F(Look, KeptShadowsAreTheShadowsDrawnAfresh) {
  // The front end's renderer keeps the still casters' shadows between frames; a second
  // renderer in the same context draws every caster every frame. Through moving, resting,
  // vanishing and new casters, a camera that moves the sun's frame and a turning sun, both
  // must draw the same pixels.
  std::string err;
  gl::GlRenderer::Options fo;
  fo.qualityColumn = front_->renderer().rendererClass();
  auto fresh = gl::GlRenderer::Create(fo, err);
  ASSERT_TRUE(fresh) << err;
  fresh->SetShadowCache(false);
  fresh->SetTargetSize(320, 180);
  gl::GlRenderer& kept = front_->renderer();
  Quality(2);
  Engine& e = t_.engine();
  std::vector<MeshRenderer*> still;
  for (int i = 0; i < 5; ++i)
    still.push_back(&Box(Vec3(-6.f + 3.f * i, 1.f, 6.f), Vec3(1.f, 2.f, 1.f), Vec4(0.8f, 0.8f, 0.8f, 1.f)));
  MeshRenderer& mover = Box(Vec3(-4.f, 0.8f, 2.f), Vec3(1.2f), Vec4(0.7f, 0.2f, 0.2f, 1.f));
  Transform& sun = e.FindComponents<Light>().front()->transform();
  Transform& camera = cam_->transform();
  struct Step {
    const char* what;
    int frames;
    std::function<void(int)> act;
    bool redraws;  // the still part must be drawn anew during the step
  };
  const Step steps[] = {
      {"the first frame", 1, [](int) {}, true},
      {"a still box starts to move", 1, [&](int) { mover.transform().SetPosition(Vec3(-3.7f, 0.8f, 2.f)); }, true},
      {"it drives across", 20, [&](int f) { mover.transform().SetPosition(Vec3(-3.4f + 0.3f * f, 0.8f, 2.f)); },
       false},
      {"it stops and joins the still part", 40, [](int) {}, true},
      {"a still box goes", 2, [&](int f) { if (f == 0) e.Destroy(still[0]->sceneObject()); }, true},
      {"a still box stops casting", 2, [&](int f) { if (f == 0) still[1]->castShadows = false; }, true},
      {"a still box is moved", 2, [&](int f) { if (f == 0) still[2]->transform().SetPosition(Vec3(1.f, 1.f, 9.f)); },
       true},
      {"a new box is drawn with the moving ones", 2,
       [&](int f) { if (f == 0) Box(Vec3(4.f, 0.5f, 1.f), Vec3(1.f), Vec4(0.5f, 0.5f, 0.9f, 1.f)); }, false},
      {"until it has rested", 30, [](int) {}, true},
      {"the camera drives on", 12,
       [&](int f) {
         camera.SetPosition(Vec3(0.f, 3.f, -10.f + 0.8f * f));
         mover.transform().SetPosition(Vec3(2.f, 0.8f, 2.f + 0.8f * f));
       },
       true},
      {"the sun turns", 2, [&](int f) { if (f == 0) sun.SetEulerAngles(Vec3(40.f, 20.f, 0.f)); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int redraws = kept.shadowRedraws();
    for (int f = 0; f < step.frames; ++f) {
      step.act(f);
      Frame a = Render();
      Frame b;
      fresh->Render(e);
      ASSERT_TRUE(fresh->ReadPixels(b.rgba, b.w, b.h));
      ASSERT_EQ(a.rgba.size(), b.rgba.size());
      int differ = 0;
      for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) differ += a.At(x, y) != b.At(x, y);
      EXPECT_EQ(differ, 0) << "frame " << f;
    }
    if (step.redraws)
      EXPECT_GT(kept.shadowRedraws(), redraws);
    else
      EXPECT_EQ(kept.shadowRedraws(), redraws) << "a moving caster alone must not redraw the still part";
  }
  EXPECT_GT(kept.shadowReuses(), 60);
}

TEST_F(Look, EachQualityLevelDrawsADifferentFrame) {
  Box(Vec3(0.f, 1.f, 0.f), Vec3(2.f), Vec4(0.9f, 0.9f, 0.9f, 1.f));
  Box(Vec3(0.f, 1.5f, 3.f), Vec3(0.3f), Vec4(1.f, 0.2f, 0.1f, 1.f), Vec4(1.f, 0.3f, 0.1f, 1.f));
  std::vector<Frame> frames;
  for (int level = 1; level <= 3; ++level) {
    Quality(level);
    frames.push_back(Render("_q" + std::to_string(level)));
    const QualityPreset& q = QualityFor(level);
    EXPECT_EQ(front_->renderer().quality().level, level);
    EXPECT_EQ(front_->renderer().sceneWidth(), static_cast<int>(std::lround(320 * q.renderScale)));
  }
  EXPECT_NE(frames[0].rgba, frames[1].rgba);
  EXPECT_NE(frames[1].rgba, frames[2].rgba);
  EXPECT_NE(frames[0].rgba, frames[2].rgba);
  // Every frame is opaque, whatever the passes wrote in alpha.
  for (const Frame& f : frames) EXPECT_EQ(f.At(160, 2).a, 255);
}

// Left to itself the renderer takes the column of the renderer it finds, says so in the
// log, and in the software column too each level draws a frame of its own.
TEST_F(Look, TheRendererFindsItsColumnAndEachSoftwareLevelStillDiffers) {
  front_.reset();
  OpenFrontEnd(320, 180, std::nullopt);
  if (!front_) return;
  env_->look = EnvironmentLook::Night();
  Box(Vec3(0.f, 1.f, 0.f), Vec3(2.f), Vec4(0.9f, 0.9f, 0.9f, 1.f));
  Box(Vec3(0.f, 1.5f, 3.f), Vec3(0.3f), Vec4(1.f, 0.2f, 0.1f, 1.f), Vec4(1.f, 0.3f, 0.1f, 1.f));
  gl::GlRenderer& r = front_->renderer();
  std::vector<Frame> frames;
  for (int level = 1; level <= 3; ++level) {
    Quality(level);
    frames.push_back(Render("_sw" + std::to_string(level)));
    EXPECT_EQ(r.sceneWidth(), static_cast<int>(std::lround(320 * QualityFor(level, r.rendererClass()).renderScale)));
  }
  EXPECT_NE(frames[0].rgba, frames[1].rgba);
  EXPECT_NE(frames[1].rgba, frames[2].rgba);
  bool said = false;
  for (const auto& line : t_->log().lines())
    said = said || line.text.find(std::string("quality: the ") + RendererClassName(r.rendererClass()) + " column (") == 0;
  EXPECT_TRUE(said) << "the renderer's column is not in the log";
}

// What the window does when frames fall behind: the 3-D drawn smaller and scaled to the
// frame, multisampled and glowing as before; the level's own size back once the cap goes.
TEST_F(Look, ACappedScaleDrawsTheSceneSmallerAndComesBackTheSame) {
  Box(Vec3(0.f, 1.f, 0.f), Vec3(2.f), Vec4(0.9f, 0.9f, 0.9f, 1.f));
  Box(Vec3(0.f, 1.5f, 3.f), Vec3(0.3f), Vec4(1.f, 0.2f, 0.1f, 1.f), Vec4(1.f, 0.3f, 0.1f, 1.f));
  Quality(3);
  gl::GlRenderer& r = front_->renderer();
  const Frame full = Render("_cap_full");
  ASSERT_EQ(r.sceneWidth(), 320);
  r.SetScaleCap(0.6f);
  const Frame capped = Render("_cap_06");
  EXPECT_FLOAT_EQ(r.renderScale(), 0.6f);
  EXPECT_EQ(r.sceneWidth(), 192);
  EXPECT_EQ(r.width(), 320) << "the frame keeps its size";
  ASSERT_EQ(capped.w, full.w);
  ASSERT_EQ(capped.h, full.h);
  // The same picture, softer: close on average, not the same pixels.
  double diff = 0;
  for (int y = 0; y < full.h; ++y)
    for (int x = 0; x < full.w; ++x) diff += Diff(full.At(x, y), capped.At(x, y));
  diff /= 3.0 * full.w * full.h;
  EXPECT_GT(diff, 0.0);
  EXPECT_LT(diff, 12.0);
  EXPECT_EQ(capped.At(160, 2).a, 255);
  // A cap above the level's own changes nothing; lifted, the frame is the level's again.
  r.SetScaleCap(1.f);
  const Frame back = Render("_cap_back");
  EXPECT_EQ(r.sceneWidth(), 320);
  EXPECT_EQ(back.rgba, full.rgba);
  Quality(1);
  r.SetScaleCap(0.45f);
  Render("_cap_q1");
  EXPECT_EQ(r.sceneWidth(), 144);
  r.SetScaleCap(0.9f);
  Render("_cap_q1_above");
  EXPECT_EQ(r.sceneWidth(), static_cast<int>(std::lround(320 * QualityFor(1).renderScale)));
}

}  // namespace

namespace {

// The police car parked at night: headlights and beacons light the ground around it.
class NightCar : public Look {
 protected:
  void SetUp() override {
    Look::SetUp();
    if (IsSkipped()) return;
    env_->look = EnvironmentLook::Night();
    car_ = PolisArabasi::Kur(t_.engine(), "polis", Vec3(0.f, 0.f, 4.f), 0.f);
    t_.Frames(2);
  }
  PolisArabasi car_;
};

TEST_F(NightCar, HeadlightsAndBeaconsLightTheGroundAroundTheCar) {
  Quality(1);
  // Ahead of the car (it faces +Z, away from the camera), in the left beam, where the
  // camera sees past the car's side; and beside the car.
  auto [ax, ay] = Px(Vec3(-2.2f, 0.f, 12.f));
  auto [sx, sy] = Px(Vec3(-2.6f, 0.f, 4.f));
  Frame dark = Render("_dark");
  car_.lamba.light_onsol->SetEnabled(true);
  car_.lamba.light_onsag->SetEnabled(true);
  Frame heads = Render("_headlights");
  EXPECT_EQ(front_->renderer().stats().lights, 2);
  EXPECT_GT(MeanLuma(heads, ax, ay, 3), MeanLuma(dark, ax, ay, 3) + 25) << "the road ahead is lit";
  for (Light* l : {car_.cakar.onsol, car_.cakar.onsag, car_.cakar.arkasol, car_.cakar.arkasag}) l->SetEnabled(true);
  Frame beacons = Render("_beacons");
  Color32 side = beacons.At(sx, sy), before = heads.At(sx, sy);
  EXPECT_GT(side.b, before.b + 20) << "the beacons throw blue beside the car";
  // Six lights light the frame even at the lowest level.
  EXPECT_EQ(front_->renderer().stats().lights, 6);
}

}  // namespace
