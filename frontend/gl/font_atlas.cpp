/*
 * Rasterises characters with FreeType on demand and packs them in rows into one growing
 * single-channel image, which is mirrored to a GL texture. Until Open succeeds, lookups give null
 * and Advance falls back on an estimate. Get answers from the cache or calls Rasterise, which
 * marks the pixels dirty; Upload sends them, so it has to run after a frame's glyphs are asked for
 * and before they are drawn. An atlas that can grow no further is flagged full, and the next
 * BeginFrame empties it, which ends the life of glyph pointers handed out earlier.
 */
#include "frontend/gl/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/gl/gl_api.h"
#include "platform/files.h"

namespace cp::gl {

namespace {
constexpr int kMaxAtlas = 4096;
// Character in the low 32 bits, pixel size above it, bold in bit 63. A negative size would spill
// into the bold bit.
std::uint64_t GlyphKey(char32_t c, bool bold, int px) {
  return (std::uint64_t(bold) << 63) | (std::uint64_t(px) << 32) | std::uint64_t(c);
}
}  // namespace

struct FontAtlas::Faces {
  FT_Library lib = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  std::vector<unsigned char> regularBytes, boldBytes;  // FreeType reads the faces from these
  // The bold face may be the regular one, which must not be released twice. This body runs before
  // the byte vectors are destroyed, so FreeType still has its data.
  ~Faces() {
    if (bold && bold != regular) FT_Done_Face(bold);
    if (regular) FT_Done_Face(regular);
    if (lib) FT_Done_FreeType(lib);
  }
};

FontAtlas::FontAtlas() { pixels_.assign(static_cast<std::size_t>(size_) * size_, 0); }

FontAtlas::~FontAtlas() = default;

void FontAtlas::ReleaseGl() {
  if (texture_) gl::DeleteTextures(1, &texture_);
  texture_ = 0;
  uploadedSize_ = 0;
}

bool FontAtlas::Open(const Files& assets, const std::string& regularName, const std::string& boldName,
                     std::string& error) {
  auto f = std::make_unique<Faces>();
  if (FT_Init_FreeType(&f->lib)) {
    error = "FreeType did not start";
    return false;
  }
  BytesRead regular = assets.ReadAssetBytes(regularName);
  if (!regular.error.empty()) {
    error = "cannot read the font \"" + regularName + "\": " + regular.error;
    return false;
  }
  f->regularBytes = std::move(regular.bytes);
  if (FT_New_Memory_Face(f->lib, f->regularBytes.data(), static_cast<FT_Long>(f->regularBytes.size()), 0,
                         &f->regular)) {
    error = "the font " + assets.AssetPath(regularName) + " is not a font FreeType can read";
    f->regular = nullptr;
    return false;
  }
  // An empty bold name gets a made-up error, so it takes the same fallback as an unreadable file.
  BytesRead bold = boldName.empty() ? BytesRead{{}, "none"} : assets.ReadAssetBytes(boldName);
  f->boldBytes = std::move(bold.bytes);
  if (!bold.error.empty() || FT_New_Memory_Face(f->lib, f->boldBytes.data(), static_cast<FT_Long>(f->boldBytes.size()),
                                                0, &f->bold))
    f->bold = f->regular;
  // Replaced only here, so a failed Open leaves the earlier faces in place.
  faces_ = std::move(f);
  return true;
}

int FontAtlas::PixelSize(float size, float pixelsPerUnit) {
  return std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 400);
}

bool FontAtlas::Grow() const {
  if (size_ >= kMaxAtlas) return false;
  int next = size_ * 2;
  std::vector<unsigned char> p(static_cast<std::size_t>(next) * next, 0);
  // The row stride changes, so rows are copied singly. The old image stays at the top left and
  // glyph positions remain valid.
  for (int y = 0; y < size_; ++y)
    std::memcpy(&p[static_cast<std::size_t>(y) * next], &pixels_[static_cast<std::size_t>(y) * size_],
                static_cast<std::size_t>(size_));
  pixels_ = std::move(p);
  size_ = next;
  dirty_ = true;
  return true;
}

const FontAtlas::Glyph* FontAtlas::Rasterise(char32_t c, bool bold, int px) const {
  if (!faces_) return nullptr;
  FT_Face face = bold ? faces_->bold : faces_->regular;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px))) return nullptr;
  if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
    if (FT_Load_Char(face, text::kReplacement, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) return nullptr;
  }
  FT_GlyphSlot g = face->glyph;
  Glyph out;
  out.w = static_cast<int>(g->bitmap.width);
  out.h = static_cast<int>(g->bitmap.rows);
  out.left = g->bitmap_left;
  out.top = g->bitmap_top;
  // FreeType gives advances in 64ths of a pixel: 640 is 10 pixels.
  out.advance = static_cast<float>(g->advance.x) / 64.f;
  if (out.w > 0 && out.h > 0) {
    // One spare pixel keeps linear filtering from mixing neighbours. At side 512, a pen at 500 and
    // a width of 12 make 513, so a new row starts.
    if (penX_ + out.w + 1 > size_) {
      penX_ = 1;
      penY_ += rowH_ + 1;
      rowH_ = 0;
    }
    while (penY_ + out.h + 1 > size_) {
      if (!Grow()) {
        full_ = true;
        return nullptr;
      }
    }
    out.x = penX_;
    out.y = penY_;
    for (int row = 0; row < out.h; ++row) {
      // Stepped by pitch, as bitmap rows may be padded beyond their width.
      const unsigned char* src = g->bitmap.buffer + row * g->bitmap.pitch;
      std::memcpy(&pixels_[static_cast<std::size_t>(out.y + row) * size_ + out.x], src, static_cast<std::size_t>(out.w));
    }
    penX_ += out.w + 1;
    rowH_ = std::max(rowH_, out.h);
    dirty_ = true;
  }
  auto [it, ok] = glyphs_.emplace(GlyphKey(c, bold, px), out);
  // Map elements keep their address when others are added, so this pointer lasts until the cache
  // is cleared.
  return &it->second;
}

const FontAtlas::Glyph* FontAtlas::Get(char32_t c, bool bold, int px) const {
  if (auto it = glyphs_.find(GlyphKey(c, bold, px)); it != glyphs_.end()) return &it->second;
  if (full_) return nullptr;
  return Rasterise(c, bold, px);
}

float FontAtlas::Advance(char32_t c, bool bold, float size) const {
  int px = PixelSize(size, pixelsPerUnit_);
  const Glyph* g = Get(c, bold, px);
  float adv = g ? g->advance : size * pixelsPerUnit_ * 0.6f;
  // Divided by the unrounded scale: size 10 at scale 1.25 is measured at 13 pixels, and an advance
  // of 8 pixels returns 6.4 units.
  return adv / pixelsPerUnit_;
}

void FontAtlas::BeginFrame() {
  if (!full_) return;
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  penX_ = penY_ = 1;
  rowH_ = 0;
  full_ = false;
  dirty_ = true;
}

void FontAtlas::Upload() {
  if (!texture_) {
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dirty_ = true;
  }
  if (!dirty_) return;
  gl::BindTexture(GL_TEXTURE_2D, texture_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A grown atlas needs new texture storage; otherwise the existing storage is overwritten whole.
  if (uploadedSize_ != size_) {
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    uploadedSize_ = size_;
  } else {
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, size_, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  }
  dirty_ = false;
}

}  // namespace cp::gl
