#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/audio/AudioContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/StateRegistry.h"

// Start-up sound rendering against a plain reference of the same size: one std::sin per output
// sample into a vector, then the same 16-bit WAV encoding. The ratio says how many plain sine
// samples one of our samples costs.
namespace {

size_t TotalSamples() {
  static const size_t total = [] {
    size_t n = 0;
    for (const auto& e : AudioContent::Effects()) n += e.render().samples().size();
    return n + AudioContent::RenderMusic().samples().size();
  }();
  return total;
}

void BM_PlainSineReference(benchmark::State& state) {
  const size_t n = TotalSamples();
  for (auto _ : state) {
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = 0.5f * static_cast<float>(std::sin(i * 0.0627));
    benchmark::DoNotOptimize(engine::AudioWav::Encode(out, 44100, 1));
  }
  state.counters["samples"] = static_cast<double>(n);
}
BENCHMARK(BM_PlainSineReference)->Unit(benchmark::kMillisecond);

void BM_RegisterAllSounds(benchmark::State& state) {
  for (auto _ : state) {
    engine::ResetAllState();
    benchmark::DoNotOptimize(AudioContent::RegisterAll());
  }
  engine::ResetAllState();
}
BENCHMARK(BM_RegisterAllSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderEffects(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& e : AudioContent::Effects()) benchmark::DoNotOptimize(e.render().ToWav());
}
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);

void BM_RenderMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AudioContent::RenderMusic().ToWav());
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
