/*
 * Renders the short effects as mono one-shots from oscillators, noise, filters and envelopes. Each
 * clip sizes its buffer, sums its layers sample by sample and ends with Finish, which sets the
 * peak, so the gains inside a clip only balance its layers. Oscillators, filters and envelopes
 * carry state and advance with each call, so they are stepped once a sample and made anew for each
 * note. Fixed noise seeds make a clip come out the same each time.
 */
#include "content/audio/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/audio/Envelope.h"
#include "content/audio/Noise.h"
#include "content/audio/Osc.h"
#include "content/audio/Svf.h"

namespace {

constexpr double kRate = PcmBuffer::kRate;
constexpr double kPi = 3.141592653589793;

// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }
PcmBuffer Mono(double seconds) { return PcmBuffer(PcmBuffer::Frames(seconds), 1, false); }
long long At(double seconds) { return static_cast<long long>(seconds * kRate); }
Envelope Perc(double attack, double decay) { return Envelope::Perc(attack, decay, kRate); }
Envelope Fall(double decay) { return Envelope::Fall(decay, kRate); }
Envelope Adsr(double a, double d, double s, double r, double off) {
  return Envelope::Adsr(a, d, s, r, off, kRate);
}

// A struck bell: slightly inharmonic partials, the higher ones dying sooner.
void Bell(PcmBuffer& out, double at, double hz, float amp, double decay) {
  struct Partial {
    double ratio;
    float gain;
    double decay;
  };
  // Multiple of the pitch, level, and share of the bell's decay: with a decay of 0.2 s the top
  // partial falls with 0.03 s.
  static const Partial kPartials[] = {{1.0, 1.0f, 1.0},
                                      {2.0, 0.45f, 0.55},
                                      {3.01, 0.22f, 0.35},
                                      {4.17, 0.12f, 0.22},
                                      {5.43, 0.06f, 0.15}};
  // After seven time constants an exponential is down to about 0.001, so stopping there is hardly
  // heard.
  const size_t n = PcmBuffer::Frames(decay * 7);
  for (const Partial& p : kPartials) {
    const double f = p.ratio * hz;
    // Skips partials above 19845 Hz, since those past half the sample rate would fold back as
    // false lower tones.
    if (f > kRate * 0.45) continue;
    Envelope env = Perc(0.0015, decay * p.decay);
    const size_t len = std::min(n, PcmBuffer::Frames(decay * p.decay * 7));
    for (size_t i = 0; i < len; ++i)
      out.Add(At(at) + static_cast<long long>(i),
              amp * p.gain * Osc::Sin(f * (i / kRate)) * env.Next());
  }
}

// A brass-like voice: two detuned saws through a low-pass that opens with the attack.
void Brass(PcmBuffer& out, double at, double note, double length, float amp, bool vibrato) {
  // Different start phases keep the two saws from wrapping together on the first sample; the 1.003
  // ratio below then makes them beat slowly.
  Osc a(Osc::Shape::Saw), b(Osc::Shape::Saw, 0.37);
  const double hz = Midi(note);
  Svf lp(hz * 3, 0.8, kRate);
  Envelope bloom = Perc(0.02, 0.18), env = Adsr(0.015, 0.12, 0.75, 0.12, length);
  // The extra 0.6 s is five release time constants, which leaves under one percent of the level.
  const size_t n = PcmBuffer::Frames(length + 0.6);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / kRate;
    double f = hz;
    // The depth is zero at 0.25 s and full a third of a second later, so the pitch does not jump
    // when the vibrato starts.
    if (vibrato && t > 0.25) f *= 1 + 0.004 * Osc::Sin(5.5 * t) * std::min(1.0, (t - 0.25) * 3);
    // Stepped on every sample although the filter uses only one value in sixteen; moving it inside
    // the test would make the bloom sixteen times slower.
    const float open = bloom.Next();
    if (i % 16 == 0) lp.Set(hz * (2.2 + 4.5 * open), 0.9, kRate);
    const float raw = 0.5f * (a.Next(f, kRate) + b.Next(f * 1.003, kRate));
    out.Add(At(at) + static_cast<long long>(i), amp * env.Next() * lp.Process(raw).low);
  }
}

}  // namespace

PcmBuffer SoundClips::Button() {
  PcmBuffer out = Mono(0.07);
  Osc body(Osc::Shape::Sine), over(Osc::Shape::Sine);
  Noise noise(11);
  Svf hp(4000, 0.7, kRate);
  Envelope sweep = Fall(0.01), e1 = Perc(0.0008, 0.012), e2 = Perc(0.0004, 0.005),
           e3 = Perc(0.0002, 0.0025);
  for (size_t i = 0; i < out.frames(); ++i) {
    // The pitch drops from 1900 to 1500 Hz while the body fades. The overtone and the noise tick
    // die faster still, leaving only the body at the end.
    float s = body.Next(1500 + 400 * sweep.Next(), kRate) * e1.Next();
    s += 0.3f * over.Next(3200, kRate) * e2.Next();
    s += 0.35f * hp.Process(noise.Next()).high * e3.Next();
    out.Add(static_cast<long long>(i), s);
  }
  out.Finish(-9);
  return out;
}

