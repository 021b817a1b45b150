// The glyph atlas rasterises a glyph the first time it is asked for and no other: a
// text measured at many sizes (the fitting of a label) or a frame's first texts do not
// wait for whole alphabets, and the atlas stays small. What it gives does not depend on
// what was asked for before.
#include <gtest/gtest.h>

#include <string>

#include "frontend/gl/font_atlas.h"
#include "frontend/gl/gl_renderer.h"
#include "platform/files.h"
#include "support/test_engine.h"

namespace {

bool OpenFonts(cp::gl::FontAtlas& atlas) {
  std::string error;
  cp::gl::GlRenderer::Options o;
  const bool ok = atlas.Open(cp::Files(cptest::AssetDir()), o.fontRegular, o.fontBold, error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

TEST(FontAtlas, RasterisesOnlyTheGlyphsAskedForTheSameWhateverCameBefore) {
  cp::gl::FontAtlas measured;
  if (!OpenFonts(measured)) return;
  const int start = measured.width();
  // One letter at fifty sizes: every ASCII and Turkish letter at each would fill many
  // times the atlas's first size.
  for (int px = 10; px < 60; ++px) ASSERT_NE(measured.Get(U'A', px % 2 == 0, px), nullptr) << px;
  EXPECT_EQ(measured.width(), start);

  cp::gl::FontAtlas fresh;
  if (!OpenFonts(fresh)) return;
  for (char32_t c : std::u32string(U"Ağ İş 0")) {
    for (bool bold : {false, true}) {
      const cp::gl::FontAtlas::Glyph* a = measured.Get(c, bold, 34);
      const cp::gl::FontAtlas::Glyph* b = fresh.Get(c, bold, 34);
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->w, b->w);
      EXPECT_EQ(a->h, b->h);
      EXPECT_EQ(a->left, b->left);
      EXPECT_EQ(a->top, b->top);
      EXPECT_EQ(a->advance, b->advance);
    }
  }
  EXPECT_GT(fresh.Get(U'ş', false, 34)->w, 0);
}

}  // namespace
