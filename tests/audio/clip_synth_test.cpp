// The game's synthesised clips: the same samples every time, audible, as long as the game
// thinks they are, at rest at both ends of a one-shot and seamless where they loop; and the
// mixer's clip bank, which beeps for a name the game does not make.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "frontend/sdl/clip_bank.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "sounds/OyunSesleri.h"

namespace {

using cp::audio::ClipSamples;
using cp::audio::kSampleRate;

// The game's clip of that name (the test fails for a name the game does not make).
ClipSamples SynthesizeClip(const std::string& name) {
  std::optional<ClipSamples> made = OyunSesleri().Make(name, kSampleRate);
  EXPECT_TRUE(made.has_value()) << name;
  return made ? *made : ClipSamples{};
}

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
  for (const OyunSesi& info : OyunSesleri::Liste()) {
    SCOPED_TRACE(info.ad);
    ClipSamples a = SynthesizeClip(info.ad);
    ClipSamples b = SynthesizeClip(info.ad);
    EXPECT_TRUE(a.known);
    EXPECT_EQ(a.loops, info.dongu);
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_EQ(a.samples.size(), static_cast<std::size_t>(std::lround(info.uzunluk * kSampleRate)));
    EXPECT_GT(Rms(a.samples), 0.03);
    float peak = 0.f;
    for (float v : a.samples) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 0.7f);  // room for a few sounds at once
    distinct.insert(a.samples);
    // The standard clip for the name lasts as long as its samples.
    EXPECT_DOUBLE_EQ(OyunSesleri::Klip(info.ad)->length, info.uzunluk);
    EXPECT_EQ(OyunSesleri::Klip(info.ad)->name, info.ad);
  }
  EXPECT_EQ(distinct.size(), OyunSesleri::Liste().size());  // no two clips are the same sound
}

TEST(ClipSynth, LoopsJoinWithoutAClickAndOneShotsStartAndEndAtRest) {
  for (const OyunSesi& info : OyunSesleri::Liste()) {
    SCOPED_TRACE(info.ad);
    const std::vector<float> s = SynthesizeClip(info.ad).samples;
    const std::size_t n = s.size();
    ASSERT_GT(n, 3u);
    if (info.dongu) {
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
  EXPECT_FALSE(OyunSesleri().Make("yok_boyle_ses", kSampleRate).has_value());
  EXPECT_EQ(OyunSesleri::Klip("yok_boyle_ses"), nullptr);
  ClipSamples beep = cp::audio::StandInBeep("yok_boyle_ses");
  EXPECT_FALSE(beep.known);
  EXPECT_FALSE(beep.loops);
  EXPECT_EQ(beep.samples.size(), static_cast<std::size_t>(std::lround(cp::kUnknownClipLength * kSampleRate)));
  EXPECT_GT(Rms(beep.samples), 0.02);

  cp::Log log;
  log.SetEcho(false);
  const OyunSesleri sounds;
  cp::audio::ClipBank bank(kSampleRate, &sounds);
  auto first = bank.Get("yok_boyle_ses", &log);
  auto again = bank.Get("yok_boyle_ses", &log);
  EXPECT_EQ(first, again);  // made once
  EXPECT_EQ(bank.Get("korna", &log)->samples, SynthesizeClip("korna").samples);  // the game's own sound
  EXPECT_EQ(log.Count("yok_boyle_ses"), 1u);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, cp::LogLevel::Warning);
}

}  // namespace
