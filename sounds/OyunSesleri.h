#pragma once
// The game's sounds, made by name from oscillators and noise: no sound files. The same
// name always gives the same samples (the noise is seeded by the name).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"

// One of the game's clips: its name, natural length in seconds, and whether it is made to
// loop seamlessly (music, idle, sirens).
struct OyunSesi {
  const char* ad;
  double uzunluk;
  bool dongu;
};

class OyunSesleri : public cp::SoundBank {
 public:
  static const std::vector<OyunSesi>& Liste();
  // The listed clip of that name, nullptr when there is none.
  static const OyunSesi* Bul(const std::string& ad);
  // A clip of that name with its natural length (e.g. "kazandin" lasts 2 s); nullptr
  // for a name not in the list.
  static std::shared_ptr<const cp::AudioClip> Klip(const std::string& ad);

  std::optional<cp::ClipSamples> Make(const std::string& name, int sampleRate) const override;
};