PcmBuffer SoundClips::Click() {
  PcmBuffer out = Mono(0.1);
  Osc body(Osc::Shape::Sine), over(Osc::Shape::Sine);
  Noise noise(23);
  Svf bp(3000, 1.2, kRate), lp(6500, 0.7, kRate);
  Envelope sweep = Fall(0.006), e1 = Perc(0.001, 0.022), e2 = Perc(0.0005, 0.007),
           e3 = Perc(0.0003, 0.003);
  for (size_t i = 0; i < out.frames(); ++i) {
    float s = body.Next(700 + 200 * sweep.Next(), kRate) * e1.Next();
    s += 0.35f * over.Next(1900, kRate) * e2.Next();
    s += 0.5f * bp.Process(noise.Next()).band * e3.Next();
    // The low-pass takes the whole sum, so it dulls the overtone and the noise as well as the
    // body.
    out.Add(static_cast<long long>(i), lp.Process(s).low);
  }
  out.Finish(-3);
  return out;
}

PcmBuffer SoundClips::Light() {
  PcmBuffer out = Mono(0.8);
  Bell(out, 0.0, Midi(88), 0.8f, 0.2);
  // This bell's fundamental runs for 1.54 s, past the 0.8 s buffer: Add drops the rest and Finish
  // fades the cut.
  Bell(out, 0.06, Midi(95), 0.7f, 0.22);
  Bell(out, 0.12, Midi(100), 0.25f, 0.12);
  out.Finish(-5);
  return out;
}

PcmBuffer SoundClips::LevelClear() {
  PcmBuffer out = Mono(2.35);
  struct Note {
    double at, note, length;
  };
  const Note run[] = {
      {0.0, 67, 0.1}, {0.11, 72, 0.1}, {0.22, 76, 0.1}, {0.33, 79, 0.2}, {0.56, 76, 0.09}};
  for (const Note& n : run) Brass(out, n.at, n.note, n.length, 0.5f, false);
  // The chord starts at 0.67 s, holds for 1 s and rings 0.6 s more, ending at 2.27 s, inside the
  // 2.35 s buffer. The drum and cymbal layer ends at the same point.
  const double chordAt = 0.67, hold = 1.0;
  for (double note : {72.0, 76.0, 79.0, 84.0})
    Brass(out, chordAt, note, hold, note == 84 ? 0.4f : 0.3f, true);
  // A timpani stroke and a cymbal under the chord.
  Osc drum(Osc::Shape::Sine);
  Noise noise(5);
  Svf hp(6000, 0.7, kRate);
  Envelope sweep = Fall(0.05), e1 = Perc(0.002, 0.35), e2 = Perc(0.002, 0.5);
  for (size_t i = 0; i < PcmBuffer::Frames(1.6); ++i) {
    float s = 0.6f * drum.Next(65 + 20 * sweep.Next(), kRate) * e1.Next();
    s += 0.12f * hp.Process(noise.Next()).high * e2.Next();
    out.Add(At(chordAt) + static_cast<long long>(i), s);
  }
  out.Finish(-1);
  return out;
}

PcmBuffer SoundClips::GameOver() {
  PcmBuffer out = Mono(2.55);
  struct Note {
    double at, note, length;
  };
  const Note phrase[] = {{0.0, 67, 0.28}, {0.32, 66, 0.28}, {0.64, 65, 0.28}, {0.96, 64, 0.95}};
  for (const Note& n : phrase) {
    // Compares addresses, so the loop must keep taking n by reference; with a copy this would
    // never be true. The index has to follow if notes are added.
    const bool last = &n == &phrase[3];
    Osc sq(Osc::Shape::Square), sub(Osc::Shape::Sine);
    Svf lp(400, 1.6, kRate);
    Envelope env = Adsr(0.02, 0.12, 0.8, 0.12, n.length);
    const size_t frames = PcmBuffer::Frames(n.length + 0.45);
    for (size_t i = 0; i < frames; ++i) {
      const double t = i / kRate;
      // Starts from the plain note on each sample, because the sag and the wobble below are
      // factors of that pitch and would pile up if hz were kept.
      double hz = Midi(n.note);
      if (last) {
        // The last note sags a semitone and wobbles more as it dies.
        hz *= std::pow(2.0, -std::clamp((t - 0.4) / 0.55, 0.0, 1.0) / 12);
        hz *= 1 + 0.012 * Osc::Sin(4.5 * t) * std::min(1.0, t / 0.5);
      }
      // A muted "wah": the filter opens and closes over each note.
      if (i % 16 == 0) {
        // Half a sine over the note plus 0.1 s: a 0.28 s note peaks at 0.19 s with the cutoff at
        // 4.7 times the pitch. The clamp then holds it at 1.2 times through the release.
        const double wah = std::sin(kPi * std::clamp(t / (n.length + 0.1), 0.0, 1.0));
        lp.Set(hz * (1.2 + 3.5 * wah), 1.6, kRate);
      }
      const float raw = 0.6f * sq.Next(hz, kRate) + 0.4f * sub.Next(hz * 0.5, kRate);
      out.Add(At(n.at) + static_cast<long long>(i), env.Next() * lp.Process(raw).low);
    }
  }
  out.Finish(-1);
  return out;
}

