#include "platform/audio.h"

namespace cp {

const std::vector<StandardClip>& StandardClips() {
  static const std::vector<StandardClip> clips = {
      {"motor_rolanti", 2.0, true},  // engine idle
      {"mars", 1.2, false},          // starter: crank, then the engine catches
      {"korna", 0.45, false},        // horn
      {"siren1", 4.0, true},         // wail
      {"siren2", 2.0, true},         // yelp
      {"siren3", 2.0, true},         // hi-lo
      {"teksiren", 1.0, false},      // one whoop
      {"carpma", 0.6, false},        // crash
      {"kazandin", 2.0, false},      // win jingle (the success routine waits 2 s)
      {"kaybettin", 2.0, false},     // lose jingle
      {"muzik", 16.0, true},         // in-game music
      {"muzik_menu", 16.0, true},    // menu music
      {"tik", 0.05, false},          // UI click
      {"sensor_bip", 0.08, false},   // parking sensor: one beep
      {"sensor_ton", 1.0, true},     // parking sensor: the steady tone right at an obstacle
  };
  return clips;
}

std::shared_ptr<const AudioClip> Clip(const std::string& name) {
  for (const StandardClip& c : StandardClips())
    if (name == c.name) return std::make_shared<const AudioClip>(AudioClip{name, c.length});
  return std::make_shared<const AudioClip>(AudioClip{name, kUnknownClipLength});
}

void AudioSource::OnAwake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip || clip->length <= 0) {
    playing_ = false;
    return;
  }
  playing_ = true;
  startTime_ = engine().time();
  ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  return engine().time() - startTime_ < clip->length;
}

double AudioSource::playTime() const { return isPlaying() ? engine().time() - startTime_ : 0.0; }

}  // namespace cp
