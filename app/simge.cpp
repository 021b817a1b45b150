/*
 * Paints the icon by testing sample points against shapes in unit coordinates, so no size needs
 * artwork of its own. For each pixel OyunSimgesi calls Sample on a grid of points, and Sample
 * layers the shapes from back to front. Colours carry straight alpha between the helpers, are
 * weighted by alpha while summed, and are divided back before they become bytes.
 */
#include "app/simge.h"

#include <algorithm>
#include <cmath>

namespace cp {

namespace {

struct Renk {
  float r, g, b, a;
};

// Shapes in icon units: (0, 0) top left, (1, 1) bottom right.
bool RoundedRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  // Nearest point of the rectangle shrunk by the radius; lying within the radius of it rounds the
  // corners. The radius must not exceed half the shorter side, or clamp's bounds would cross.
  const float cx = std::clamp(x, x0 + radius, x1 - radius);
  const float cy = std::clamp(y, y0 + radius, y1 - radius);
  const float dx = x - cx, dy = y - cy;
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= radius * radius;
}
bool Rect(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }
bool Circle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

// The letter P with strokes 0.12 wide, its stem from 0.36 to 0.88.
bool LetterP(float x, float y) {
  const float cx = 0.53f, cy = 0.52f, outer = 0.16f, inner = 0.04f;
  // The stem is kept apart from the bowl, so the hole is cut from the bowl alone; the ring is 0.16
  // - 0.04 = 0.12 thick.
  const bool stem = Rect(x, y, 0.31f, 0.36f, 0.43f, 0.88f);
  const bool bowl = Rect(x, y, 0.31f, cy - outer, cx, cy + outer) || (x >= cx && Circle(x, y, cx, cy, outer));
  const bool hole = Rect(x, y, 0.43f, cy - inner, cx, cy + inner) || (x >= cx && Circle(x, y, cx, cy, inner));
  return stem || (bowl && !hole);
}

Renk Over(Renk under, Renk top) {
  const float a = top.a + under.a * (1 - top.a);
  // Nothing visible in either layer; mix would divide by zero.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// A soft light round a lens, strongest at its middle.
float Glow(float x, float y, float cx, float cy, float radius) {
  const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
  // Squared fall-off: halfway out the alpha is 0.45 * 0.25 = 0.1125.
  return d >= 1 ? 0.f : 0.45f * (1 - d) * (1 - d);
}

// The icon's colour at one point.
Renk Sample(float x, float y) {
  Renk c{0, 0, 0, 0};
  if (!RoundedRect(x, y, 0.03f, 0.03f, 0.97f, 0.97f, 0.2f)) return c;
  const float t = std::clamp((y - 0.03f) / 0.94f, 0.f, 1.f);
  c = {0.14f + (0.05f - 0.14f) * t, 0.26f + (0.10f - 0.26f) * t, 0.48f + (0.20f - 0.48f) * t, 1};
  c = Over(c, {1.f, 0.23f, 0.19f, Glow(x, y, 0.35f, 0.195f, 0.34f)});
  c = Over(c, {0.18f, 0.55f, 1.f, Glow(x, y, 0.65f, 0.195f, 0.34f)});
  // From here the shapes are opaque and replace the colour, so their order matters: the lenses
  // must follow the bar they sit on.
  if (RoundedRect(x, y, 0.18f, 0.12f, 0.82f, 0.27f, 0.05f)) c = {0.09f, 0.09f, 0.11f, 1};
  if (RoundedRect(x, y, 0.21f, 0.145f, 0.485f, 0.245f, 0.035f)) c = {1.f, 0.23f, 0.19f, 1};
  if (RoundedRect(x, y, 0.515f, 0.145f, 0.79f, 0.245f, 0.035f)) c = {0.18f, 0.55f, 1.f, 1};
  if (LetterP(x, y)) c = {1, 1, 1, 1};
  return c;
}

unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

}  // namespace

std::vector<unsigned char> OyunSimgesi(int size) {
  if (size <= 0) return {};
  // Each pixel averages n x n samples, so the edges stay smooth at 16 px too.
  const int n = size <= 64 ? 8 : 4;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          // Samples sit at the centres of their cells: with size 16 and n 8 the first is at 0.5 /
          // 8 / 16, about 0.004.
          const Renk c = Sample((px + (sx + 0.5f) / n) / size, (py + (sy + 0.5f) / n) / size);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      unsigned char* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      // Dividing by the summed alpha keeps transparent samples from darkening the edge colours.
      p[0] = a > 0 ? Byte(r / a) : 0;
      p[1] = a > 0 ? Byte(g / a) : 0;
      p[2] = a > 0 ? Byte(b / a) : 0;
      p[3] = Byte(a / (n * n));
    }
  return rgba;
}

}  // namespace cp
