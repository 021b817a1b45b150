/*
 * Tells from engine time alone whether a clip is sounding: Play notes the start and isPlaying
 * compares the elapsed time with the clip's length.
 */
#include "platform/audio.h"

namespace cp {

void AudioSource::OnAwake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  // A missing or empty clip also ends the previous playback, uncounted.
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
