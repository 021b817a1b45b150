// The data behind the look: the quality table, the named environment looks and the
// procedural surface textures. No GL needed.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/gl/surface_textures.h"
#include "platform/quality.h"
#include "platform/render.h"

namespace {

using namespace cp;

TEST(QualityTable, LevelsRiseInCostAndOutOfRangeLevelsTakeTheNearest) {
  for (int level = kQualityLowest; level <= kQualityHighest; ++level) EXPECT_EQ(QualityFor(level).level, level);
  EXPECT_EQ(QualityFor(0).level, 1);
  EXPECT_EQ(QualityFor(-7).level, 1);
  EXPECT_EQ(QualityFor(4).level, 3);
  for (int level = kQualityLowest; level < kQualityHighest; ++level) {
    const QualityPreset &a = QualityFor(level), &b = QualityFor(level + 1);
    EXPECT_LE(a.samples, b.samples);
    EXPECT_LE(a.shadowMapSize, b.shadowMapSize);
    EXPECT_LE(a.shadowDistance, b.shadowDistance);
    EXPECT_LE(a.shadowTaps, b.shadowTaps);
    EXPECT_LE(a.renderScale, b.renderScale);
    EXPECT_LE(a.maxLights, b.maxLights);
    EXPECT_LE(int(a.glow), int(b.glow));
    EXPECT_LE(int(a.lightHighlights), int(b.lightHighlights));
    // Adjacent levels differ in something the player sees.
    EXPECT_TRUE(a.samples != b.samples || a.renderScale != b.renderScale || a.glow != b.glow ||
                a.shadowTaps != b.shadowTaps);
  }
  // The window may lower a level's 3-D resolution, never raise it, and never to nothing.
  for (int level = kQualityLowest; level <= kQualityHighest; ++level) {
    EXPECT_GE(QualityFor(level).lowestScale, 0.25f) << level;
    EXPECT_LE(QualityFor(level).lowestScale, QualityFor(level).renderScale) << level;
  }
  // The police car alone carries six lights; even the lowest level shows them all.
  EXPECT_GE(QualityFor(1).maxLights, 6);
  EXPECT_GE(QualityFor(3).maxLights, 8);
}

// The software column: levels a processor can draw at full frame rate, each still unlike
// the next, none multisampled; level 1 is the same in both columns.
TEST(QualityTable, TheSoftwareColumnRisesWithoutMultisampling) {
  const auto sw = RendererClass::Software;
  for (int level = kQualityLowest; level <= kQualityHighest; ++level) {
    const QualityPreset& q = QualityFor(level, sw);
    EXPECT_EQ(q.level, level);
    EXPECT_EQ(q.samples, 1) << level;
    EXPECT_LE(q.renderScale, 0.75f) << level;
    EXPECT_LE(q.shadowTaps, 4) << level;
    EXPECT_GE(q.maxLights, 6) << level;
    EXPECT_LE(q.lowestScale, q.renderScale) << level;
  }
  for (int level = kQualityLowest; level < kQualityHighest; ++level) {
    const QualityPreset &a = QualityFor(level, sw), &b = QualityFor(level + 1, sw);
    EXPECT_TRUE(a.renderScale != b.renderScale || a.glow != b.glow || a.shadowTaps != b.shadowTaps ||
                a.textureDetail != b.textureDetail || a.lightHighlights != b.lightHighlights)
        << level;
    EXPECT_LE(a.renderScale, b.renderScale);
  }
  const QualityPreset &g1 = QualityFor(1), &s1 = QualityFor(1, sw);
  EXPECT_TRUE(g1.samples == s1.samples && g1.renderScale == s1.renderScale && g1.glow == s1.glow &&
              g1.shadowTaps == s1.shadowTaps && g1.shadowMapSize == s1.shadowMapSize);
  EXPECT_EQ(QualityFor(9, sw).level, 3);
}

TEST(QualityTable, RendererClassFromTheDriversName) {
  struct Case {
    const char* name;
    RendererClass want;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", RendererClass::Software},
      {"softpipe", RendererClass::Software},
      {"Software Rasterizer (swrast)", RendererClass::Software},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", RendererClass::Software},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RendererClass::Gpu},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", RendererClass::Gpu},
      {"", RendererClass::Gpu},
  };
  for (const Case& c : cases) EXPECT_EQ(RendererClassOf(c.name), c.want) << c.name;
  EXPECT_STREQ(RendererClassName(RendererClass::Software), "software");
  EXPECT_STREQ(RendererClassName(RendererClass::Gpu), "gpu");
}

