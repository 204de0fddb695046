/*
 * Generates oscillator samples from a phase counted in turns, and builds the sine table that
 * Osc::Sin interpolates.
 */
#include "content/audio/Osc.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kTwoPi = 6.283185307179586;

const float* MakeTable(int size) {
  // One extra entry, since Sin reads table_[i + 1] even when i is size - 1.
  static std::vector<float> t(size + 1);
  for (int i = 0; i <= size; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / size));
  return t.data();
}

// The correction that removes the step of a naive saw around a wrap at phase 0.
double Blep(double t, double dt) {
  // Gives -1 at t = 0 and nears +1 just before the wrap, so both sides of the saw meet at 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
}  // namespace

const float* const Osc::table_ = MakeTable(Osc::kTableSize);

float Osc::Next(double hz, double rate) {
  const double dt = hz / rate;
  const double t = phase_;
  double out = 0;
  switch (shape_) {
    case Shape::Sine:
      out = Sin(t);
      break;
    case Shape::Triangle:
      out = 1 - 4 * std::fabs(t - 0.5);
      break;
    case Shape::Saw:
      out = 2 * t - 1 - Blep(t, dt);
      break;
    case Shape::Square: {
      // Puts the falling edge, at t = 0.5, on a wrap.
      double half = t + 0.5;
      if (half >= 1) half -= 1;
      out = (t < 0.5 ? 1 : -1) + Blep(t, dt) - Blep(half, dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1) phase_ -= std::floor(phase_);
  return static_cast<float>(out);
}
