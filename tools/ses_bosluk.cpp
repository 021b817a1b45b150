// Reads what SDL's disk audio driver wrote (48 kHz, float, stereo, interleaved) and tells
// how much of it is silence the game did not mean: runs of exact zeros of a millisecond or
// more after the first sound. A mix that fades never reaches exact zero mid-sound, so such
// a run is the device left without samples.
//
//   ses_bosluk FILE [--max-percent P]
// prints "seconds S holes N inserted P% longest L ms"; exits 1 when the inserted share is
// over P (default: never), 2 on a bad command line or an unreadable file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--max-percent")) {
    std::fprintf(stderr, "usage: ses_bosluk FILE [--max-percent P]\n");
    return 2;
  }
  double maxPercent = 100.0;
  if (argc == 4) {
    char* end = nullptr;
    maxPercent = std::strtod(argv[3], &end);
    if (!end || *end || maxPercent < 0) {
      std::fprintf(stderr, "ses_bosluk: --max-percent wants a number, not '%s'\n", argv[3]);
      return 2;
    }
  }
  std::ifstream f(argv[1], std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "ses_bosluk: cannot read %s\n", argv[1]);
    return 2;
  }
  constexpr int kRate = 48000;
  constexpr std::size_t kHole = kRate / 1000;
  std::vector<float> left;
  float frame[2];
  while (f.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  std::size_t first = 0;
  while (first < left.size() && left[first] == 0.f) ++first;
  std::size_t run = 0, holes = 0, inserted = 0, longest = 0;
  auto endRun = [&] {
    if (run >= kHole) ++holes, inserted += run, longest = std::max(longest, run);
    run = 0;
  };
  for (std::size_t i = first; i < left.size(); ++i) {
    if (left[i] == 0.f) ++run;
    else endRun();
  }
  endRun();  // a capture that ends in a hole counts it too
  const std::size_t total = left.size() - first;
  const double percent = total ? 100.0 * double(inserted) / double(total) : 0.0;
  std::printf("seconds %.2f holes %zu inserted %.3f%% longest %.1f ms\n", double(total) / kRate, holes, percent,
              double(longest) * 1000.0 / kRate);
  if (total == 0) {
    std::fprintf(stderr, "ses_bosluk: %s holds no sound at all\n", argv[1]);
    return 1;
  }
  return percent > maxPercent ? 1 : 0;
}