TEST(EnvironmentLook, NamedLooksAndUnknownNames) {
  EnvironmentLook l = EnvironmentLook::Night();
  EXPECT_TRUE(EnvironmentLook::ByName("day", l));
  EXPECT_EQ(l, EnvironmentLook::Day());
  EXPECT_TRUE(EnvironmentLook::ByName("dusk", l));
  EXPECT_EQ(l, EnvironmentLook::Dusk());
  EXPECT_TRUE(EnvironmentLook::ByName("night", l));
  EXPECT_EQ(l, EnvironmentLook::Night());
  for (const char* bad : {"", "Night", "gece", "noon"}) {
    EnvironmentLook kept = EnvironmentLook::Dusk();
    EXPECT_FALSE(EnvironmentLook::ByName(bad, kept)) << bad;
    EXPECT_EQ(kept, EnvironmentLook::Dusk()) << bad;
  }
  // Night: dark sky and ambient, a dim moon, stars.
  EnvironmentLook n = EnvironmentLook::Night(), d = EnvironmentLook::Day();
  EXPECT_LT(glm::length(n.skyAmbient), glm::length(d.skyAmbient) * 0.3f);
  EXPECT_LT(glm::length(n.sunlight), glm::length(d.sunlight) * 0.3f);
  EXPECT_GT(n.stars, 0.f);
  EXPECT_EQ(d.stars, 0.f);
}

TEST(SurfaceTextures, EachLayerIsItsOwnRepeatableTileCentredOnTheBaseColour) {
  EXPECT_EQ(gl::SurfaceLayer(kTextureAsphalt), 0);
  EXPECT_EQ(gl::SurfaceLayer(kTextureGrass), 1);
  EXPECT_EQ(gl::SurfaceLayer(kTextureConcrete), 2);
  EXPECT_EQ(gl::SurfaceLayer("stripes"), -1);
  EXPECT_EQ(gl::SurfaceLayer(""), -1);
  const int n = 64;
  std::vector<std::vector<unsigned char>> layers;
  for (int layer = 0; layer < gl::kSurfaceLayers; ++layer) {
    auto px = gl::SurfacePixels(layer, n);
    ASSERT_EQ(px.size(), std::size_t(n * n * 4));
    EXPECT_EQ(px, gl::SurfacePixels(layer, n)) << "the same texels every time";
    // On average the texture leaves the base colour about as it is.
    double mean = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) mean += px[i + 1];
    mean /= n * n;
    EXPECT_NEAR(mean, 127.5, 20.0) << layer;
    // Wrapping costs no more than a step inside the tile: the far column of the
    // low-frequency part meets the first (compared on the blurred green channel).
    auto g = [&](int x, int y) { return double(px[(std::size_t(y) * n + ((x + n) % n)) * 4 + 1]); };
    double inside = 0, seam = 0;
    for (int y = 0; y < n; ++y) {
      inside += std::fabs(g(n / 2, y) - g(n / 2 - 1, y));
      seam += std::fabs(g(0, y) - g(-1, y));
    }
    EXPECT_LT(seam, inside * 2.5 + 64) << layer;
    layers.push_back(std::move(px));
  }
  EXPECT_NE(layers[0], layers[1]);
  EXPECT_NE(layers[1], layers[2]);
}

}  // namespace

namespace {

TEST(SurfaceTextures, MipLevelsAverageFourTexelsOfEachLayer) {
  // Two 2 x 2 layers: a black-and-white checker, and one grey throughout.
  std::vector<unsigned char> px = {0,   0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 255, 0,   0,   0,   255,
                                   100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255, 100, 100, 100, 255};
  std::vector<unsigned char> half = cp::gl::HalveLayers(px, 2, 2);
  ASSERT_EQ(half.size(), 8u);
  EXPECT_EQ(half, (std::vector<unsigned char>{128, 128, 128, 255, 100, 100, 100, 255}));
  // A layer's mip chain keeps its mean (the base colour stays as it is from afar).
  auto layer = cp::gl::SurfacePixels(1, 64);
  double mean = 0;
  for (std::size_t i = 1; i < layer.size(); i += 4) mean += layer[i];
  mean /= 64 * 64;
  for (int size = 64; size > 1; size /= 2) layer = cp::gl::HalveLayers(layer, size, 1);
  ASSERT_EQ(layer.size(), 4u);
  EXPECT_NEAR(layer[1], mean, 2.0);
}

}  // namespace
