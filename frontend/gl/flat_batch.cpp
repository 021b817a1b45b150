/*
 * Turns sprite names into shader figures and appends coloured quads, as two triangles each, to one
 * vertex list for a later draw. Shape and Glyph convert the colour to bytes first, drop the quad
 * when its alpha byte is zero, and otherwise send six corners through Push. Both kinds share the
 * list in call order, which is the painting order, and a reader may step through it six vertices
 * at a time.
 */
#include "frontend/gl/flat_batch.h"

#include <algorithm>
#include <cmath>

namespace cp::gl {

SpriteShape SpriteByName(std::string_view n) {
  if (n == "circle") return {FlatMode::Circle, 0.f};
  if (n == "star") return {FlatMode::Star, 0.f};
  if (n == "lock") return {FlatMode::Lock, 0.f};
  if (n == "arrow") return {FlatMode::Arrow, 0.f};
  // The radius is a fraction: the sprite pass multiplies it by the smaller half size, so half
  // sizes 1 and 0.5 give a corner of 0.175.
  if (n == "rounded") return {FlatMode::Rect, 0.35f};
  // Menu tiles: gently rounded corners, locked or not.
  if (n == "tile" || n == "gorev_kilitli") return {FlatMode::Rect, 0.14f};
  if (n == "check") return {FlatMode::Check, 0.f};
  if (n == "ring") return {FlatMode::Ring, 0.f};
  if (n == "trophy") return {FlatMode::Trophy, 0.f};
  if (n == "beacon") return {FlatMode::Beacon, 0.f};
  if (n == "horn") return {FlatMode::Horn, 0.f};
  if (n == "camera") return {FlatMode::Camera, 0.f};
  if (n == "pause") return {FlatMode::Pause, 0.f};
  if (n == "play") return {FlatMode::Play, 0.f};
  if (n == "vignette") return {FlatMode::Vignette, 0.f};
  // A thick arc across the rect, bulging up ("arc") or down ("arc_down").
  if (n == "arc") return {FlatMode::Arc, 0.f};
  if (n == "arc_down") return {FlatMode::Arc, 1.f};
  return {FlatMode::Rect, 0.f};
}

namespace {
void ToBytes(Vec4 c, unsigned char (&out)[4]) {
  // Clamped before scaling, so a channel above 1 saturates instead of wrapping in the byte; 0.5
  // gives 127.5, stored as 128.
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<unsigned char>(std::lround(std::clamp(c[i], 0.f, 1.f) * 255.f));
}
}  // namespace

void FlatBatch::Push(const Vec3& p, Vec2 uv, Vec4 local, const unsigned char (&c)[4], float mode, float param) {
  FlatVertex v{};
  v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
  v.uv[0] = uv.x, v.uv[1] = uv.y;
  for (int i = 0; i < 4; ++i) v.local[i] = local[i], v.color[i] = c[i];
  v.mode[0] = mode, v.mode[1] = param;
  vertices.push_back(v);
}

void FlatBatch::Shape(const Vec3 (&k)[4], Vec2 h, Vec4 color, FlatMode mode, float param) {
  unsigned char c[4];
  ToBytes(color, c);
  // Tests the rounded byte, so an alpha under about 0.002 adds no vertices either.
  if (c[3] == 0) return;
  const Vec2 loc[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  float m = static_cast<float>(mode);
  for (int i : order) Push(k[i], Vec2(0.f), Vec4(loc[i], h), c, m, param);
}

void FlatBatch::Glyph(const Vec3 (&k)[4], Vec2 uv0, Vec2 uv1, Vec4 color) {
  unsigned char c[4];
  ToBytes(color, c);
  if (c[3] == 0) return;
  const Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) Push(k[i], uv[i], Vec4(0.f), c, static_cast<float>(FlatMode::Glyph), 0.f);
}

}  // namespace cp::gl
