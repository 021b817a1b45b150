#pragma once
// Sound sources. Play state runs on the game clock, headless or not: a source
// plays from Play() until its clip's length has passed (forever when looping).
// The front end's mixer renders what plays; headless, nothing is heard.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace cp {

// A clip: a name the mixer knows how to synthesise or load, and its length.
struct AudioClip {
  std::string name;
  double length = 0;  // seconds; 0 means nothing can play
};

// The game's built-in clips: the names the mixer synthesises, their natural lengths,
// and whether each is made to loop seamlessly (music, idle, sirens).
struct StandardClip {
  const char* name;
  double length;
  bool loops;
};
const std::vector<StandardClip>& StandardClips();
// A clip of that name with its natural length (e.g. "kazandin" lasts 2 s). An unknown
// name gets the length of the short beep the mixer plays for it.
std::shared_ptr<const AudioClip> Clip(const std::string& name);
// Length of the beep that stands in for an unknown clip name.
constexpr double kUnknownClipLength = 0.25;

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
