// The game's sounds, synthesised by name.
#include "sounds/OyunSesleri.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr double kTau = 6.283185307179586;

// Small deterministic noise source (xorshift32), seeded from the clip's name.
class Noise {
 public:
  explicit Noise(const std::string& seedText) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : seedText) h = (h ^ c) * 16777619u;
    state_ = h ? h : 1u;
  }
  float Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.f - 1.f;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass, cutoff in Hz.
struct LowPass {
  double y = 0;
  double Step(double x, double cutoff, int sr) {
    double a = 1.0 - std::exp(-kTau * cutoff / sr);
    y += a * (x - y);
    return y;
  }
};

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Linear ramps at both ends so a one-shot starts and ends at rest.
void EdgeRamps(std::vector<float>& s, int sr, double attack, double release) {
  std::size_t a = std::min(s.size(), static_cast<std::size_t>(attack * sr));
  std::size_t r = std::min(s.size(), static_cast<std::size_t>(release * sr));
  for (std::size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(double(i) / double(a));
  for (std::size_t i = 0; i < r; ++i) s[s.size() - 1 - i] *= static_cast<float>(double(i) / double(r));
}

void Normalize(std::vector<float>& s, float peak) {
  float m = 0.f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0.f) return;
  for (float& v : s) v *= peak / m;
}

// Folds what rang on past the loop's end back onto its start: a loop rendered with a
// tail then wraps without a seam (notes that ring over the bar line sound at the start).
void WrapTail(std::vector<float>& s, std::size_t loopLength) {
  for (std::size_t i = loopLength; i < s.size(); ++i) s[i % loopLength] += s[i];
  s.resize(loopLength);
}

// Cross-fades the extra `fade` samples after the loop's end into its start, for loops
// whose content (noise) does not repeat by itself.
void CrossfadeLoop(std::vector<float>& s, std::size_t loopLength) {
  std::size_t fade = s.size() - loopLength;
  for (std::size_t i = 0; i < fade; ++i) {
    double w = double(i) / double(fade);
    s[i] = static_cast<float>(s[i] * w + s[loopLength + i] * (1.0 - w));
  }
  s.resize(loopLength);
}

// A frequency curve played by a tone with a few harmonics; over a loop the curve is
// scaled so the phase completes whole turns and the loop joins cleanly.
std::vector<float> SweepTone(const std::vector<double>& hz, int sr, bool wholeTurns,
                             const std::vector<double>& harmonics) {
  double turns = 0;
  for (double f : hz) turns += f / sr;
  double scale = 1.0;
  if (wholeTurns && turns > 0) scale = std::max(1.0, std::round(turns)) / turns;
  std::vector<float> out(hz.size());
  double phase = 0;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    double v = 0;
    for (std::size_t k = 0; k < harmonics.size(); ++k) v += harmonics[k] * std::sin(kTau * phase * double(k + 1));
    out[i] = static_cast<float>(v);
    phase += hz[i] * scale / sr;
    phase -= std::floor(phase);
  }
  return out;
}

// ---- the clips ----

std::vector<float> MotorRolanti(int sr, double length, Noise& noise) {
  const std::size_t n = static_cast<std::size_t>(length * sr);
  const std::size_t fade = static_cast<std::size_t>(0.05 * sr);
  std::vector<float> s(n + fade);
  LowPass lp, lp2;
  // Every frequency below makes whole cycles in the 2 s loop.
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / sr;
    double firing = 0.5 + 0.5 * std::sin(kTau * 40.0 * t);
    double lope = 1.0 + 0.22 * std::sin(kTau * 10.0 * t) + 0.08 * std::sin(kTau * 1.5 * t);
    double v = 0.50 * std::sin(kTau * 40.0 * t) + 0.32 * std::sin(kTau * 80.0 * t + 0.5) +
               0.20 * std::sin(kTau * 120.0 * t + 1.1) + 0.10 * std::sin(kTau * 160.0 * t + 2.0) +
               0.05 * std::sin(kTau * 240.0 * t + 0.3);
    double rasp = lp2.Step(lp.Step(noise.Next(), 320.0, sr), 320.0, sr) * 3.5 * firing * firing;
    s[i] = static_cast<float>((v + rasp) * lope);
  }
  CrossfadeLoop(s, n);
  Normalize(s, 0.45f);
  return s;
}

