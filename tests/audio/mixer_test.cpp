// The mixer follows the game's sources: silence when nothing plays, the clip scaled by
// the clamped volume when one does, a restart from the top on a second Play, a short
// fade (no click) when a source stops, is switched off or goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <unistd.h>

#include "frontend/sdl/audio_mixer.h"
#include "frontend/sdl/sdl_frontend.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "sounds/OyunSesleri.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/test_engine.h"

namespace {

const OyunSesleri& GameSounds() {
  static const OyunSesleri sounds;
  return sounds;
}

// The game's clip of that name, or one as long as the beep that stands in for a name the
// game does not make.
std::shared_ptr<const cp::AudioClip> ClipOf(const std::string& name) {
  if (auto clip = OyunSesleri::Klip(name)) return clip;
  return std::make_shared<const cp::AudioClip>(cp::AudioClip{name, cp::kUnknownClipLength});
}

using cp::audio::Mixer;
using cp::audio::MixerOptions;

constexpr int kFade = 240;  // 5 ms at 48 kHz

class MixerTest : public ::testing::Test {
 protected:
  MixerTest() : mixer_(Options()) { t_->log().SetEcho(false); }
  static MixerOptions Options() {
    MixerOptions o;
    o.masterVolume = 1.f;
    o.sounds = &GameSounds();
    return o;
  }
  cp::AudioSource& Source(const std::string& clip, bool loop = false, cp::SceneObject* on = nullptr) {
    cp::SceneObject& o = on ? *on : t_->CreateObject("ses_" + clip);
    auto& s = o.AddComponent<cp::AudioSource>();
    s.clip = ClipOf(clip);
    s.loop = loop;
    return s;
  }
  // Follows the sources and renders `frames`; returns the left channel (checks right == left).
  std::vector<float> Mix(int frames) {
    mixer_.Update(t_.engine());
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 99.f);
    mixer_.Mix(out.data(), frames);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      left[i] = out[2 * i];
      EXPECT_EQ(out[2 * i], out[2 * i + 1]);
    }
    return left;
  }
  const std::vector<float>& Samples(const std::string& clip) { return mixer_.clips().Get(clip)->samples; }

  cptest::TestEngine t_;
  Mixer mixer_;
};

double MaxAbs(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  double m = 0;
  for (std::size_t i = from; i < std::min(to, v.size()); ++i) m = std::max(m, double(std::fabs(v[i])));
  return m;
}

TEST_F(MixerTest, SilentWhenNothingPlays) {
  Source("korna");  // there, but never played
  cp::AudioSource& once = Source("tik");
  once.Play();
  t_.Run(0.2);  // long over
  EXPECT_EQ(MaxAbs(Mix(2048)), 0.0);
  EXPECT_EQ(mixer_.voiceCount(), 0);
}

TEST_F(MixerTest, PlaysTheClipScaledByTheClampedVolumeAndMaster) {
  struct Case {
    float volume, master, expected;
  } cases[] = {{1.f, 1.f, 1.f}, {0.5f, 1.f, 0.5f}, {1.7f, 1.f, 1.f}, {0.5f, 0.5f, 0.25f}, {-0.4f, 1.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " master " << c.master);
    cptest::TestEngine t;
    MixerOptions o = Options();
    o.masterVolume = c.master;
    Mixer mixer(o);
    auto& s = t->CreateObject("siren").AddComponent<cp::AudioSource>();
    s.clip = ClipOf("siren1");
    s.loop = true;
    s.SetVolume(c.volume);
    s.Play();
    mixer.Update(t.engine());
    std::vector<float> out(2 * 4800);
    mixer.Mix(out.data(), 4800);
    const std::vector<float>& clip = mixer.clips().Get("siren1")->samples;
    // After the short fade-in the output is the clip sample for sample.
    for (int i = kFade; i < 4800; ++i) ASSERT_NEAR(out[2 * i], clip[i] * c.expected, 1e-6) << i;
    for (int i = 0; i < kFade; ++i) ASSERT_LE(std::fabs(out[2 * i]), std::fabs(clip[i] * c.expected) + 1e-6) << i;
  }
}

