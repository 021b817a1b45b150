#pragma once
// The procedural surface textures (asphalt, grass, concrete): tileable RGBA8 images
// made on the CPU from a fixed seed, the same on every machine. Each texel multiplies
// the material's base colour by twice its value (128 leaves the colour as it is).
#include <string_view>
#include <vector>

namespace cp::gl {

inline constexpr int kSurfaceLayers = 3;
inline constexpr int kSurfaceSize = 256;       // texels per side of a layer
inline constexpr float kSurfaceTileMetres = 4.f;  // one repeat at textureScale 1
// The fine and the broad layer together repeat every this many metres along x and z
// (at textureScale 1): a world moved back by a multiple of it (the free drive's, by
// whole road segments) shows the same ground.
inline constexpr float kSurfaceRepeatMetres = 60.f;

// The layer of a texture name (kTextureAsphalt, ...), -1 for any other name.
int SurfaceLayer(std::string_view name);
// The layer's texels, row by row, `size` x `size` RGBA8; it wraps without a seam.
std::vector<unsigned char> SurfacePixels(int layer, int size = kSurfaceSize);
// The next mip level of `layers` square RGBA8 images of `size` (even) stored one after
// the other: each texel the average of four, wrapping like the texture.
std::vector<unsigned char> HalveLayers(const std::vector<unsigned char>& images, int size, int layers);

}  // namespace cp::gl
