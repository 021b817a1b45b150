#pragma once
// Glyphs of DejaVu Sans (regular and bold) rasterised by FreeType into one 8-bit
// atlas texture, at the pixel size they are shown at, each the first time it is asked
// for (a frame rasterises what it shows, and a size measured only what it measures).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/gl/text_layout.h"

namespace cp {
class Files;
}

namespace cp::gl {

class FontAtlas : public text::Metrics {
 public:
  struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels (top-left origin)
    int left = 0, top = 0;           // bitmap offset from the pen, pixels (top is up)
    float advance = 0.f;             // pixels
  };

  FontAtlas();
  ~FontAtlas() override;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Opens the faces from the fonts' asset names ("fonts/DejaVuSans.ttf"). False with
  // `error` when the regular face cannot be read; a bold face that cannot be read falls
  // back to the regular one.
  bool Open(const Files& assets, const std::string& regularName, const std::string& boldName, std::string& error);
  // Canvas units to pixels for Advance (the canvas scale of the frame).
  void SetPixelScale(float pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit; }
  static int PixelSize(float size, float pixelsPerUnit);

  // The glyph at that pixel size, rasterised on first use; nullptr when the atlas is
  // full (it is cleared at the next BeginFrame).
  const Glyph* Get(char32_t c, bool bold, int pixelSize) const;
  float Advance(char32_t c, bool bold, float size) const override;

  // Clears a full atlas between frames.
  void BeginFrame();
  // Uploads the pixels when they changed; creates the texture on first use.
  void Upload();
  unsigned texture() const { return texture_; }
  int width() const { return size_; }
  int height() const { return size_; }
  void ReleaseGl();

 private:
  struct Faces;
  const Glyph* Rasterise(char32_t c, bool bold, int px) const;
  bool Grow() const;

  std::unique_ptr<Faces> faces_;
  float pixelsPerUnit_ = 1.f;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
  mutable std::vector<unsigned char> pixels_;
  mutable int size_ = 512;
  mutable int penX_ = 1, penY_ = 1, rowH_ = 0;
  mutable bool dirty_ = true, full_ = false;
  mutable int uploadedSize_ = 0;
  unsigned texture_ = 0;
};

}  // namespace cp::gl
