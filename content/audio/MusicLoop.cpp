#include "content/audio/MusicLoop.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "content/audio/Envelope.h"
#include "content/audio/Noise.h"
#include "content/audio/Osc.h"
#include "content/audio/Svf.h"
#include "engine/core/Async.h"

namespace {

constexpr double kRate = PcmBuffer::kRate;
constexpr double kPi = 3.141592653589793;
constexpr int kStep = MusicLoop::kStepFrames;
constexpr int kBar = MusicLoop::kStepsPerBar * kStep;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

using Samples = std::vector<float>;

// A tanh-like saturation (Pade form), flat beyond +-3; cheaper than tanh for every bass sample.
float SoftClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

// Notes of the melody: pitch (0 for a rest) and length in sixteenths; each bar adds up to 16.
struct Note {
  int pitch, steps;
};
const std::vector<std::vector<Note>> kMelody = {
    {{76, 4}, {79, 2}, {76, 2}, {74, 4}, {72, 4}},
    {{74, 4}, {67, 2}, {71, 2}, {74, 6}, {0, 2}},
    {{72, 2}, {76, 2}, {81, 4}, {79, 2}, {76, 2}, {72, 4}},
    {{69, 4}, {72, 2}, {77, 2}, {76, 8}},
    {{76, 4}, {79, 2}, {84, 2}, {83, 4}, {79, 4}},
    {{81, 2}, {79, 2}, {77, 2}, {74, 2}, {71, 8}},
    {{72, 2}, {74, 2}, {77, 4}, {81, 4}, {79, 2}, {77, 2}},
    {{76, 4}, {74, 8}, {0, 4}},
    {{69, 2}, {72, 2}, {76, 4}, {81, 6}, {79, 2}},
    {{77, 4}, {76, 2}, {72, 2}, {69, 8}},
    {{67, 2}, {72, 2}, {76, 4}, {79, 4}, {76, 4}},
    {{74, 6}, {71, 2}, {74, 4}, {0, 4}},
    {{72, 2}, {76, 2}, {81, 2}, {83, 2}, {84, 4}, {83, 4}},
    {{81, 4}, {79, 2}, {77, 2}, {76, 4}, {72, 4}},
    {{74, 6}, {76, 2}, {74, 4}, {71, 4}},
    {{74, 8}, {0, 8}},
};

// One chord a bar: the pad's voicing and the bass root.
struct Chord {
  int pad[3];
  int root;
};
const Chord kC{{60, 64, 67}, 48}, kG{{59, 62, 67}, 43}, kAm{{60, 64, 69}, 45}, kF{{60, 65, 69}, 41};
const Chord kChords[MusicLoop::kBars] = {kC,  kG, kAm, kF, kC,  kG, kF, kG,
                                         kAm, kF, kC,  kG, kAm, kF, kG, kG};

// The melody's mallet: a sine with two soft overtones, a quick decay to a low sustain.
Samples Mallet(int pitch, int steps, float decay) {
  const double hz = Midi(pitch);
  const double length = steps * kStep / kRate;
  const size_t n = static_cast<size_t>((length + 0.6) * kRate);
  Samples out(n);
  Envelope env = Envelope::Adsr(0.006, decay, 0.35, 0.12, length, kRate);
  // A gentle vibrato that fades in after the attack, as phase modulation (the same to the ear).
  const double vibCycles = hz * 0.0025 / (2 * kPi * 5);
  const size_t vibFrom = static_cast<size_t>(0.25 * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * (1.0 / kRate);
    double phase = hz * t;
    if (i > vibFrom) phase += vibCycles * Osc::Sin(5 * t) * std::min(1.0, (t - 0.25) * 2);
    // The overtones from the fundamental's sine and cosine: sin 2x = 2 sin x cos x and
    // sin 3x = sin x (3 - 4 sin^2 x), two table reads instead of three.
    const float sn = Osc::Sin(phase), cs = Osc::Sin(phase + 0.25);
    const float s = sn + 0.25f * (2 * sn * cs) + 0.08f * sn * (3 - 4 * sn * sn);
    out[i] = s * env.Next();
  }
  return out;
}

// The pad: two slightly detuned triangles a voice, one to each side, swelling in and out.
std::pair<Samples, Samples> Pad(const Chord& chord) {
  const double length = kBar / kRate;
  const size_t n = static_cast<size_t>((length + 1.2) * kRate);
  Samples left(n), right(n);
  for (int pitch : chord.pad) {
    Osc a(Osc::Shape::Triangle, 0.1), b(Osc::Shape::Triangle, 0.6);
    const double hz = Midi(pitch);
    Envelope env = Envelope::Adsr(0.25, 0.8, 0.7, 0.3, length, kRate);
    for (size_t i = 0; i < n; ++i) {
      const float e = env.Next();
      left[i] += e * a.Next(hz * 0.9977, kRate);
      right[i] += e * b.Next(hz * 1.0023, kRate);
    }
  }
  return {left, right};
}

// The bass: a round sine with its octave, gently saturated.
Samples Bass(int pitch, int steps) {
  const double hz = Midi(pitch);
  const double length = steps * kStep / kRate;
  const size_t n = static_cast<size_t>((length + 0.4) * kRate);
  Samples out(n);
  Envelope env = Envelope::Adsr(0.004, 0.18, 0.5, 0.06, length, kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    const float s = Osc::Sin(hz * t) + 0.3f * Osc::Sin(2 * hz * t);
    out[i] = SoftClip(1.5f * s) * env.Next();
  }
  return out;
}

Samples Kick() {
  Samples out(static_cast<size_t>(0.45 * kRate));
  Osc body(Osc::Shape::Sine);
  Envelope sweep = Envelope::Fall(0.035, kRate), env = Envelope::Perc(0.001, 0.12, kRate);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = body.Next(48 + 100 * sweep.Next(), kRate) * env.Next();
  return out;
}

Samples Snare() {
  Samples out(static_cast<size_t>(0.3 * kRate));
  Osc tone(Osc::Shape::Sine);
  Noise noise(77);
  Svf bp(1800, 0.8, kRate);
  Envelope rattle = Envelope::Perc(0.001, 0.06, kRate), body = Envelope::Perc(0.001, 0.04, kRate);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] =
        bp.Process(noise.Next()).band * rattle.Next() + 0.4f * tone.Next(190, kRate) * body.Next();
  return out;
}

