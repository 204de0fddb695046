#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>

#include "app/Bot.h"
#include "app/GameScene.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "engine/store/DataFolder.h"
#include "tests/common/CleanState.h"
#include "tests/common/TempFolder.h"

// The whole game headless as the program runs it: the bot plays five levels at pace 0 from the
// menu, in frames of 1/60 s. Start-up (artwork, sounds, saved data) is left out of the time; the
// counter sim_per_wall is simulated seconds per wall second, so real time is its reference 1.
namespace {

// CPU time of this thread: on a loaded machine the wall clock also counts time spent waiting.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr int kLevels = 5;
constexpr double kStep = 1.0 / 60.0;

void ResetProcess(const std::string& dataDir) {
  ResetAllState();
  engine::DataFolder::SetOverride(dataDir);
  engine::Random::Seed(7);
}

void PlayFiveLevels(benchmark::State& state, bool render) {
  double simulated = 0, wall = 0, cpu = 0;
  int cleared = 0;
  for (auto _ : state) {
    // A folder of its own (mkdtemp): two runs side by side never share one.
    TempFolder folder("pairlink_bench_game");
    const std::string& dir = folder.path();
    ResetProcess(dir);
    Options options;
    options.headless = true;
    options.dataDir = dir;
    double seconds = 0;
    {
      engine::Scene scene;
      engine::Camera& cam = scene.camera();
      cam.pixelWidth = options.screenW;
      cam.pixelHeight = options.screenH;
      cam.aspect = float(options.screenW) / float(options.screenH);
      engine::Device::SetScreenSize(options.screenW, options.screenH);
      std::unique_ptr<engine::Renderer> renderer;
      if (render) {
        renderer = std::make_unique<engine::Renderer>(options.screenW, options.screenH);
        scene.SetRenderHook([&](engine::Scene& s) { renderer->Draw(s); });
      }
      Startup::Services(scene, options);
      GameScene::Build(scene);
      engine::HeadlessRunner runner(scene, kStep);
      std::ostringstream lines;
      Bot bot(scene, kLevels, 0, kStep, lines);
      const double simStart = engine::Clock::Now();
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuSeconds();
      // A stuck bot must not hang the benchmark: an hour of game time is far beyond five levels.
      while (!bot.finished() && engine::Clock::Now() - simStart < 3600) {
        bot.Tick();
        runner.Frame();
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      cpu += ThreadCpuSeconds() - cpuStart;
      simulated += engine::Clock::Now() - simStart;
      for (const Bot::LevelResult& r : bot.results()) cleared += r.cleared;
      if (!bot.finished()) state.SkipWithError(("the bot is stuck: " + bot.Status()).c_str());
      scene.ApplicationQuit();
    }
    wall += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["sim_per_wall"] = simulated / wall;
  state.counters["sim_per_cpu"] = simulated / cpu;
  state.counters["cleared"] = benchmark::Counter(cleared, benchmark::Counter::kAvgIterations);
}

void BM_BotFiveLevels(benchmark::State& state) { PlayFiveLevels(state, false); }
void BM_BotFiveLevelsRendered(benchmark::State& state) { PlayFiveLevels(state, true); }

}  // namespace

// Shared machines are noisy: the median of several runs is the figure to read.
BENCHMARK(BM_BotFiveLevels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BotFiveLevelsRendered)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
