#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/audio/AudioContent.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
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

// n one-shots on one source while all of them keep sounding (as the silent recorder keeps them
// headless): before each, the source drops its voices that ended, asking after each. The
// complexity fit says how the whole grows with n: n^2 log n now, where asking after one voice
// swept all of them and it was n^3.
void BM_OneShotsOverPlayingVoices(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::ResetAllState();
  engine::Scene scene;
  std::vector<float> tone(44100, 0.1f);
  engine::Audio::RegisterClip("long", engine::AudioWav::Encode(tone, 44100, 1));
  engine::AudioSource* source = scene.Create("source")->AddComponent<engine::AudioSource>();
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) source->PlayOneShot("long", 1);
    source->Stop();
  }
  state.SetComplexityN(n);
  engine::Log::Take();
}
BENCHMARK(BM_OneShotsOverPlayingVoices)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

}  // namespace

BENCHMARK_MAIN();
