/*
 * Carries playing sources to the speakers in three steps: Gather reads them into plain records,
 * Apply matches those records to voices, and Mix advances the voices and sums them. With a device
 * open, Present runs the first two and SDL's callback runs the third, so voices_ is the state both
 * sides share. Apply only marks a voice as leaving; Mix fades it and removes it. WriteWav stands
 * apart and stores float samples handed to it.
 */
#include "frontend/sdl/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace cp::audio {

Mixer::Mixer(MixerOptions options) : options_(options), bank_(options.sampleRate, options.sounds) {}

int Mixer::voiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; }));
}

// Climbs from the source's object to its root. Meeting the camera's object wins even when a rigid
// body was found lower down. With the default options, a distance of 24 gives 12 / 24 = 0.5, and
// 120 gives 0.1, raised to the floor of 0.2.
float Mixer::Attenuation(const AudioSource& s, Engine& engine) const {
  if (!options_.attenuate) return 1.f;
  Camera* cam = engine.MainCamera();
  if (!cam) return 1.f;
  const SceneObject* camObj = &cam->sceneObject();
  bool physical = false;
  for (const SceneObject* o = &s.sceneObject(); o; o = o->parent()) {
    if (o == camObj) return 1.f;  // heard from the listener itself
    if (o->GetComponent<Rigidbody>()) physical = true;
  }
  if (!physical) return 1.f;
  float d = glm::length(s.transform().position() - cam->transform().position());
  if (d <= options_.referenceDistance) return 1.f;
  return std::max(options_.minimumGain, options_.referenceDistance / d);
}

std::vector<Mixer::Want> Mixer::Gather(Engine& engine) {
  std::vector<Want> wants;
  for (AudioSource* s : engine.FindComponents<AudioSource>()) {
    if (!s->isActiveAndEnabled() || !s->isPlaying() || !s->clip) continue;
    Want w;
    w.source = reinterpret_cast<std::uintptr_t>(s);
    w.object = s->sceneObject().serial();
    w.playCount = s->playCount();
    w.clip = bank_.Get(s->clip->name, &engine.log());
    w.loop = s->loop || w.clip->loops;
    // A negative pitch would move the position below zero, which Mix could not use as an index;
    // zero holds the voice in place.
    w.pitch = std::clamp(s->pitch(), 0.f, 4.f);
    // A muted source still gets a record, so its voice runs on silently and unmuting picks the
    // sound up where it would have been.
    w.gain = s->mute ? 0.f : std::clamp(s->volume(), 0.f, 1.f) * Attenuation(*s, engine);
    wants.push_back(std::move(w));
  }
  return wants;
}

void Mixer::Apply(const std::vector<Want>& wants) {
  for (Voice& v : voices_) v.seen = false;
  for (const Want& w : wants) {
    Voice* voice = nullptr;
    // A leaving voice is never taken back: a source that returns during its fade gets a new voice
    // from the clip's start. An existing voice also keeps the clip it began with.
    for (Voice& v : voices_)
      if (!v.leaving && v.source == w.source && v.object == w.object && v.playCount == w.playCount) voice = &v;
    if (!voice) {
      Voice v;
      v.source = w.source;
      v.object = w.object;
      v.playCount = w.playCount;
      v.clip = w.clip;
      voices_.push_back(std::move(v));
      // Taken after the push because growing the vector may move the voices; the pointer must not
      // outlive this pass of the loop.
      voice = &voices_.back();
    }
    voice->seen = true;
    voice->loop = w.loop;
    voice->pitch = w.pitch;
    voice->target = w.gain;
  }
  for (Voice& v : voices_)
    if (!v.seen) {
      v.leaving = true;
      v.target = 0.f;
    }
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + 2 * static_cast<std::size_t>(std::max(0, frames)), 0.f);
  // Gain change per frame: 0.005 s at 48000 Hz is 240 frames, so 1/240. The floor of 1.0 turns a
  // zero fade into an immediate jump instead of a division by zero.
  const float step = 1.f / static_cast<float>(std::max(1.0, options_.fadeSeconds * options_.sampleRate));
  const double rate = 1.0;  // clips are made at the mixer's rate
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples;
    const std::size_t n = s.size();
    if (v.ended) continue;
    const double len = static_cast<double>(n);
    for (int f = 0; f < frames; ++f) {
      // Must come before the sample is read. An empty clip ends here even when looping, which
      // keeps s[0] and the fmod by zero out of reach.
      if (v.position >= len && (!v.loop || n == 0)) {  // a one-shot that has run out
        v.ended = true;
        v.gain = 0.f;
        break;
      }
      if (v.gain < v.target) v.gain = std::min(v.target, v.gain + step);
      else if (v.gain > v.target) v.gain = std::max(v.target, v.gain - step);
      // Linear interpolation between neighbours: position 2.25 between samples 0.4 and 0.8 gives
      // 0.5. The last sample blends into the first when looping, otherwise into silence.
      std::size_t i = static_cast<std::size_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i));
      float a = s[i];
      float b = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.f);
      float x = (a + (b - a) * frac) * v.gain;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      v.position += v.pitch * rate;
      // fmod, since a high pitch can overshoot a very short clip by more than its length: 2 + 4 in
      // a clip of 3 samples wraps to 0.
      if (v.loop && v.position >= len) v.position = std::fmod(v.position, len);
      if (v.leaving && v.gain <= 0.f) break;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.leaving && (v.ended || v.gain <= 0.f); });
  const float master = std::clamp(options_.masterVolume, 0.f, 1.f);
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i] * master, -1.f, 1.f);
}

std::unique_ptr<AudioOutput> AudioOutput::Open(std::string& why, MixerOptions options) {
  std::unique_ptr<AudioOutput> out(new AudioOutput(options));
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  // Set only once the subsystem is up, so the destructor, which also runs on the failed returns
  // below, quits just what was started.
  out->subsystem_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    why = "only the dummy audio driver is there";
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = options.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kCallbackFrames;
  want.callback = &AudioOutput::Callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    why = std::string("no sound device opens: ") + SDL_GetError();
    return nullptr;
  }
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  // Closing the device first stops the callback before mixer_ is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Present(Engine& engine) {
  // The reading (and any clip it needs made) happens before the lock, so the callback
  // waits at most for the voices to be matched up.
  std::vector<Mixer::Want> wants = mixer_.Gather(engine);
  SDL_LockAudioDevice(device_);
  mixer_.Apply(wants);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  out->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

namespace {
// Writes the low byte first whatever the host's byte order, as WAV requires.
void Put16(std::FILE* f, unsigned v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, unsigned v) {
  Put16(f, v & 0xffffu);
  Put16(f, v >> 16);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate,
              std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  const unsigned data = static_cast<unsigned>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8-byte header: 100 samples make 200 data bytes and a size of
  // 236.
  Put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, static_cast<unsigned>(channels));
  Put32(f, static_cast<unsigned>(sampleRate));
  Put32(f, static_cast<unsigned>(sampleRate * channels * 2));
  Put16(f, static_cast<unsigned>(channels * 2));
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, data);
  for (float x : samples) {
    long v = std::lround(std::clamp(x, -1.f, 1.f) * 32767.f);
    Put16(f, static_cast<unsigned>(v) & 0xffffu);
  }
  bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot finish " + path;
  return ok;
}

}  // namespace cp::audio