PcmBuffer SoundClips::Humer() {
  PcmBuffer out = Mono(0.45);
  Osc thump(Osc::Shape::Sine), knock(Osc::Shape::Sine);
  // Crackles and burst share this generator, and a crackle takes an extra draw, so changing the
  // crackle density also changes the burst's noise.
  Noise noise(19);
  Svf grit(1800, 1.5, kRate), burst(3500, 0.7, kRate);
  Envelope s1 = Fall(0.03), s2 = Fall(0.01), thin = Fall(0.06);
  Envelope e1 = Perc(0.001, 0.09), e2 = Perc(0.0005, 0.03), e3 = Perc(0.0005, 0.035);
  for (size_t i = 0; i < out.frames(); ++i) {
    float s = thump.Next(45 + 90 * s1.Next(), kRate) * e1.Next();
    s += 0.5f * knock.Next(160 + 60 * s2.Next(), kRate) * e2.Next();
    // Crunch: sparse crackles, thinning out, rung through a gritty band-pass.
    const float crackle = noise.Unit() < 0.08f * thin.Next() ? noise.Next() * 4.0f : 0.0f;
    // Fed on every sample, zeros included, because the ringing after a crackle comes from the
    // filter running on.
    s += 0.5f * grit.Process(crackle).band;
    s += 0.6f * burst.Process(noise.Next()).low * e3.Next();
    out.Add(static_cast<long long>(i), s);
  }
  out.Finish(-3);
  return out;
}

PcmBuffer SoundClips::Hint() {
  PcmBuffer out = Mono(1.05);
  const double notes[] = {84, 86, 88, 91, 93, 96, 98};
  // Each bell is higher, softer and longer than the one before: the last starts at 0.33 s with
  // amplitude 0.37 and decay 0.172 s.
  for (int k = 0; k < 7; ++k)
    Bell(out, k * 0.055, Midi(notes[k]), 0.55f - 0.03f * k, 0.1 + 0.012 * k);
  Noise noise(20);
  Svf hp(7000, 0.7, kRate);
  for (size_t i = 0; i < PcmBuffer::Frames(0.7); ++i) {
    const float swell = Osc::Sin(i / kRate / 1.4);  // half a sine over the 0.7 s
    out.Add(static_cast<long long>(i), 0.05f * hp.Process(noise.Next()).high * swell * swell);
  }
  out.Finish(-5);
  return out;
}

PcmBuffer SoundClips::NoMore() {
  PcmBuffer out = Mono(1.2);
  struct Note {
    double at, note, length;
  };
  const Note tones[] = {{0.0, 81, 0.16}, {0.21, 77, 0.16}, {0.5, 81, 0.16}, {0.71, 77, 0.3}};
  for (const Note& n : tones) {
    Osc sq(Osc::Shape::Square), sine(Osc::Shape::Sine);
    Svf lp(2500, 0.7, kRate);
    Envelope env = Adsr(0.005, 0.08, 0.6, 0.05, n.length);
    const double hz = Midi(n.note);
    for (size_t i = 0; i < PcmBuffer::Frames(n.length + 0.25); ++i) {
      // Both start at phase 0 on the same pitch and are positive over the first half turn, so the
      // sine strengthens the square's fundamental instead of cancelling it.
      const float raw = 0.35f * sq.Next(hz, kRate) + 0.65f * sine.Next(hz, kRate);
      out.Add(At(n.at) + static_cast<long long>(i), env.Next() * lp.Process(raw).low);
    }
  }
  out.Finish(-1.5);
  return out;
}

PcmBuffer SoundClips::Bomb() {
  PcmBuffer out = Mono(0.22);
  Osc pop(Osc::Shape::Sine), body(Osc::Shape::Sine);
  Noise noise(6);
  Svf bp(2000, 1.0, kRate);
  Envelope rise = Fall(0.012), e1 = Perc(0.001, 0.035), e2 = Perc(0.001, 0.03),
           e3 = Perc(0.0002, 0.004);
  for (size_t i = 0; i < out.frames(); ++i) {
    // One minus a fall climbs from 0 to 1, so the pitch rises from 350 towards 1250 Hz.
    float s = pop.Next(350 + 900 * (1 - rise.Next()), kRate) * e1.Next();
    s += 0.3f * body.Next(180, kRate) * e2.Next();
    s += 0.4f * bp.Process(noise.Next()).band * e3.Next();
    out.Add(static_cast<long long>(i), s);
  }
  out.Finish(-8);
  return out;
}

