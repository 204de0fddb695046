#pragma once
#include <cstdint>

namespace engine {

// Engine time in seconds. Counted in whole microseconds so long runs do not drift; stands still
// while the application is paused.
class Clock {
 public:
  // Seconds of engine time since the start.
  static double Now();
  // Seconds the last frame advanced the clock (0 while paused).
  static double Delta();
  // Frames run since the start.
  static int64_t Frame();
  // Seconds the frames since the start were given, paused or not: the frames of each run of one
  // step times that step, so frames of one step s come to exactly Frame() * s.
  static double Elapsed();
  static bool Paused();
  static void SetPaused(bool paused);
  // Advances one frame by the given seconds (nothing is added while paused).
  static void Advance(double seconds);
  static void Reset();
};

// Slack for comparing engine times: frame sums like 0.21 - 0.01 land a hair below 0.2 in binary.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
