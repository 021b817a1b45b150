#include "platform/quality.h"

#include <algorithm>

namespace cp {

namespace {
// Level 1 is for machines without a graphics processor (software rendering at 60
// frames a second); level 3 for any real one. Lights: the police car alone carries
// six (four beacons, two headlights). Level 1 draws the 3-D at 60 % of the window's
// resolution: on a software renderer the pixels shaded are most of a frame's cost. In a
// window each level's 3-D may drop further, to its lowest scale, while frames miss the
// refresh.
constexpr QualityPreset kPresets[] = {
    //  level samples shadowMap distance taps scale lowest glow  detail lights highlights
    {1, 1, 1024, 45.f, 1, 0.6f, 0.45f, false, false, 6, false},
    {2, 2, 2048, 70.f, 4, 1.f, 0.6f, true, true, 8, true},
    {3, 4, 2048, 90.f, 16, 1.f, 0.6f, true, true, 16, true},
};
}  // namespace

const QualityPreset& QualityFor(int level) {
  return kPresets[std::clamp(level, kQualityLowest, kQualityHighest) - kQualityLowest];
}

}  // namespace cp
