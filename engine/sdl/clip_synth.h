#pragma once
// The game's sounds are made here, by name, from oscillators and noise: no sound files.
// The same name always gives the same samples (the noise is seeded by the name).
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace cp {
class Log;
}

namespace cp::audio {

constexpr int kSampleRate = 48000;

struct ClipSamples {
  std::string name;
  int sampleRate = kSampleRate;
  std::vector<float> samples;  // mono, peak below 1
  bool loops = false;          // made to loop: the last sample runs on into the first
  bool known = true;           // false: the stand-in beep for a name we do not know
  double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Synthesises the clip called `name` (one of cp::StandardClips(), else a short soft beep).
ClipSamples SynthesizeClip(const std::string& name, int sampleRate = kSampleRate);
bool IsKnownClip(const std::string& name);

// Synthesised clips, made once per name on first use.
class ClipBank {
 public:
  explicit ClipBank(int sampleRate = kSampleRate) : sampleRate_(sampleRate) {}
  // The clip for `name`; an unknown name is reported once to `log` (when given).
  std::shared_ptr<const ClipSamples> Get(const std::string& name, Log* log = nullptr);

 private:
  int sampleRate_;
  std::map<std::string, std::shared_ptr<const ClipSamples>> clips_;
  std::set<std::string> warned_;
};

}  // namespace cp::audio
