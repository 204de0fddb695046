#pragma once
#include <cstdint>

// White noise from its own seeded generator, so every clip renders the same each start and the
// game's random source is left alone.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // A sample in [-1, 1).
  float Next() { return static_cast<float>(static_cast<int32_t>(Bits())) / 2147483648.0f; }
  // A value in [0, 1).
  float Unit() { return static_cast<float>(Bits() >> 8) / 16777216.0f; }
  uint32_t Bits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  uint32_t state_;
};
