#include "engine/core/Random.h"

#include <random>

#include "engine/core/Services.h"

namespace engine {
namespace {
struct Source {
  std::mt19937_64 gen{0x9a17c0de};
};
const Service<Source> g_source;
std::mt19937_64& Engine() { return g_source.get().gen; }
// Own mappings instead of std::uniform_*_distribution: those differ between standard libraries,
// and seeded runs must give the same numbers everywhere.
uint64_t Below(uint64_t n) {
  uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t v;
  do v = Engine()();
  while (v >= limit);
  return v % n;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

uint64_t Random::FreshSeed() {
  std::random_device entropy;
  return uint64_t(entropy()) << 32 ^ uint64_t(entropy());
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return min + static_cast<int>(Below(static_cast<uint64_t>(int64_t(maxExclusive) - min)));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
  return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
