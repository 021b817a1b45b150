#pragma once
// The game's icon, drawn from shapes at any size: a white parking "P" under a red and
// blue beacon bar on a night-blue rounded square. The package's icons are made from it at
// build time (tools/simge) and the window shows it in the task bar.
#include <vector>

namespace cp {

// size x size RGBA8 pixels, top row first, straight (not premultiplied) alpha; the
// corners outside the rounded square are transparent.
std::vector<unsigned char> OyunSimgesi(int size);

}  // namespace cp