TEST_F(MixerTest, VolumeAndPitchFollowTheSourceWhilePlaying) {
  cp::AudioSource& s = Source("motor_rolanti", true);
  s.Play();
  Mix(1000);
  s.SetVolume(0.25f);
  s.SetPitch(2.f);
  std::vector<float> out = Mix(2000);
  const std::vector<float>& clip = Samples("motor_rolanti");
  // From sample 1000 the voice moves two clip samples per output sample, at a quarter.
  for (int i = kFade; i < 2000; ++i) ASSERT_NEAR(out[i], clip[1000 + 2 * i] * 0.25f, 1e-6) << i;
}

// The sound setting off: the source plays on the game clock, nothing is heard, and
// it is heard from where it is once the setting lets it.
TEST_F(MixerTest, AMutedSourcePlaysSilently) {
  cp::AudioSource& s = Source("siren2", true);
  s.mute = true;
  s.Play();
  EXPECT_EQ(MaxAbs(Mix(4800)), 0.0);
  EXPECT_TRUE(s.isPlaying());
  s.mute = false;
  std::vector<float> out = Mix(4800);
  const std::vector<float>& clip = Samples("siren2");
  for (int i = kFade; i < 4800; ++i) ASSERT_NEAR(out[i], clip[4800 + i], 1e-6) << i;
}

TEST_F(MixerTest, ASecondPlayRestartsFromTheBeginning) {
  cp::AudioSource& s = Source("muzik", true);
  s.Play();
  Mix(48000);
  t_.Run(1.0);
  s.Play();  // restart while playing
  std::vector<float> out = Mix(4800);
  const std::vector<float>& clip = Samples("muzik");
  // The old voice fades while the new one rises; after that only the new one sounds,
  // from the top of the clip.
  for (int i = kFade; i < 4800; ++i) ASSERT_NEAR(out[i], clip[i], 1e-6) << i;
  EXPECT_EQ(mixer_.voiceCount(), 1);
}

TEST_F(MixerTest, StoppedDisabledAndDestroyedSourcesFadeOutWithoutAClick) {
  enum class How { Stop, Disable, Deactivate, Destroy };
  for (How how : {How::Stop, How::Disable, How::Deactivate, How::Destroy}) {
    SCOPED_TRACE(static_cast<int>(how));
    cptest::TestEngine t;
    t->log().SetEcho(false);
    Mixer mixer(Options());
    cp::SceneObject& o = t->CreateObject("korna");
    auto& s = o.AddComponent<cp::AudioSource>();
    s.clip = ClipOf("siren2");
    s.loop = true;
    s.Play();
    std::vector<float> out(2 * 9600);
    mixer.Update(t.engine());
    mixer.Mix(out.data(), 4800);
    switch (how) {
      case How::Stop: s.Stop(); break;
      case How::Disable: s.SetEnabled(false); break;
      case How::Deactivate: o.SetActive(false); break;
      case How::Destroy: t->Destroy(o); break;
    }
    t.Step();  // a destroyed object is gone after the frame
    mixer.Update(t.engine());
    mixer.Mix(out.data() + 2 * 4800, 4800);
    EXPECT_EQ(mixer.voiceCount(), 0);
    // Silent once the fade is over, and the fade has no jump bigger than the tone's own.
    EXPECT_EQ(MaxAbs(std::vector<float>(out.begin() + 2 * (4800 + kFade), out.end())), 0.0);
    EXPECT_GT(MaxAbs(std::vector<float>(out.begin() + 2 * 4800, out.begin() + 2 * (4800 + kFade / 4))), 0.01);
    double maxStep = 0, fadeStep = 0;
    for (int i = 1; i < 4800; ++i) maxStep = std::max(maxStep, double(std::fabs(out[2 * i] - out[2 * i - 2])));
    for (int i = 4800; i < 4800 + kFade + 1; ++i)
      fadeStep = std::max(fadeStep, double(std::fabs(out[2 * i] - out[2 * i - 2])));
    EXPECT_LE(fadeStep, maxStep + 1e-6);
  }
}

