/*
 * Builds the ground images one texel at a time from hashed coordinates, so nothing depends on a
 * random generator or on call order. Smooth noise with a wrapping grid supplies the large patches,
 * and raw per-texel hashes supply grain, chips and pores. Each material turns these into three
 * colour multipliers around 1, which are packed so that 1 lands on the middle of the byte range.
 * The finished layers can then be reduced level by level for mipmaps. A layer number from the name
 * look-up is what selects the material when the pixels are made.
 */
#include "frontend/gl/surface_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render.h"

namespace cp::gl {

namespace {

// The unsigned products and shifts wrap by definition, so a given x, y and seed yield the same
// bits on every platform. Changing a constant here changes every texture.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Keeps 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
// possible.
float Rand(std::uint32_t x, std::uint32_t y, std::uint32_t seed) { return float(Hash(x, y, seed) & 0xffffffu) / 16777215.f; }

// Smooth value noise on a lattice of `cells` per side that repeats over the image; the
// lattice's values are drawn once, so a texel costs four look-ups.
class Lattice {
 public:
  Lattice(int cells, std::uint32_t seed) : cells_(cells), v_(static_cast<std::size_t>(cells) * cells) {
    for (int j = 0; j < cells; ++j)
      for (int i = 0; i < cells; ++i)
        v_[static_cast<std::size_t>(j) * cells + i] = Rand(std::uint32_t(i), std::uint32_t(j), seed);
  }
  // Blends the four lattice values around the point. With 4 cells, u = 0.9 gives x = 3.6, so
  // columns 3 and 4 are used and 4 wraps to 0; that wrap makes the image tile.
  float At(float u, float v) const {
    float x = u * float(cells_), y = v * float(cells_);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Eases the fraction so the slope is zero at lattice points, which hides the grid: 0.6 becomes
    // 0.648.
    fx = fx * fx * (3.f - 2.f * fx);
    fy = fy * fy * (3.f - 2.f * fy);
    auto at = [&](int i, int j) {
      // The second modulo brings negative indices into range, as % keeps the sign in C++.
      i = ((i % cells_) + cells_) % cells_;
      j = ((j % cells_) + cells_) % cells_;
      return v_[static_cast<std::size_t>(j) * cells_ + i];
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
  }

 private:
  int cells_;
  std::vector<float> v_;
};

// Octaves of value noise, each twice as fine; about 0..1.
class Fbm {
 public:
  // Doubling a whole cell count keeps every octave periodic over the image. Needs at least one
  // octave, because At divides by the summed weights (0.875 for three).
  Fbm(int cells, int octaves, std::uint32_t seed) {
    float amp = 0.5f;
    for (int o = 0; o < octaves; ++o) {
      octaves_.emplace_back(cells << o, seed + std::uint32_t(o) * 101u);
      amps_.push_back(amp);
      norm_ += amp;
      amp *= 0.5f;
    }
  }
  float At(float u, float v) const {
    float sum = 0.f;
    for (std::size_t o = 0; o < octaves_.size(); ++o) sum += octaves_[o].At(u, v) * amps_[o];
    return sum / norm_;
  }

