#pragma once
#include <cstdint>

namespace engine {

// The one uniform random source of the program; seeded so a headless run can be repeated.
class Random {
 public:
  static void Seed(uint64_t seed);
  // 64 bits from the operating system's entropy: a seed no other run is likely to share.
  static uint64_t FreshSeed();
  // An int in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [min, max], both ends included.
  static float Range(float min, float max);
  // A float in [0, 1].
  static float Value();
};

}  // namespace engine
