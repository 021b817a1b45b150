#pragma once
// Sound sources. Play state runs on the game clock, headless or not: a source
// plays from Play() until its clip's length has passed (forever when looping).
// The front end's mixer renders what plays; headless, nothing is heard.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace cp {

// A clip: a name the game's sound bank knows, and its length.
struct AudioClip {
  std::string name;
  double length = 0;  // seconds; 0 means nothing can play
};

// Length of the beep that the mixer plays for a clip name the game's sounds do not make.
constexpr double kUnknownClipLength = 0.25;

// The samples of one clip, as a sound bank makes them.
constexpr int kClipSampleRate = 48000;
struct ClipSamples {
  std::string name;
  int sampleRate = kClipSampleRate;
  std::vector<float> samples;  // mono, peak below 1
  bool loops = false;          // made to loop: the last sample runs on into the first
  bool known = true;           // false: the stand-in beep for a name the bank does not make
  double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Where the mixer gets what a clip sounds like: the game's own sounds, by name. The app
// hands the game's bank to the front end; headless, nothing asks.
class SoundBank {
 public:
  virtual ~SoundBank() = default;
  // The samples of `name` at `sampleRate`; nullopt for a name the bank does not make.
  virtual std::optional<ClipSamples> Make(const std::string& name, int sampleRate) const = 0;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  // Plays on the game clock as usual but the mixer renders it silent (the player's
  // sound setting is off).
  bool mute = false;

  // Plays from the start, restarting when already playing. Without a clip (or with a
  // clip of length 0) nothing starts.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds since the current play started (0 when not playing).
  double playTime() const;

  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  // Volume as set; the mixer clamps it to [0, 1].
  float volume() const { return volume_; }
  void SetVolume(float v) { volume_ = v; }
  int playCount() const { return playCount_; }  // number of Play() calls that started

  void OnAwake() override;

 private:
  bool playing_ = false;
  double startTime_ = 0;
  float pitch_ = 1.f;
  float volume_ = 1.f;
  int playCount_ = 0;
};

}  // namespace cp
