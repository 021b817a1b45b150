#include "platform/quality.h"

#include <algorithm>

namespace cp {

namespace {
// On a graphics processor level 1 is the cheapest look and level 3 the full one. Lights:
// the police car alone carries six (four beacons, two headlights). In a window each
// level's 3-D may drop further, to its lowest scale, while frames miss the refresh.
constexpr QualityPreset kGpu[] = {
    //  level samples shadowMap distance taps scale lowest glow  detail lights highlights
    {1, 1, 1024, 45.f, 1, 0.6f, 0.45f, false, false, 6, false},
    {2, 2, 2048, 70.f, 4, 1.f, 0.6f, true, true, 8, true},
    {3, 4, 2048, 90.f, 16, 1.f, 0.6f, true, true, 16, true},
};
// In software every shaded pixel and every sample costs processor time: no level
// multisamples (a software driver asked for two samples may well give four), the 3-D
// keeps level 1's resolution, and the levels differ in what costs little per pixel:
// glow and soft shadow edges at 2, then surface detail, highlights, more lights and a
// finer shadow map at 3.
constexpr QualityPreset kSoftware[] = {
    //  level samples shadowMap distance taps scale lowest glow  detail lights highlights
    {1, 1, 1024, 45.f, 1, 0.6f, 0.45f, false, false, 6, false},
    {2, 1, 1024, 55.f, 4, 0.6f, 0.45f, true, false, 6, false},
    {3, 1, 2048, 70.f, 4, 0.6f, 0.45f, true, true, 8, true},
};
}  // namespace

RendererClass RendererClassOf(std::string_view glRenderer) {
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (glRenderer.find(soft) != std::string_view::npos) return RendererClass::Software;
  return RendererClass::Gpu;
}

const char* RendererClassName(RendererClass c) { return c == RendererClass::Software ? "software" : "gpu"; }

const QualityPreset& QualityFor(int level, RendererClass c) {
  const QualityPreset* table = c == RendererClass::Software ? kSoftware : kGpu;
  return table[std::clamp(level, kQualityLowest, kQualityHighest) - kQualityLowest];
}

}  // namespace cp
