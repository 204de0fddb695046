/*
 * Splits a signal into low, band and high parts, one sample at a time; Set changes only the
 * coefficients, so the two integrator states run on through a sweep.
 */
#include "content/audio/Svf.h"

#include <algorithm>
#include <cmath>

void Svf::Set(double cutoffHz, double q, double rate) {
  // The tangent below grows without bound as the cutoff nears half the rate.
  const double fc = std::clamp(cutoffHz, 10.0, rate * 0.45);
  const double g = std::tan(3.141592653589793 * fc / rate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::Process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}