Samples Hat(double decay, uint32_t seed) {
  Samples out(static_cast<size_t>(decay * 7 * kRate));
  Noise noise(seed);
  Svf hp(7000, 0.7, kRate);
  Envelope env = Envelope::Perc(0.0005, decay, kRate);
  for (size_t i = 0; i < out.size(); ++i) out[i] = hp.Process(noise.Next()).high * env.Next();
  return out;
}

// A feedback echo taken round the loop twice, so the repeats that cross the loop point are
// already there at the start.
Samples Echo(const Samples& dry, int delay, float feedback) {
  const long long n = static_cast<long long>(dry.size());
  Samples wet(dry.size(), 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    for (long long i = 0; i < n; ++i) {
      const long long j = i >= delay ? i - delay : i - delay + n;
      wet[i] = dry[j] + feedback * wet[j];
    }
  }
  return wet;
}

// Remembers rendered mallet notes: the tune repeats most of them.
class MalletCache {
 public:
  const Samples& Get(int pitch, int steps, float decay) {
    auto key = std::make_tuple(pitch, steps, decay);
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, Mallet(pitch, steps, decay)).first;
    return it->second;
  }

 private:
  std::map<std::tuple<int, int, float>, Samples> notes_;
};

struct Lead {
  Samples dry, echoLeft, echoRight;
};

// The melody with its two echoes (a dotted eighth to the left, a quarter to the right).
Lead RenderLead(size_t frames) {
  PcmBuffer lead(frames, 1, true);
  MalletCache mallets;
  for (int bar = 0; bar < MusicLoop::kBars; ++bar) {
    long long at = static_cast<long long>(bar) * kBar;
    for (const Note& n : kMelody[bar]) {
      if (n.pitch) lead.Mix(mallets.Get(n.pitch, n.steps, 0.25f), at, 1.0f, 0);
      at += static_cast<long long>(n.steps) * kStep;
    }
  }
  Lead out;
  out.dry.assign(lead.samples().begin(), lead.samples().end());
  out.echoLeft = Echo(out.dry, 3 * kStep, 0.35f);
  out.echoRight = Echo(out.dry, 4 * kStep, 0.3f);
  return out;
}

