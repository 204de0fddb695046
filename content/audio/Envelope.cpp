/*
 * Produces a volume curve one sample at a time: a straight rise, then an exponential approach to
 * the sustain level, and a release if an off time is set. Perc and Fall are Adsr with a sustain of
 * 0 and no release.
 */
#include "content/audio/Envelope.h"

#include <algorithm>
#include <cmath>

Envelope Envelope::Perc(double attack, double decay, double rate) {
  return Adsr(attack, decay, 0, decay, -1, rate);
}

Envelope Envelope::Fall(double decay, double rate) {
  Envelope e = Adsr(0, decay, 0, decay, -1, rate);
  e.attackLeft_ = 0;
  e.level_ = 1;
  return e;
}

Envelope Envelope::Adsr(double attack, double decay, double sustain, double release, double off,
                        double rate) {
  Envelope e;
  // At least one sample, so the division below is valid; 0.01 s at 44100 gives 441 steps.
  e.attackLeft_ = std::max<long long>(1, std::llround(attack * rate));
  e.rise_ = 1.0 / e.attackLeft_;
  e.fall_ = std::exp(-1.0 / (decay * rate));
  e.sustain_ = sustain;
  e.releaseFactor_ = std::exp(-1.0 / (release * rate));
  e.offAt_ = off < 0 ? -1 : std::llround(off * rate);
  return e;
}

float Envelope::Next() {
  const float out = static_cast<float>(level_);
  ++n_;
  // Release wins over an unfinished attack and fades from the level reached.
  if (offAt_ >= 0 && n_ > offAt_) {
    level_ *= releaseFactor_;
  } else if (attackLeft_ > 0) {
    level_ = std::min(1.0, level_ + rise_);
    --attackLeft_;
  } else {
    level_ = sustain_ + (level_ - sustain_) * fall_;
  }
  return out;
}
