#pragma once
// Flat quads gathered for one draw: UI rectangles and shapes, glyphs, world sprites.
// Shapes are signed-distance figures evaluated in the fragment shader, so they stay
// sharp at any size.
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cp::gl {

// Fragment modes of the flat shader (see gl_shader.cpp).
enum class FlatMode {
  Rect = 0,
  Glyph = 1,
  Circle = 2,
  Star = 3,
  Lock = 4,
  Arrow = 5,
  Check = 6,
  Ring = 7,
  Trophy = 8,
  Beacon = 9,
  Horn = 10,
  Camera = 11,
  Pause = 12,
  Vignette = 13,
  Play = 14,
  Arc = 15,
};

// Which of the flat shader's programs draws a mode (see its comment): 0 plain shapes,
// 1 glyphs, 2 icons.
constexpr int FlatKind(FlatMode m) {
  if (m == FlatMode::Glyph) return 1;
  if (m == FlatMode::Rect || m == FlatMode::Circle || m == FlatMode::Ring || m == FlatMode::Vignette) return 0;
  return 2;
}

struct FlatVertex {
  float pos[3];
  float uv[2];
  float local[4];  // offset from the shape's centre, half size (canvas or world units)
  unsigned char color[4];
  float mode[2];
};

struct SpriteShape {
  FlatMode mode = FlatMode::Rect;
  float radius = 0.f;  // corner radius as a fraction of the smaller half size (Rect)
};
// The procedural sprite of a name: "circle", "star", "lock", "arrow", "rounded",
// "check", "ring", "trophy", "beacon" (a siren light), "horn", "camera", "pause",
// "play", "vignette" (a frame darkening towards the edges); anything else (and "") is
// a plain rectangle.
SpriteShape SpriteByName(std::string_view name);

class FlatBatch {
 public:
  void Clear() { vertices.clear(); }
  // A quad with corners in order bottom-left, bottom-right, top-right, top-left.
  void Shape(const Vec3 (&corners)[4], Vec2 halfSize, Vec4 color, FlatMode mode, float param);
  // A glyph quad with atlas pixel coordinates (uv0 at bottom-left).
  void Glyph(const Vec3 (&corners)[4], Vec2 uv0, Vec2 uv1, Vec4 color);
  std::vector<FlatVertex> vertices;

 private:
  void Push(const Vec3& p, Vec2 uv, Vec4 local, const unsigned char (&c)[4], float mode, float param);
};

}  // namespace cp::gl