// Pad, bass and, in the second half, the arpeggio.
void AddBand(PcmBuffer& out) {
  std::map<int, std::pair<Samples, Samples>> pads;
  std::map<std::pair<int, int>, Samples> basses;
  MalletCache mallets;
  for (int bar = 0; bar < MusicLoop::kBars; ++bar) {
    const Chord& c = kChords[bar];
    const long long at = static_cast<long long>(bar) * kBar;
    auto pad = pads.find(c.root);
    if (pad == pads.end()) pad = pads.emplace(c.root, Pad(c)).first;
    out.Mix(pad->second.first, at, 0.06f, -0.7f);
    out.Mix(pad->second.second, at, 0.06f, 0.7f);
    // Bass: root, root, fifth, octave, fifth, in sixteenths from the bar's start.
    const std::pair<int, int> pattern[] = {{0, 5}, {0, 2}, {7, 3}, {12, 2}, {7, 2}};
    const int starts[] = {0, 6, 8, 12, 14};
    for (int k = 0; k < 5; ++k) {
      auto key = std::make_pair(c.root + pattern[k].first, pattern[k].second);
      auto b = basses.find(key);
      if (b == basses.end()) b = basses.emplace(key, Bass(key.first, key.second)).first;
      out.Mix(b->second, at + static_cast<long long>(starts[k]) * kStep, 0.3f, 0);
    }
    if (bar >= 8) {
      const int tones[] = {c.pad[0] + 12, c.pad[1] + 12, c.pad[2] + 12, c.pad[1] + 12};
      for (int k = 0; k < 8; ++k)
        out.Mix(mallets.Get(tones[k % 4], 1, 0.08f), at + static_cast<long long>(k) * 2 * kStep,
                0.09f, 0.55f);
    }
  }
}

// Kick on one and three, snare on two and four with a fill every eighth bar, eighth-note hats.
void AddDrums(PcmBuffer& out) {
  const Samples kick = Kick(), snare = Snare(), hat = Hat(0.02, 3), openHat = Hat(0.09, 4);
  for (int bar = 0; bar < MusicLoop::kBars; ++bar) {
    const long long at = static_cast<long long>(bar) * kBar;
    auto step = [&](int s) { return at + static_cast<long long>(s) * kStep; };
    out.Mix(kick, step(0), 0.45f, 0);
    out.Mix(kick, step(8), 0.4f, 0);
    if (bar % 2 == 1) out.Mix(kick, step(10), 0.25f, 0);
    const bool fill = bar % 8 == 7;
    out.Mix(snare, step(4), 0.2f, 0.1f);
    if (fill) {
      for (int s = 12; s < 16; ++s) out.Mix(snare, step(s), 0.1f + 0.04f * (s - 12), 0.1f);
    } else {
      out.Mix(snare, step(12), 0.2f, 0.1f);
    }
    for (int s = 0; s < 16; s += 2) {
      const bool open = s == 14 && bar % 4 == 3 && !fill;
      out.Mix(open ? openHat : hat, step(s), s % 4 == 2 ? 0.08f : 0.05f, 0.4f);
    }
  }
}

}  // namespace

PcmBuffer MusicLoop::Render() {
  const size_t frames = static_cast<size_t>(kBars) * kBar;
  // The melody and its echoes take about as long as everything else: they render alongside.
  auto lead = engine::Async([frames] { return RenderLead(frames); });
  PcmBuffer out(frames, 2, true);
  AddBand(out);
  AddDrums(out);
  const Lead l = lead.get();
  out.Mix(l.dry, 0, 0.32f, -0.15f);
  out.Mix(l.echoLeft, 0, 0.12f, -0.8f);
  out.Mix(l.echoRight, 0, 0.12f, 0.8f);
  out.Finish(-5);
  return out;
}