TEST_F(MixerTest, AOneShotEndsWithItsClipAndSoundsMix) {
  cp::AudioSource& horn = Source("korna");
  cp::AudioSource& click = Source("tik");
  horn.Play();
  click.Play();
  const std::vector<float>& h = Samples("korna");
  const std::vector<float>& c = Samples("tik");
  std::vector<float> out = Mix(static_cast<int>(h.size()) + 1000);
  for (std::size_t i = kFade; i < c.size(); ++i) ASSERT_NEAR(out[i], h[i] + c[i], 1e-6) << i;
  for (std::size_t i = c.size(); i < h.size(); ++i) ASSERT_NEAR(out[i], h[i], 1e-6) << i;
  EXPECT_EQ(MaxAbs(out, h.size()), 0.0);
  EXPECT_EQ(mixer_.voiceCount(), 0);
  // No game time has passed, so both sources still play: the same play must not start over.
  ASSERT_TRUE(horn.isPlaying());
  EXPECT_EQ(MaxAbs(Mix(4800)), 0.0);
  t_.Run(0.5);  // now they are over; a new Play sounds again
  horn.Play();
  EXPECT_GT(MaxAbs(Mix(4800)), 0.05);
}

TEST_F(MixerTest, PhysicalSourcesFarFromTheCameraAreQuieter) {
  cp::SceneObject& cam = t_->CreateObject("kamera");
  cam.AddComponent<cp::Camera>();
  cp::SceneObject& car = t_->CreateObject("araba");
  car.AddComponent<cp::Rigidbody>().isKinematic = true;
  car.transform().SetPosition(cp::Vec3(0.f, 0.f, 48.f));
  cp::SceneObject& sounds = t_->CreateObject("sesler", &car);
  cp::AudioSource& far = Source("siren1", true, &sounds);
  cp::SceneObject& sign = t_->CreateObject("tabela");  // far too, but not a body
  sign.transform().SetPosition(cp::Vec3(0.f, 0.f, 48.f));
  cp::AudioSource& flat = Source("siren3", true, &sign);
  cp::AudioSource& onCamera = Source("muzik", true, &cam);
  for (auto* s : {&far, &flat, &onCamera}) s->Play();
  std::vector<float> out = Mix(2400);
  const std::vector<float>& a = Samples("siren1");
  const std::vector<float>& b = Samples("siren3");
  const std::vector<float>& m = Samples("muzik");
  for (int i = kFade; i < 2400; ++i) ASSERT_NEAR(out[i], a[i] * 0.25f + b[i] + m[i], 1e-5) << i;
}

TEST_F(MixerTest, UnknownClipBeepsAndIsReportedOnce) {
  cp::AudioSource& s = Source("bilinmeyen");
  s.Play();
  std::vector<float> out = Mix(4800);
  EXPECT_GT(MaxAbs(out), 0.05);
  t_.Run(1.0);
  s.Play();
  Mix(100);
  EXPECT_EQ(t_->log().Count("bilinmeyen"), 1u);
}

// Plays a short scene of sounds on the game clock and renders it as the device would,
// a frame at a time. With CP_AUDIO_WAV set, the mix is written there (for listening).
TEST_F(MixerTest, RendersAScriptedSceneLikeTheDevice) {
  cp::AudioSource& music = Source("muzik_menu", true);
  music.SetVolume(0.6f);
  cp::AudioSource& idle = Source("motor_rolanti", true);
  idle.SetVolume(0.7f);
  cp::AudioSource& starter = Source("mars");
  cp::AudioSource& horn = Source("korna");
  cp::AudioSource& siren = Source("siren2", true);
  cp::AudioSource& crash = Source("carpma");
  cp::AudioSource& win = Source("kazandin");
  music.Play();
  struct Cue {
    double at;
    std::function<void()> what;
  } cues[] = {
      {0.3, [&] { starter.Play(); }},   {1.4, [&] { idle.Play(); }},   {2.0, [&] { horn.Play(); }},
      {3.0, [&] { siren.Play(); }},     {4.5, [&] { siren.Stop(); }},  {4.6, [&] { crash.Play(); }},
      {5.0, [&] { idle.Stop(); win.Play(); }},
  };
  std::vector<float> all;
  std::size_t next = 0;
  double mixedSeconds = 0;
  while (t_->time() < 7.0) {
    while (next < std::size(cues) && t_->time() >= cues[next].at) cues[next++].what();
    t_.Step();
    mixer_.Update(t_.engine());
    int frames = static_cast<int>(std::lround((t_->time() - mixedSeconds) * cp::audio::kSampleRate));
    mixedSeconds += double(frames) / cp::audio::kSampleRate;
    std::size_t at = all.size();
    all.resize(at + 2 * static_cast<std::size_t>(frames));
    mixer_.Mix(all.data() + at, frames);
  }
  ASSERT_NEAR(double(all.size()) / 2 / cp::audio::kSampleRate, 7.0, 0.02);
  // Every second of it sounds, and nothing clips.
  for (int sec = 0; sec < 7; ++sec) {
    double sum = 0;
    for (int i = sec * 48000; i < (sec + 1) * 48000; ++i) sum += double(all[2 * i]) * all[2 * i];
    EXPECT_GT(std::sqrt(sum / 48000), 0.03) << "second " << sec;
  }
  EXPECT_LT(MaxAbs(all), 1.0);
  if (const char* path = std::getenv("CP_AUDIO_WAV")) {
    std::string error;
    EXPECT_TRUE(cp::audio::WriteWav(path, all, 2, cp::audio::kSampleRate, error)) << error;
  }
}

