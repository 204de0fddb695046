#pragma once

// A state-variable filter (trapezoidal form): low-, band- and high-pass from one state, stable
// while its cutoff moves, which the sweeps of the whoosh and the brass need.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Svf(double cutoffHz, double q, double rate) { Set(cutoffHz, q, rate); }
  // Moves the cutoff (clamped below half the rate) and resonance.
  void Set(double cutoffHz, double q, double rate);
  Out Process(float x);

 private:
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
};
