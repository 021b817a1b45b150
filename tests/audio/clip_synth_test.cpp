// The synthesised clips: the same samples every time, audible, as long as the game
// thinks they are, at rest at both ends of a one-shot and seamless where they loop.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/sdl/clip_synth.h"
#include "platform/application.h"
#include "platform/audio.h"

namespace {

using cp::audio::ClipSamples;
using cp::audio::kSampleRate;
using cp::audio::SynthesizeClip;

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// Sign changes per second: twice the dominant frequency for a plain tone.
double ZeroCrossingRate(const ClipSamples& c) {
  int n = 0;
  for (std::size_t i = 1; i < c.samples.size(); ++i) n += (c.samples[i] >= 0.f) != (c.samples[i - 1] >= 0.f);
  return n / c.seconds();
}

TEST(ClipSynth, EveryStandardClipIsDeterministicAudibleAndAsLongAsDeclared) {
  std::set<std::vector<float>> distinct;
  for (const cp::StandardClip& info : cp::StandardClips()) {
    SCOPED_TRACE(info.name);
    ClipSamples a = SynthesizeClip(info.name);
    ClipSamples b = SynthesizeClip(info.name);
    EXPECT_TRUE(a.known);
    EXPECT_EQ(a.loops, info.loops);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.samples.size(), static_cast<std::size_t>(std::lround(info.length * kSampleRate)));
    EXPECT_GT(Rms(a.samples), 0.03);
    float peak = 0.f;
    for (float v : a.samples) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 0.7f);  // room for a few sounds at once
    distinct.insert(a.samples);
    // The standard clip for the name lasts as long as its samples.
    EXPECT_DOUBLE_EQ(cp::Clip(info.name)->length, info.length);
    EXPECT_EQ(cp::Clip(info.name)->name, info.name);
  }
  EXPECT_EQ(distinct.size(), cp::StandardClips().size());  // no two clips are the same sound
}

TEST(ClipSynth, LoopsJoinWithoutAClickAndOneShotsStartAndEndAtRest) {
  for (const cp::StandardClip& info : cp::StandardClips()) {
    SCOPED_TRACE(info.name);
    const std::vector<float> s = SynthesizeClip(info.name).samples;
    const std::size_t n = s.size();
    ASSERT_GT(n, 3u);
    if (info.loops) {
      // Running from the last sample into the first must be no rougher than the
      // roughest step inside the clip, in slope and in bend.
      double maxStep = 0, maxBend = 0;
      for (std::size_t i = 2; i < n; ++i) {
        maxStep = std::max(maxStep, double(std::fabs(s[i] - s[i - 1])));
        maxBend = std::max(maxBend, double(std::fabs(s[i] - 2 * s[i - 1] + s[i - 2])));
      }
      EXPECT_LE(std::fabs(s[0] - s[n - 1]), maxStep);
      EXPECT_LE(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), maxBend);
      EXPECT_LE(std::fabs(s[1] - 2 * s[0] + s[n - 1]), maxBend);
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.01f);
      EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
  }
}

TEST(ClipSynth, PitchesSitWhereTheSoundsAre) {
  struct Case {
    const char* name;
    double lo, hi;  // zero crossings per second
  } cases[] = {
      {"motor_rolanti", 60, 1000},   // a low rumble
      {"siren1", 1500, 2400},        // around 950 Hz on average
      {"siren2", 1500, 2400},
      {"siren3", 1400, 2100},        // 960 / 770 Hz
      {"teksiren", 1700, 2500},      // 600 up to 1300 and back
      {"kaybettin", 500, 1000},      // G4 down to E4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double z = ZeroCrossingRate(SynthesizeClip(c.name));
    EXPECT_GE(z, c.lo);
    EXPECT_LE(z, c.hi);
  }
}

TEST(ClipSynth, UnknownNamesGetASoftBeepAndOneWarning) {
  ClipSamples beep = SynthesizeClip("yok_boyle_ses");
  EXPECT_FALSE(beep.known);
  EXPECT_FALSE(beep.loops);
  EXPECT_EQ(beep.samples.size(), static_cast<std::size_t>(std::lround(cp::kUnknownClipLength * kSampleRate)));
  EXPECT_GT(Rms(beep.samples), 0.02);
  EXPECT_DOUBLE_EQ(cp::Clip("yok_boyle_ses")->length, cp::kUnknownClipLength);

  cp::Log log;
  log.SetEcho(false);
  cp::audio::ClipBank bank;
  auto first = bank.Get("yok_boyle_ses", &log);
  auto again = bank.Get("yok_boyle_ses", &log);
  EXPECT_EQ(first, again);  // made once
  bank.Get("korna", &log);
  EXPECT_EQ(log.Count("yok_boyle_ses"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, cp::LogLevel::Warning);
}

}  // namespace