PcmBuffer SoundClips::Frush() {
  const double length = 0.65;
  PcmBuffer out = Mono(length);
  Noise noise(5);
  Svf sweep(400, 1.8, kRate), riffle(2000, 0.7, kRate);
  for (size_t i = 0; i < out.frames(); ++i) {
    const double t = i / kRate, u = t / length;
    // The cutoff goes from 350 Hz up to 3500 Hz at the middle and back. u stays below 1, which
    // keeps the sine from going negative; pow of a negative base to 0.8 would be NaN.
    if (i % 16 == 0) sweep.Set(350 * std::pow(10.0, std::pow(std::sin(kPi * u), 0.8)), 1.8, kRate);
    // A squared rise and an exponential fall that meet at 1 when u is 0.35, about 0.23 s in, so
    // there is no step between them.
    const double env = u < 0.35 ? (u / 0.35) * (u / 0.35) : std::exp(-(u - 0.35) / 0.2);
    const float n = noise.Next();
    float s = sweep.Process(n).band;
    // The riffle of cards: a fast flutter on bright noise.
    const float flutter = 0.5f + 0.5f * Osc::Sin(22 * t);
    // Squaring keeps the flutter within 0 to 1 but narrows its peaks, which come 22 times a
    // second.
    s += 0.35f * flutter * flutter * riffle.Process(n).high;
    out.Add(static_cast<long long>(i), static_cast<float>(env) * s);
  }
  out.Finish(-5);
  return out;
}

PcmBuffer SoundClips::Crush() {
  PcmBuffer out = Mono(0.7);
  Osc thud(Osc::Shape::Sine);
  Noise noise(22);
  Svf burst(5000, 0.7, kRate), rumble(400, 0.7, kRate);
  Envelope sweep = Fall(0.02), e1 = Perc(0.001, 0.1), e2 = Perc(0.0005, 0.05),
           e3 = Perc(0.005, 0.2);
  for (size_t i = 0; i < out.frames(); ++i) {
    float s = thud.Next(70 + 60 * sweep.Next(), kRate) * e1.Next();
    // One draw feeds both filters, so burst and rumble are two bands of the same noise.
    const float n = noise.Next();
    s += 0.7f * burst.Process(n).low * e2.Next();
    s += 0.3f * rumble.Process(n).low * e3.Next();
    out.Add(static_cast<long long>(i), s);
  }
  // Shards: short glassy rings, most of them early.
  Noise pick(2222);
  // Each shard takes five draws in a fixed order, so adding, removing or moving one changes the
  // shards after it.
  for (int k = 0; k < 26; ++k) {
    const double u = pick.Unit();
    // Squaring crowds the starts towards zero: a draw of 0.5 lands at 0.0625 s, and none reaches
    // 0.25 s.
    const double at = 0.25 * u * u;
    const double hz = 2000 + 5000 * pick.Unit();
    const double decay = 0.04 + 0.06 * pick.Unit();
    const float amp = 0.12f + 0.12f * pick.Unit();
    const double phase = pick.Unit();
    Envelope env = Perc(0.0003, decay);
    // A late shard with a long decay can run past 0.7 s; Add drops what does not fit.
    for (size_t i = 0; i < PcmBuffer::Frames(decay * 6); ++i)
      out.Add(At(at) + static_cast<long long>(i),
              amp * Osc::Sin(phase + hz * (i / kRate)) * env.Next());
  }
  out.Finish(-3);
  return out;
}

PcmBuffer SoundClips::Cancel() {
  const double length = 0.24;
  PcmBuffer out = Mono(length);
  Osc a(Osc::Shape::Square), b(Osc::Shape::Square, 0.25);
  Svf lp(1400, 0.9, kRate);
  // Let go at 0.16 s, which leaves 0.08 s of the buffer for the release.
  Envelope env = Adsr(0.006, 0.05, 0.7, 0.03, 0.16);
  for (size_t i = 0; i < out.frames(); ++i) {
    // Slides evenly from 155 to 125 Hz over the clip; the second square stays 3% sharp, so the two
    // beat roughly.
    const double hz = 155 - 30 * (i / kRate) / length;
    const float raw = 0.5f * (a.Next(hz, kRate) + b.Next(hz * 1.03, kRate));
    out.Add(static_cast<long long>(i), env.Next() * lp.Process(raw).low);
  }
  out.Finish(-2);
  return out;
}
