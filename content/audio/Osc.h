#pragma once

// An oscillator that keeps its phase from sample to sample, so its frequency may glide. Saw and
// square are band-limited (polyBLEP) so high notes do not alias into harsh tones.
class Osc {
 public:
  enum class Shape { Sine, Triangle, Saw, Square };
  explicit Osc(Shape shape, double phase = 0) : shape_(shape), phase_(phase) {}
  // The next sample, in [-1, 1], at hz for a sample rate of rate.
  float Next(double hz, double rate);
  // sin(2 pi phase) from a table, for the many sine partials of the bells and the music.
  static float Sin(double phase) {
    double p = (phase - static_cast<double>(static_cast<long long>(phase))) * kTableSize;
    if (p < 0) p += kTableSize;
    int i = static_cast<int>(p);
    if (i >= kTableSize) i = 0, p = 0;  // a hair below a whole turn rounds up to it
    const float f = static_cast<float>(p - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr int kTableSize = 4096;
  // With linear interpolation over 4096 points the error stays below 1e-6 of full scale.
  static const float* const table_;

  Shape shape_;
  double phase_;  // 0 .. 1
};