std::vector<float> Mars(int sr, double length, Noise& noise) {
  const std::size_t n = static_cast<std::size_t>(length * sr);
  std::vector<float> s(n);
  LowPass lp, rumbleLp, tone1, tone2;
  double whine = 0, rumble = 0, stroke = 0;
  const double crankEnd = 0.85;
  for (std::size_t i = 0; i < n; ++i) {
    double t = double(i) / sr;
    // Cranking: the starter's whine, pulsed by compression strokes that speed up.
    double strokeHz = 7.0 + 3.5 * std::min(1.0, t / crankEnd);
    stroke += strokeHz / sr;
    double pulse = std::pow(0.5 + 0.5 * std::sin(kTau * stroke), 2.0);
    whine += (170.0 + 40.0 * std::min(1.0, t / crankEnd)) / sr;
    double saw = 2.0 * (whine - std::floor(whine)) - 1.0;
    double crank = (0.30 * saw + 0.25 * std::sin(kTau * whine * 5.0)) * (0.35 + 0.65 * pulse) +
                   lp.Step(noise.Next(), 900.0, sr) * 1.5 * pulse;
    double crankGain = t < crankEnd - 0.05 ? 1.0 : std::max(0.0, 1.0 - (t - (crankEnd - 0.05)) / 0.12);
    // The catch: a cough and the engine settling from a rev to idle.
    double caught = 0;
    if (t >= crankEnd - 0.03) {
      double u = t - (crankEnd - 0.03);
      double f = 40.0 + 35.0 * std::exp(-u / 0.12);
      rumble += f / sr;
      double body = 0.5 * std::sin(kTau * rumble) + 0.3 * std::sin(kTau * rumble * 2.0 + 0.5) +
                    0.15 * std::sin(kTau * rumble * 3.0 + 1.1);
      double cough = rumbleLp.Step(noise.Next(), 500.0, sr) * 3.0 * std::exp(-u / 0.04);
      caught = (body * std::min(1.0, u / 0.03) + cough) * 1.2;
    }
    // The starter is heard through the bonnet: its buzz rounded off above a few kHz.
    crank = tone2.Step(tone1.Step(crank, 2500.0, sr), 2500.0, sr);
    s[i] = static_cast<float>(crank * crankGain + caught);
  }
  Normalize(s, 0.5f);
  EdgeRamps(s, sr, 0.01, 0.05);
  return s;
}

std::vector<float> Korna(int sr, double length) {
  const std::size_t n = static_cast<std::size_t>(length * sr);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = double(i) / sr;
    double v = 0;
    for (double f : {402.0, 497.0})
      for (int k = 1; k <= 11; k += 2)
        if (f * k < 9000.0) v += std::sin(kTau * f * k * t) / k;
    s[i] = static_cast<float>(std::tanh(1.4 * v));
  }
  Normalize(s, 0.45f);
  EdgeRamps(s, sr, 0.008, 0.05);
  return s;
}

const std::vector<double> kSirenHarmonics = {1.0, 0.28, 0.14, 0.06};

std::vector<float> Siren(const std::string& name, int sr, double length) {
  const std::size_t n = static_cast<std::size_t>(length * sr);
  std::vector<double> hz(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = double(i) / sr;
    if (name == "siren1") {  // wail: one slow rise and fall over the loop
      hz[i] = 950.0 - 350.0 * std::cos(kTau * t / length);
    } else if (name == "siren2") {  // yelp: eight quick sweeps
      hz[i] = 950.0 - 350.0 * std::cos(kTau * t * 8.0 / length);
    } else {  // hi-lo: two tones, half a second each, with a short glide between
      double u = std::fmod(t, 1.0);
      auto edge = [](double x) { return std::clamp(x / 0.012, 0.0, 1.0); };
      double lo = u < 0.5 ? edge(u - 0.5 + 0.012) : 1.0 - edge(u - 1.0 + 0.012);
      hz[i] = 960.0 + (770.0 - 960.0) * lo;
    }
  }
  std::vector<float> s = SweepTone(hz, sr, true, kSirenHarmonics);
  Normalize(s, 0.4f);
  return s;
}

