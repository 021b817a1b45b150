#pragma once
// Text without a GPU: UTF-8 decoding, rich-text tags and line layout. The renderer
// feeds the laid-out glyphs to its font atlas; tests check these parts directly.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cp::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// Code points of a UTF-8 text. A malformed or truncated sequence, an overlong form or
// a surrogate becomes one U+FFFD and decoding carries on with the next byte.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

struct Style {
  bool bold = false;
  Color32 color{255, 255, 255, 255};
  float size = 36.f;  // canvas units
  // Extra room after every glyph, as a fraction of the size (letters that would touch
  // in a big bold title are spaced apart).
  float tracking = 0.f;
  // A word longer than the line may break anywhere (codes, data), not only at spaces.
  bool breakWords = false;
  friend bool operator==(const Style&, const Style&) = default;
};

struct Run {
  std::u32string text;
  Style style;
};

// One run in the base style.
std::vector<Run> PlainText(std::string_view utf8, const Style& base);
// Runs of a rich text: <b>...</b>, <color=#rrggbb> or #rrggbbaa ...</color> and
// <size=N>...</size> nest; any other tag (a '<', an optional '/', a letter, then up to
// the next '>') is dropped. A '<' that starts no tag is shown as written.
std::vector<Run> ParseRichText(std::string_view utf8, const Style& base);

// Horizontal advance of a glyph, in canvas units, for a given style.
class Metrics {
 public:
  virtual ~Metrics() = default;
  virtual float Advance(char32_t c, bool bold, float size) const = 0;
};

struct PlacedGlyph {
  char32_t code = 0;
  Style style;
  float x = 0.f;  // pen position from the line's start
};

struct Line {
  std::vector<PlacedGlyph> glyphs;
  float width = 0.f;
  float size = 0.f;  // largest font size on the line (the empty line keeps the base size)
};

// Line height and baseline of a line of that font size (DejaVu's own proportions).
inline float LineHeight(float size) { return size * 1.17f; }
inline float Ascent(float size) { return size * 0.93f; }

// Breaks runs into lines at '\n' and, when maxWidth > 0, at spaces so that lines fit
// maxWidth where a space allows. Spaces at a wrap are dropped.
std::vector<Line> Layout(const std::vector<Run>& runs, const Metrics& metrics, float maxWidth, float baseSize);

inline constexpr char32_t kEllipsis = 0x2026;

// Lines that stay inside `box` (canvas units), for labels that must not run over their
// neighbours: laid out as Layout does (wrapping at box.x), at the largest scale of every
// run's size from `minScale` to 1 at which no line is wider than box.x and all of them
// together are no taller than box.y. When even `minScale` is too large, the lines below
// the box are left out and a line still too wide is cut, ending in an ellipsis.
struct Fitted {
  std::vector<Line> lines;
  float scale = 1.f;
};
Fitted LayoutToFit(const std::vector<Run>& runs, const Metrics& metrics, Vec2 box, float baseSize, float minScale);

}  // namespace cp::text