 private:
  std::vector<Lattice> octaves_;
  std::vector<float> amps_;
  float norm_ = 0.f;
};

struct Texel {
  float r, g, b;  // colour multipliers, 1 = unchanged
};

Texel Asphalt(int x, int y, int n) {
  // Built on the first call and reused for every texel; it depends on no size, so patches keep
  // their place when n changes, while the per-texel grain does not.
  static const Fbm patchesNoise(3, 3, 11u);
  float u = float(x) / float(n), v = float(y) / float(n);
  float patches = patchesNoise.At(u, v) - 0.5f;                      // worn and patched areas
  float grain = Rand(std::uint32_t(x), std::uint32_t(y), 12u) - 0.5f;  // the stones of the mix
  float chips = Rand(std::uint32_t(x), std::uint32_t(y), 13u);
  float m = 1.f + patches * 0.22f + grain * 0.14f;
  if (chips > 0.985f) m += 0.35f;       // a light stone
  else if (chips < 0.02f) m -= 0.25f;   // a pore
  return {m * 0.98f, m, m * 1.03f};
}

Texel Grass(int x, int y, int n) {
  static const Fbm clumpNoise(4, 3, 21u), bladeNoise(64, 2, 22u), dryNoise(2, 2, 23u);
  float u = float(x) / float(n), v = float(y) / float(n);
  float clumps = clumpNoise.At(u, v) - 0.5f;
  float blades = bladeNoise.At(u, v) - 0.5f;
  // Starts at noise 0.55 and is full near 0.88; full dryness scales red by 1.45 and blue by 0.7.
  float dry = std::clamp((dryNoise.At(u, v) - 0.55f) * 3.f, 0.f, 1.f);  // yellowed spots
  float speck = Rand(std::uint32_t(x), std::uint32_t(y), 24u) - 0.5f;
  float m = 1.f + clumps * 0.45f + blades * 0.35f + speck * 0.12f;
  return {m * (1.f + dry * 0.45f), m * (1.f + dry * 0.1f), m * (1.f - dry * 0.3f)};
}

Texel Concrete(int x, int y, int n) {
  static const Fbm cloudNoise(4, 4, 31u);
  float u = float(x) / float(n), v = float(y) / float(n);
  float cloud = cloudNoise.At(u, v) - 0.5f;
  float fine = Rand(std::uint32_t(x), std::uint32_t(y), 32u) - 0.5f;
  float pore = Rand(std::uint32_t(x), std::uint32_t(y), 33u);
  float m = 1.f + cloud * 0.14f + fine * 0.05f;
  if (pore < 0.012f) m -= 0.2f;
  // Seams between slabs, two slabs per repeat each way.
  int half = n / 2;
  int sx = x % half, sy = y % half;
  if (sx == 0 || sy == 0) m *= 0.72f;
  else if (sx == 1 || sy == 1) m *= 0.9f;
  return {m, m, m * 0.98f};
}

// A multiplier of 1 gives 127.5, which rounds to 128. Clamping comes before the cast because
// bright dry grass can pass 2, the largest value a byte can express.
unsigned char Byte(float multiplier) { return static_cast<unsigned char>(std::lround(std::clamp(multiplier * 127.5f, 0.f, 255.f))); }

}  // namespace

// These numbers must match the choice of material in SurfacePixels.
int SurfaceLayer(std::string_view name) {
  if (name == kTextureAsphalt) return 0;
  if (name == kTextureGrass) return 1;
  if (name == kTextureConcrete) return 2;
  return -1;
}

std::vector<unsigned char> SurfacePixels(int layer, int size) {
  std::vector<unsigned char> px(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Any layer other than 0 or 1 yields concrete, including the -1 for an unknown name, so
      // check the name first.
      Texel t = layer == 0 ? Asphalt(x, y, size) : layer == 1 ? Grass(x, y, size) : Concrete(x, y, size);
      std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      px[i] = Byte(t.r);
      px[i + 1] = Byte(t.g);
      px[i + 2] = Byte(t.b);
      px[i + 3] = 255;
    }
  return px;
}

std::vector<unsigned char> HalveLayers(const std::vector<unsigned char>& images, int size, int layers) {
  const int half = std::max(1, size / 2);
  std::vector<unsigned char> out(static_cast<std::size_t>(half) * half * 4 * layers);
  for (int l = 0; l < layers; ++l) {
    const unsigned char* src = images.data() + static_cast<std::size_t>(l) * size * size * 4;
    unsigned char* dst = out.data() + static_cast<std::size_t>(l) * half * half * 4;
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int c = 0; c < 4; ++c) {
          // For an even size the modulo changes nothing; at size 1 it folds all four reads onto
          // the single texel.
          auto at = [&](int xx, int yy) {
            return src[(static_cast<std::size_t>(yy % size) * size + (xx % size)) * 4 + c];
          };
          int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
          // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11. Plain truncation
          // would darken each further level.
          dst[(static_cast<std::size_t>(y) * half + x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
        }
  }
  return out;
}

}  // namespace cp::gl