std::vector<float> TekSiren(int sr, double length) {
  const std::size_t n = static_cast<std::size_t>(length * sr);
  std::vector<double> hz(n);
  for (std::size_t i = 0; i < n; ++i) hz[i] = 600.0 + 700.0 * std::sin(3.141592653589793 * double(i) / double(n));
  std::vector<float> s = SweepTone(hz, sr, false, kSirenHarmonics);
  Normalize(s, 0.4f);
  EdgeRamps(s, sr, 0.03, 0.1);
  return s;
}

std::vector<float> Carpma(int sr, double length, Noise& noise) {
  const std::size_t n = static_cast<std::size_t>(length * sr);
  std::vector<float> s(n);
  LowPass crunch, debris;
  double thump = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double t = double(i) / sr;
    double cutoff = 800.0 + 5200.0 * std::exp(-t / 0.05);
    double burst = crunch.Step(noise.Next(), cutoff, sr) * std::exp(-t / 0.08) * 2.0;
    thump += (45.0 + 50.0 * std::exp(-t / 0.05)) / sr;
    double low = std::sin(kTau * thump) * std::exp(-t / 0.15) * 0.9;
    double metal = 0;
    const double partials[] = {523.0, 1187.0, 1831.0, 2467.0};
    for (int k = 0; k < 4; ++k) metal += std::sin(kTau * partials[k] * t + k) * 0.05;
    metal *= std::exp(-t / 0.12);
    double late = t > 0.12 ? debris.Step(noise.Next(), 2500.0, sr) * std::exp(-(t - 0.12) / 0.05) * 0.8 : 0.0;
    s[i] = static_cast<float>(burst + low + metal + late);
  }
  Normalize(s, 0.6f);
  EdgeRamps(s, sr, 0.001, 0.03);
  return s;
}

// A note added into `s` from `start`: a quick attack, then an exponential decay with
// time constant `decay`; optional vibrato (semitones). The oscillator turns a unit
// phasor, so harmonics are its powers and no sine is taken per sample.
void Note(std::vector<float>& s, int sr, double start, double midi, double amp, double decay,
          const std::vector<double>& harmonics, double attack = 0.005, double vibrato = 0.0) {
  std::size_t from = static_cast<std::size_t>(start * sr);
  double f = MidiHz(midi);
  std::size_t len = static_cast<std::size_t>((decay * 7.0 + attack) * sr);
  double zr = 1.0, zi = 0.0;  // e^{i phase}
  double env = 1.0;
  const double fall = std::exp(-1.0 / (decay * sr));
  const std::size_t attackLen = std::max<std::size_t>(1, static_cast<std::size_t>(attack * sr));
  double cr = std::cos(kTau * f / sr), ci = std::sin(kTau * f / sr);  // one sample's turn
  for (std::size_t j = 0; j < len && from + j < s.size(); ++j) {
    double v = 0, pr = zr, pi = zi;
    for (std::size_t k = 0; k < harmonics.size(); ++k) {
      v += harmonics[k] * pi;  // sin((k + 1) phase)
      double nr = pr * zr - pi * zi;
      pi = pr * zi + pi * zr;
      pr = nr;
    }
    double rise = j < attackLen ? double(j) / double(attackLen) : 1.0;
    s[from + j] += static_cast<float>(amp * rise * env * v);
    env *= fall;
    if (vibrato > 0) {
      double u = double(j) / sr;
      double w = kTau * f * std::pow(2.0, vibrato * std::sin(kTau * 5.0 * u) * std::min(1.0, u / 0.3) / 12.0) / sr;
      cr = std::cos(w);
      ci = std::sin(w);
    }
    double nr = zr * cr - zi * ci;
    zi = zr * ci + zi * cr;
    zr = nr;
    if ((j & 1023) == 1023) {  // keep the phasor on the unit circle
      double m = std::sqrt(zr * zr + zi * zi);
      zr /= m;
      zi /= m;
    }
  }
}

const std::vector<double> kBell = {1.0, 0.4, 0.15};
const std::vector<double> kMuted = {1.0, 0.0, 0.11, 0.0, 0.04};

