#pragma once
// Mixes the sources that play into stereo sound. The mixer reads the game's sources
// once per shown frame (Gather, on the game's thread), takes what it read over
// (Apply) and renders sound on demand (Mix). On a device (AudioOutput) Mix runs in the
// device's own callback, so a frame that is late or a busy machine never leaves the
// device without sound: the voices go on as they were until the next frame's reading.
// Play state stays with the sources on the game clock: the mixer only follows it, so a
// run without a sound device behaves the same.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl/clip_bank.h"

namespace cp {
class Engine;
class AudioSource;
}  // namespace cp

namespace cp::audio {

struct MixerOptions {
  int sampleRate = kSampleRate;
  const SoundBank* sounds = nullptr;  // the game's sounds; null: every clip beeps
  float masterVolume = 0.8f;
  double fadeSeconds = 0.005;  // gain changes, starts and stops ramp over this
  // Sources on physical objects (an object or parent with a rigid body) grow quieter
  // with distance to the main camera past `referenceDistance`, down to `minimumGain`.
  // Everything else (music, UI, the camera's own sources) is not attenuated.
  bool attenuate = true;
  float referenceDistance = 12.f;
  float minimumGain = 0.2f;
};

class Mixer {
 public:
  // What one playing source asks of the mixer, read on the game's thread.
  struct Want {
    std::uintptr_t source = 0;       // identity only; never dereferenced
    unsigned long long object = 0;   // the source's object serial
    int playCount = 0;
    std::shared_ptr<const ClipSamples> clip;
    float pitch = 1.f;
    float gain = 0.f;
    bool loop = false;
  };

  explicit Mixer(MixerOptions options = {});

  // Reads the engine's sources that play (and makes their clips): game thread only.
  std::vector<Want> Gather(Engine& engine);
  // Follows a reading: each source that plays has a voice (a new voice per Play, from
  // the clip's start); voices of sources that stopped, were restarted, disabled or
  // destroyed fade out. Cheap: no clip is made here.
  void Apply(const std::vector<Want>& wants);
  // Gather and Apply at once, for a mixer that is not fed to a device.
  void Update(Engine& engine) { Apply(Gather(engine)); }
  // Renders `frames` stereo frames, interleaved left/right, into `out`.
  void Mix(float* out, int frames);

  void SetMasterVolume(float v) { options_.masterVolume = v; }
  // Voices that still sound (fading ones included).
  int voiceCount() const;
  ClipBank& clips() { return bank_; }

 private:
  struct Voice {
    std::uintptr_t source = 0;          // identity only; never dereferenced
    unsigned long long object = 0;      // the source's object serial
    int playCount = 0;
    std::shared_ptr<const ClipSamples> clip;
    double position = 0;  // in clip samples
    float pitch = 1.f;
    float gain = 0.f;     // current, ramps towards target
    float target = 0.f;
    bool loop = false;
    bool seen = false;
    bool leaving = false;  // fading out for good
    bool ended = false;    // a one-shot that ran out while its source still plays: kept
                           // silent so the same play does not start over
  };
  float Attenuation(const AudioSource& s, Engine& engine) const;

  MixerOptions options_;
  ClipBank bank_;
  std::vector<Voice> voices_;
};

// The SDL audio device fed from a mixer.
class AudioOutput {
 public:
  // Opens the default device (48 kHz float stereo). nullptr with `why` set when audio
  // cannot start, no device opens, or only the dummy driver is there.
  static std::unique_ptr<AudioOutput> Open(std::string& why, MixerOptions options = {});
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Reads the sources and hands the reading to the device's callback, which mixes.
  void Present(Engine& engine);
  Mixer& mixer() { return mixer_; }
  // Frames per callback asked of the device: 1024 at 48 kHz is about 21 ms.
  static constexpr int kCallbackFrames = 1024;

 private:
  explicit AudioOutput(MixerOptions options) : mixer_(options) {}
  static void Callback(void* self, unsigned char* stream, int bytes);
  Mixer mixer_;  // voices touched only with the device locked (or from its callback)
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
};

// Writes interleaved float samples as a 16-bit PCM WAV file. False with `error` set.
bool WriteWav(const std::string& path, const std::vector<float>& interleaved, int channels, int sampleRate,
              std::string& error);

}  // namespace cp::audio
