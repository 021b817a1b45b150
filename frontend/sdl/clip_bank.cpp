/*
 * Supplies the mixer with samples by clip name, keeping each result so that a name is synthesised
 * once and later requests share the same read-only clip.
 */
#include "frontend/sdl/clip_bank.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"

namespace cp::audio {

namespace {
constexpr double kTau = 6.283185307179586;

// Fades both ends linearly from zero so the tone does not click. Lengths are capped at the clip's
// size; at 48000 Hz an attack of 0.01 s covers 480 samples.
void EdgeRamps(std::vector<float>& s, int sr, double attack, double release) {
  std::size_t a = std::min(s.size(), static_cast<std::size_t>(attack * sr));
  std::size_t r = std::min(s.size(), static_cast<std::size_t>(release * sr));
  for (std::size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(double(i) / double(a));
  for (std::size_t i = 0; i < r; ++i) s[s.size() - 1 - i] *= static_cast<float>(double(i) / double(r));
}
}  // namespace

ClipSamples StandInBeep(const std::string& name, int sr) {
  ClipSamples out;
  out.name = name;
  out.sampleRate = sr;
  out.known = false;
  std::vector<float>& s = out.samples;
  s.resize(static_cast<std::size_t>(kUnknownClipLength * sr));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(0.2 * std::sin(kTau * 880.0 * double(i) / sr));
  EdgeRamps(s, sr, 0.01, 0.12);
  return out;
}

// Never returns null: the beep fills in when there is no bank or it makes nothing, and it is
// stored too, so the bank is not asked again.
std::shared_ptr<const ClipSamples> ClipBank::Get(const std::string& name, Log* log) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  std::optional<ClipSamples> made = sounds_ ? sounds_->Make(name, sampleRate_) : std::nullopt;
  auto clip = std::make_shared<const ClipSamples>(made ? std::move(*made) : StandInBeep(name, sampleRate_));
  if (!clip->known && log && warned_.insert(name).second)
    log->Warning("audio: no sound is made for the clip \"" + name + "\"; a beep plays instead");
  clips_.emplace(name, clip);
  return clip;
}

}  // namespace cp::audio