std::vector<float> Kazandin(int sr, double length) {
  std::vector<float> s(static_cast<std::size_t>(length * sr));
  const double arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Note(s, sr, 0.12 * i, arp[i], 0.5, 0.18, kBell);
  Note(s, sr, 0.54, 79, 0.45, 0.15, kBell);
  // The final chord, held and dying away by about 1.5 s.
  for (double m : {72.0, 76.0, 79.0}) Note(s, sr, 0.66, m, 0.22, 0.32, kBell);
  Note(s, sr, 0.66, 84, 0.5, 0.32, kBell);
  Normalize(s, 0.5f);
  EdgeRamps(s, sr, 0.0, 0.3);
  return s;
}

std::vector<float> Kaybettin(int sr, double length) {
  std::vector<float> s(static_cast<std::size_t>(length * sr));
  const double notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) Note(s, sr, 0.3 * i, notes[i], 0.5, 0.12, kMuted, 0.02);
  Note(s, sr, 0.9, 64, 0.55, 0.28, kMuted, 0.02, 0.35);  // the last one wobbles and fades
  Normalize(s, 0.5f);
  EdgeRamps(s, sr, 0.0, 0.3);
  return s;
}

// A few bars of background music: pad chords, a plucked bass, a soft lead and, in game,
// a quiet off-beat tick. Rendered with a tail that wraps onto the start.
std::vector<float> Muzik(bool menu, int sr, double length, Noise& noise) {
  const double beat = 0.5;
  const std::size_t n = static_cast<std::size_t>(length * sr);
  std::vector<float> s(n + static_cast<std::size_t>(7.0 * sr));  // room for the longest ring
  struct Bar {
    double chord[3];
    int lead[8];  // game: eighth notes; menu: uses the even slots as quarters (-1: rest)
  };
  static const Bar kGame[8] = {
      {{60, 64, 67}, {76, -1, 79, -1, 76, 74, 72, -1}}, {{59, 62, 67}, {74, -1, 79, -1, 74, 71, 67, -1}},
      {{60, 64, 69}, {72, -1, 76, -1, 81, 79, 76, -1}}, {{60, 65, 69}, {77, -1, 76, 74, 72, -1, 74, -1}},
      {{60, 64, 67}, {76, 79, 84, -1, 83, 79, 76, -1}}, {{59, 62, 67}, {74, -1, 71, 74, 79, -1, 74, -1}},
      {{60, 64, 69}, {72, 76, 81, -1, 79, 76, 72, -1}}, {{60, 65, 69}, {77, -1, 76, -1, 74, -1, 72, -1}},
  };
  static const Bar kMenu[8] = {
      {{65, 69, 72}, {72, -1, -1, -1, 69, -1, 72, -1}}, {{62, 65, 69}, {74, -1, -1, -1, 72, -1, 69, -1}},
      {{58, 62, 65}, {70, -1, -1, -1, 74, -1, 72, -1}}, {{60, 64, 67}, {72, -1, -1, -1, 67, -1, -1, -1}},
      {{65, 69, 72}, {77, -1, 76, -1, 72, -1, -1, -1}}, {{62, 65, 69}, {74, -1, 72, -1, 69, -1, -1, -1}},
      {{58, 62, 65}, {70, -1, 72, -1, 74, -1, -1, -1}}, {{60, 64, 67}, {76, -1, -1, -1, 72, -1, -1, -1}},
  };
  const Bar* bars = menu ? kMenu : kGame;
  const std::vector<double> pad = {1.0, 0.2, 0.05};
  const std::vector<double> bass = {1.0, 0.35, 0.1};
  const std::vector<double> lead = {1.0, 0.0, 0.15};
  int barCount = static_cast<int>(std::round(length / (4 * beat)));
  for (int b = 0; b < barCount; ++b) {
    const Bar& bar = bars[b % 8];
    double t0 = b * 4 * beat;
    for (double m : bar.chord) Note(s, sr, t0, m, menu ? 0.10 : 0.08, menu ? 0.9 : 0.7, pad, 0.25);
    double root = bar.chord[0];
    while (root >= 48) root -= 12;
    const double bassBeats[] = {0.0, 2.0, 3.5};
    for (double bb : bassBeats) Note(s, sr, t0 + bb * beat, root, 0.28, menu ? 0.35 : 0.25, bass, 0.006);
    for (int k = 0; k < 8; ++k) {
      if (bar.lead[k] < 0) continue;
      Note(s, sr, t0 + k * beat / 2, bar.lead[k], menu ? 0.12 : 0.13, menu ? 0.4 : 0.22, lead, 0.012);
    }
    if (!menu)
      for (int k = 0; k < 4; ++k) {
        std::size_t from = static_cast<std::size_t>((t0 + (k + 0.5) * beat) * sr);
        LowPass hp;
        for (std::size_t j = 0; j < static_cast<std::size_t>(0.04 * sr); ++j) {
          double x = noise.Next();
          double hi = x - hp.Step(x, 5000.0, sr);
          s[from + j] += static_cast<float>(0.05 * hi * std::exp(-double(j) / sr / 0.012));
        }
      }
  }
  WrapTail(s, n);
  Normalize(s, 0.5f);
  return s;
}

