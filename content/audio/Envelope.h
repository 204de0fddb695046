#pragma once

// An amplitude shape stepped one sample at a time: a linear rise, an exponential fall towards a
// sustain level, held until the note is let go, then an exponential release. Stepping multiplies
// instead of calling exp, which keeps start-up rendering fast.
class Envelope {
 public:
  // A rise over attack seconds, then a fall with time constant decay, never held.
  static Envelope Perc(double attack, double decay, double rate);
  // Starts at 1 and falls with time constant decay (pitch sweeps).
  static Envelope Fall(double decay, double rate);
  // A rise, a fall with time constant decay towards sustain, let go at off seconds, then a release
  // with time constant release.
  static Envelope Adsr(double attack, double decay, double sustain, double release, double off,
                       double rate);
  // The level for the current sample, then steps to the next one.
  float Next();

 private:
  double level_ = 0;
  double rise_ = 1;  // added per sample during the attack
  double fall_ = 0;  // per-sample factor towards sustain_
  double sustain_ = 0;
  double releaseFactor_ = 0;
  long long attackLeft_ = 0;  // samples still rising
  long long offAt_ = -1;      // sample at which the release begins; -1: never
  long long n_ = 0;
};
