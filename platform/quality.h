#pragma once
// What the quality levels mean. The game stores and applies the levels 1, 2 and 3
// (Application::SetQualityLevel); this one table says what each costs and shows, with a
// column per kind of renderer: a machine that draws in software gets levels it can hold
// at full frame rate, a graphics processor the full ones. The renderer takes the preset
// of the level in force at the start of every frame, so a level set at boot or from the
// settings screen applies from the next frame drawn.
#include <string_view>

namespace cp {

enum class RendererClass { Gpu, Software };
// The kind of renderer behind a GL_RENDERER string (llvmpipe, softpipe, swrast and
// SwiftShader draw in software).
RendererClass RendererClassOf(std::string_view glRenderer);
const char* RendererClassName(RendererClass c);  // "gpu", "software"

struct QualityPreset {
  int level = 1;
  int samples = 1;             // multisampling of the 3-D scene (1 = none)
  int shadowMapSize = 1024;    // texels per side of the sun's shadow map
  float shadowDistance = 40.f; // metres of the view, from the camera, that get sun shadows
  // Depth comparisons per pixel: 1 a hard edge, 4 a soft one (one filtered lookup),
  // 16 a softer one (four).
  int shadowTaps = 1;
  float renderScale = 1.f;     // the 3-D scene's resolution relative to the frame; the UI stays sharp
  // The lowest the window may take that resolution to while frames miss the refresh
  // (the machine is too slow or busy for the level); it comes back once they have room.
  float lowestScale = 1.f;
  bool glow = false;           // emissive surfaces (lamps, beacons) glow
  bool textureDetail = false;  // surface textures laid at two sizes, so no repeat shows
  int maxLights = 4;           // point and spot lights that light one frame, the nearest first
  bool lightHighlights = false;  // point and spot lights also put highlights on shiny surfaces
};

inline constexpr int kQualityLowest = 1;
inline constexpr int kQualityHighest = 3;
// The preset of a level for a kind of renderer; levels outside 1..3 take the nearest one.
const QualityPreset& QualityFor(int level, RendererClass c = RendererClass::Gpu);

}  // namespace cp