std::vector<float> Tik(int sr, double length, Noise& noise) {
  std::vector<float> s(static_cast<std::size_t>(length * sr));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / sr;
    s[i] = static_cast<float>(std::sin(kTau * 2000.0 * t) * std::exp(-t / 0.01) +
                              0.3 * noise.Next() * std::exp(-t / 0.003));
  }
  Normalize(s, 0.35f);
  EdgeRamps(s, sr, 0.0005, 0.01);
  return s;
}

// The parking sensor's tone: a clean 2.2 kHz sine. A whole number of cycles a second,
// so the steady tone loops without a seam.
std::vector<float> SensorTonu(int sr, double length, bool tek) {
  std::vector<float> s(static_cast<std::size_t>(std::lround(length * sr)));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(0.3 * std::sin(kTau * 2200.0 * double(i) / sr));
  if (tek) EdgeRamps(s, sr, 0.002, 0.02);
  return s;
}

}  // namespace

const std::vector<OyunSesi>& OyunSesleri::Liste() {
  static const std::vector<OyunSesi> liste = {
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
  return liste;
}

const OyunSesi* OyunSesleri::Bul(const std::string& ad) {
  for (const OyunSesi& s : Liste())
    if (ad == s.ad) return &s;
  return nullptr;
}

std::shared_ptr<const cp::AudioClip> OyunSesleri::Klip(const std::string& ad) {
  const OyunSesi* s = Bul(ad);
  return s ? std::make_shared<const cp::AudioClip>(cp::AudioClip{ad, s->uzunluk}) : nullptr;
}

std::optional<cp::ClipSamples> OyunSesleri::Make(const std::string& name, int sr) const {
  const OyunSesi* info = Bul(name);
  if (!info) return std::nullopt;
  cp::ClipSamples out;
  out.name = name;
  out.sampleRate = sr;
  out.loops = info->dongu;
  const double len = info->uzunluk;
  Noise noise(name);
  if (name == "motor_rolanti") out.samples = MotorRolanti(sr, len, noise);
  else if (name == "mars") out.samples = Mars(sr, len, noise);
  else if (name == "korna") out.samples = Korna(sr, len);
  else if (name == "siren1" || name == "siren2" || name == "siren3") out.samples = Siren(name, sr, len);
  else if (name == "teksiren") out.samples = TekSiren(sr, len);
  else if (name == "carpma") out.samples = Carpma(sr, len, noise);
  else if (name == "kazandin") out.samples = Kazandin(sr, len);
  else if (name == "kaybettin") out.samples = Kaybettin(sr, len);
  else if (name == "muzik") out.samples = Muzik(false, sr, len, noise);
  else if (name == "muzik_menu") out.samples = Muzik(true, sr, len, noise);
  else if (name == "tik") out.samples = Tik(sr, len, noise);
  else if (name == "sensor_bip") out.samples = SensorTonu(sr, len, true);
  else if (name == "sensor_ton") out.samples = SensorTonu(sr, len, false);
  else return std::nullopt;  // listed but no recipe yet: the mixer's stand-in plays
  return out;
}
