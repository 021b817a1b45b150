/*
 * Makes ground textures as RGBA8 bytes from hashed noise, with no image files and no stored state,
 * so the same layer and size give the same pixels. SurfaceLayer turns a texture name into a layer
 * number, and SurfacePixels runs that layer's texel function over the square. The texel functions
 * mix lattice noise, which wraps at the edges, with a random value per pixel, and return colour
 * multipliers that Byte packs.
 */
#include "engine/gl/surface_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render.h"

namespace cp::gl {

namespace {

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Keeps 24 bits, which a float holds exactly, and divides by the largest such value, so both 0 and
// 1 can come out.
float Rand(std::uint32_t x, std::uint32_t y, std::uint32_t seed) { return float(Hash(x, y, seed) & 0xffffffu) / 16777215.f; }

// Smooth value noise on a lattice of `cells` per side that repeats over the image.
float ValueNoise(float u, float v, int cells, std::uint32_t seed) {
  float x = u * float(cells), y = v * float(cells);
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  // Eases the fraction so the slope is zero at lattice points; plain linear blending would show
  // creases along the cells.
  fx = fx * fx * (3.f - 2.f * fx);
  fy = fy * fy * (3.f - 2.f * fy);
  auto at = [&](int i, int j) {
    // Wraps the lattice so opposite edges meet: with 4 cells, index 4 reads 0 and -1 reads 3.
    return Rand(std::uint32_t(((i % cells) + cells) % cells), std::uint32_t(((j % cells) + cells) % cells), seed);
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Octaves of value noise, each twice as fine; about 0..1.
float Fbm(float u, float v, int cells, int octaves, std::uint32_t seed) {
  float sum = 0.f, amp = 0.5f, norm = 0.f;
  for (int o = 0; o < octaves; ++o) {
    // Shifting keeps the cell count whole, so finer octaves still repeat over the image.
    sum += ValueNoise(u, v, cells << o, seed + std::uint32_t(o) * 101u) * amp;
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

struct Texel {
  float r, g, b;  // colour multipliers, 1 = unchanged
};

Texel Asphalt(int x, int y, int n) {
  float u = float(x) / float(n), v = float(y) / float(n);
  float patches = Fbm(u, v, 3, 3, 11u) - 0.5f;              // worn and patched areas
  float grain = Rand(std::uint32_t(x), std::uint32_t(y), 12u) - 0.5f;  // the stones of the mix
  float chips = Rand(std::uint32_t(x), std::uint32_t(y), 13u);
  float m = 1.f + patches * 0.22f + grain * 0.14f;
  if (chips > 0.985f) m += 0.35f;       // a light stone
  else if (chips < 0.02f) m -= 0.25f;   // a pore
  return {m * 0.98f, m, m * 1.03f};
}

Texel Grass(int x, int y, int n) {
  float u = float(x) / float(n), v = float(y) / float(n);
  float clumps = Fbm(u, v, 4, 3, 21u) - 0.5f;
  float blades = Fbm(u, v, 64, 2, 22u) - 0.5f;
  // Noise up to 0.55 leaves the grass green; 0.75 gives 0.6, and about 0.88 is fully dry.
  float dry = std::clamp((Fbm(u, v, 2, 2, 23u) - 0.55f) * 3.f, 0.f, 1.f);  // yellowed spots
  float speck = Rand(std::uint32_t(x), std::uint32_t(y), 24u) - 0.5f;
  float m = 1.f + clumps * 0.45f + blades * 0.35f + speck * 0.12f;
  return {m * (1.f + dry * 0.45f), m * (1.f + dry * 0.1f), m * (1.f - dry * 0.3f)};
}

Texel Concrete(int x, int y, int n) {
  float u = float(x) / float(n), v = float(y) / float(n);
  float cloud = Fbm(u, v, 4, 4, 31u) - 0.5f;
  float fine = Rand(std::uint32_t(x), std::uint32_t(y), 32u) - 0.5f;
  float pore = Rand(std::uint32_t(x), std::uint32_t(y), 33u);
  float m = 1.f + cloud * 0.14f + fine * 0.05f;
  if (pore < 0.012f) m -= 0.2f;
  // Seams between slabs, two slabs per repeat each way.
  int half = n / 2;
  // The size must be at least 2, as half is the divisor. At 256, seams fall on 0 and 128.
  int sx = x % half, sy = y % half;
  if (sx == 0 || sy == 0) m *= 0.72f;
  else if (sx == 1 || sy == 1) m *= 0.9f;
  return {m, m, m * 0.98f};
}

// Stores 1 as 128 and 2 as 255, leaving room to brighten; larger multipliers are cut off.
unsigned char Byte(float multiplier) { return static_cast<unsigned char>(std::lround(std::clamp(multiplier * 127.5f, 0.f, 255.f))); }

}  // namespace

int SurfaceLayer(std::string_view name) {
  if (name == kTextureAsphalt) return 0;
  if (name == kTextureGrass) return 1;
  if (name == kTextureConcrete) return 2;
  return -1;
}

// Layers other than 0 and 1 come out as concrete, so a -1 from SurfaceLayer has to be caught
// before this call.
std::vector<unsigned char> SurfacePixels(int layer, int size) {
  std::vector<unsigned char> px(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Texel t = layer == 0 ? Asphalt(x, y, size) : layer == 1 ? Grass(x, y, size) : Concrete(x, y, size);
      std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      px[i] = Byte(t.r);
      px[i + 1] = Byte(t.g);
      px[i + 2] = Byte(t.b);
      px[i + 3] = 255;
    }
  return px;
}

}  // namespace cp::gl