TEST(Wav, HeaderAndSamplesReadBack) {
  std::string path = testing::TempDir() + "cp_wav_test.wav";
  std::vector<float> samples = {0.f, 0.5f, -0.5f, 1.5f, -1.f, 0.25f};
  std::string error;
  ASSERT_TRUE(cp::audio::WriteWav(path, samples, 2, 48000, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(b.size(), 44u + 12u);
  auto u32 = [&](int at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8 | unsigned(b[at + 2]) << 16 | unsigned(b[at + 3]) << 24; };
  auto s16 = [&](int at) { return static_cast<short>(b[at] | b[at + 1] << 8); };
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(u32(4), 36u + 12u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(s16(22), 2);       // channels
  EXPECT_EQ(u32(24), 48000u);  // rate
  EXPECT_EQ(u32(28), 48000u * 4);
  EXPECT_EQ(u32(40), 12u);
  const short expected[] = {0, 16384, -16384, 32767, -32767, 8192};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s16(44 + 2 * i), expected[i]) << i;
  std::remove(path.c_str());
}

// Sets an environment variable for the scope, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Without a usable sound device, or with sound off, the front end stays silent and
// says so once; off-screen frames open no device and say nothing.
TEST(AudioDevice, SilentRunsSaySoOnceAndScreenshotsOpenNothing) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string why;
  EXPECT_EQ(cp::audio::AudioOutput::Open(why), nullptr);
  EXPECT_NE(why.find("dummy"), std::string::npos) << why;

  // A shown window needs a display; without one SDL's off-screen driver stands in.
  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  ScopedEnv video("SDL_VIDEODRIVER", display ? std::getenv("SDL_VIDEODRIVER") : "offscreen");
  struct Case {
    bool offscreen, audio;
    const char* said;  // nullptr: nothing about sound
  } cases[] = {{false, true, "dummy audio driver"}, {false, false, "sound is turned off"}, {true, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offscreen " << c.offscreen << " audio " << c.audio);
    cptest::TestEngine t;
    t->log().SetEcho(false);
    cp::FrontEndOptions o;
    o.width = 64;
    o.height = 64;
    o.offscreen = c.offscreen;
    o.audio = c.audio;
    std::string error;
    auto front = cp::SdlFrontEnd::Create(o, error);
    if (!front) GTEST_SKIP() << "no window: " << error;
    EXPECT_EQ(front->audio(), nullptr);
    for (int i = 0; i < 3; ++i) {
      front->PumpEvents(t.engine());
      t.Step();
      front->Present(t.engine());
    }
    if (c.said) {
      EXPECT_EQ(t->log().Count("audio: "), 1u);
      EXPECT_EQ(t->log().Count(c.said), 1u);
    } else {
      EXPECT_EQ(t->log().Count("audio"), 0u);
    }
  }
}

// A window opens its sound device once its first frame is shown, not before: the first
// picture waits for no device. The sounds that frame started still play.
TEST(AudioDevice, OpensAfterTheFirstFrameAndPlaysThatFramesSounds) {
  const std::string path = testing::TempDir() + "cp_audio_first_" + std::to_string(getpid()) + ".raw";
  std::remove(path.c_str());
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", path.c_str());
  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  ScopedEnv video("SDL_VIDEODRIVER", display ? std::getenv("SDL_VIDEODRIVER") : "offscreen");
  {
    cptest::TestEngine t;
    t->log().SetEcho(false);
    cp::FrontEndOptions o;
    o.width = 64;
    o.height = 64;
    o.sounds = &GameSounds();
    std::string error;
    auto front = cp::SdlFrontEnd::Create(o, error);
    if (!front) GTEST_SKIP() << "no window: " << error;
    EXPECT_EQ(front->audio(), nullptr) << "a device before the first frame";
    auto& horn = t->CreateObject("korna").AddComponent<cp::AudioSource>();
    horn.clip = ClipOf("korna");
    horn.Play();
    front->PumpEvents(t.engine());
    t.Step();
    front->Present(t.engine());
    EXPECT_EQ(front->audio(), nullptr) << "the first frame waited for the device";
    front->PumpEvents(t.engine());
    ASSERT_NE(front->audio(), nullptr);
    EXPECT_EQ(front->drivers().audio, "disk");
    t.Step();
    front->Present(t.engine());
    EXPECT_EQ(t->log().Count("audio driver: disk"), 1u);
    // Until the device has played a quarter of a second (five seconds at most).
    for (int waited = 0; waited < 5000; waited += 20) {
      std::error_code ec;
      const auto bytes = std::filesystem::file_size(path, ec);
      if (!ec && bytes >= 48000u / 4 * 2 * sizeof(float)) break;
      SDL_Delay(20);
    }
  }
  std::ifstream g(path, std::ios::binary);
  float frame[2];
  float loudest = 0.f;
  while (g.read(reinterpret_cast<char*>(frame), sizeof frame)) loudest = std::max(loudest, std::abs(frame[0]));
  EXPECT_GT(loudest, 0.05f) << "the horn of the first frame was not heard";
  std::remove(path.c_str());
}

}  // namespace

// On a real device the mixing happens in the device's callback: a frame loop that stops
// feeding it (a long frame, a busy machine) leaves the voices playing, not a hole. SDL's
// disk driver stands in for the device and writes what it was given to a file.
TEST(AudioOutput, KeepsSoundingWhileTheFrameLoopStalls) {
  const std::string path = testing::TempDir() + "cp_audio_disk_" + std::to_string(getpid()) + ".raw";
  std::remove(path.c_str());
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::string driverBefore = was ? was : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  {
    cptest::TestEngine t;
    t->log().SetEcho(false);
    cp::audio::MixerOptions o;
    o.masterVolume = 1.f;
    o.sounds = &GameSounds();
    o.attenuate = false;
    std::string why;
    auto out = cp::audio::AudioOutput::Open(why, o);
    ASSERT_TRUE(out) << why;
    auto& s = t->CreateObject("ses_motor").AddComponent<cp::AudioSource>();
    s.clip = ClipOf("motor_rolanti");
    s.loop = true;
    s.Play();
    out->Present(t.engine());
    // One reading, then nothing until the device has played half a second (a busy
    // machine may take longer; five seconds at most): the device goes on alone.
    for (int waited = 0; waited < 5000; waited += 50) {
      std::error_code ec;
      const auto bytes = std::filesystem::file_size(path, ec);
      if (!ec && bytes >= 48000u / 2 * 2 * sizeof(float)) break;
      SDL_Delay(50);
    }
  }
  unsetenv("SDL_DISKAUDIOFILE");
  if (was) setenv("SDL_AUDIODRIVER", driverBefore.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  std::vector<float> left;
  {
    std::ifstream g(path, std::ios::binary);
    float frame[2];
    while (g.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  }
  ASSERT_GE(left.size(), 48000u / 2) << "the device wrote too little";
  // From the first sound (the device may start before the first reading) and past the
  // 5 ms fade-in, no run of silence as long as a millisecond.
  std::size_t first = 0;
  while (first < left.size() && left[first] == 0.f) ++first;
  ASSERT_LT(first + kFade + 48000 / 8, left.size()) << "the sound began only at sample " << first;
  std::size_t run = 0, longest = 0;
  for (std::size_t i = first + kFade; i < left.size(); ++i) {
    run = left[i] == 0.f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LT(longest, 48u) << "a hole of " << longest << " samples in " << left.size();
  std::remove(path.c_str());
}
