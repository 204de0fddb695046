#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/BestRecording.h"
#include "app/Options.h"
#include "app/Recorder.h"
#include "engine/core/Scene.h"
#include "engine/core/StateRegistry.h"
#include "engine/driver/FrameLoop.h"

// What recording every session costs. A frame: an empty scene's frame with and without the
// recorder listening (and with it looking at the local clock, as a window's does), on uneven steps
// like a window's (parts of 1/240 s), so that the recorder notes a step change most frames. An
// upload: the whole recording of a session of the given minutes (a touch every half second) written
// out and deflated, as an upload of a best made in it does; its size is counted too.
namespace {

// A frame's step: 3, 4 or 5 parts at random in the shares a window's frames under SDL's dummy
// display had (35, 45 and 20 in a hundred), drawn afresh each frame, which deflates worse than the
// window's own runs did.
double Step(int64_t frame) {
  uint64_t z = uint64_t(frame) * 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z ^= z >> 31;
  const int share = int(z % 100);
  const int parts = share < 35 ? 3 : share < 80 ? 4 : 5;
  return double(parts) / engine::FrameLoop::kWallStepsPerSecond;
}

void Frame(benchmark::State& state) {
  engine::ResetAllState();
  engine::Scene scene;
  Options options;
  std::unique_ptr<Recorder> recorder;
  if (state.range(0)) {
    Recorder::PinClock(Recorder::LocalNow());
    recorder = std::make_unique<Recorder>(scene, options, Recorder::LocalNow());
  }
  // As a window's: the local clock is looked at before every frame.
  if (state.range(0) == 2) recorder->FollowLocalClock();
  int64_t n = 0;
  for (auto _ : state) scene.Frame(Step(n++));
  state.SetLabel(state.range(0) == 0   ? "not recorded (reference)"
                 : state.range(0) == 1 ? "recorded"
                                       : "recorded, following the local clock");
}
BENCHMARK(Frame)->Arg(0)->Arg(1)->Arg(2);

// A session of the given minutes played into recorder.
void Play(engine::Scene& scene, int64_t minutes) {
  const int64_t frames = minutes * 60 * 60;
  for (int64_t n = 0; n < frames; ++n) {
    if (n % 30 == 0)
      scene.QueueTouch(n % 60 ? engine::TouchPhase::Up : engine::TouchPhase::Down,
                       {float(n % 7) * 0.3f, float(n % 11) * 0.2f});
    scene.Frame(Step(n));
  }
}

// The text alone, without deflating it.
void Text(benchmark::State& state) {
  engine::ResetAllState();
  engine::Scene scene;
  Options options;
  Recorder recorder(scene, options, 0);
  Play(scene, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(recorder.Text().data());
}
BENCHMARK(Text)->Arg(60)->Unit(benchmark::kMillisecond);

void Upload(benchmark::State& state) {
  engine::ResetAllState();
  engine::Scene scene;
  Options options;
  Recorder recorder(scene, options, 0);
  Play(scene, state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string encoded = BestRecording::Encode(recorder.Text());
    bytes = encoded.size() * 3 / 4;
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["deflated_kib"] = double(bytes) / 1024;
  state.counters["kib_per_minute"] = double(bytes) / 1024 / double(state.range(0));
}
BENCHMARK(Upload)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
