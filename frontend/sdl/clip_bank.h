#pragma once
// The mixer's clips: samples made once per name by the game's sound bank, or a short soft
// beep that stands in for a name the bank does not make.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/audio.h"

namespace cp {
class Log;
}

namespace cp::audio {

constexpr int kSampleRate = kClipSampleRate;
using cp::ClipSamples;

// The stand-in for an unknown name: kUnknownClipLength of a soft 880 Hz tone.
ClipSamples StandInBeep(const std::string& name, int sampleRate = kSampleRate);

class ClipBank {
 public:
  // `sounds` may be null: every clip is the beep then.
  explicit ClipBank(int sampleRate = kSampleRate, const SoundBank* sounds = nullptr)
      : sampleRate_(sampleRate), sounds_(sounds) {}
  // The clip for `name`; a name the sound bank does not make is reported once to `log`
  // (when given).
  std::shared_ptr<const ClipSamples> Get(const std::string& name, Log* log = nullptr);

 private:
  int sampleRate_;
  const SoundBank* sounds_;
  std::map<std::string, std::shared_ptr<const ClipSamples>> clips_;
  std::set<std::string> warned_;
};

}  // namespace cp::audio
