#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "app/Bot.h"
#include "app/GameScene.h"
#include "app/Options.h"
#include "app/Startup.h"
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/Device.h"
#include "engine/store/DataFolder.h"
#include "game_screen/MainPage.h"
#include "tests/common/CleanState.h"
#include "tests/common/TempFolder.h"

// How many engine objects (scene objects and components) the game makes and destroys: per level
// of the bot's play, and per short-lived effect once the game is in play. Objects are counted
// through the engine's handle generations, so the figures need nothing of the code they measure.
namespace {

constexpr double kStep = 1.0 / 60.0;

// Objects made since the program started: every object takes the next generation.
double Made() {
  const engine::Object probe;
  return static_cast<double>(probe.generation() - 1);
}

// Objects made and destroyed while fn runs (the probes left out).
struct Churn {
  double made = 0, destroyed = 0;
};
Churn Measure(const std::function<void()>& fn) {
  const double made0 = Made(), live0 = engine::Object::LiveCount();
  fn();
  const double made = Made() - made0 - 1;
  const double live = engine::Object::LiveCount() - live0;
  return {made, made - live};
}

// The game as the program runs it headless, with the bot on the menu of a fresh data folder.
class Game {
 public:
  // The data folder is one of its own (mkdtemp): two runs side by side never share one.
  Game(int levels, double pace) : folder_("pairlink_bench_effects"), dir_(folder_.path()) {
    ResetAllState();
    engine::DataFolder::SetOverride(dir_);
    engine::Random::Seed(7);
    Options options;
    options.headless = true;
    options.dataDir = dir_;
    engine::Camera& cam = scene_.camera();
    cam.pixelWidth = options.screenW;
    cam.pixelHeight = options.screenH;
    cam.aspect = float(options.screenW) / float(options.screenH);
    engine::Device::SetScreenSize(options.screenW, options.screenH);
    Startup::Services(scene_, options);
    GameScene::Build(scene_);
    runner_ = std::make_unique<engine::HeadlessRunner>(scene_, kStep);
    bot_ = std::make_unique<Bot>(scene_, levels, pace, kStep, lines_);
  }
  ~Game() {
    scene_.ApplicationQuit();
    bot_.reset();
    runner_.reset();
    scene_.Clear();
  }

  // Plays until the bot is done (at most an hour of game time).
  bool PlayOut() {
    const double start = engine::Clock::Now();
    while (!bot_->finished() && engine::Clock::Now() - start < 3600) {
      bot_->Tick();
      runner_->Frame();
    }
    return bot_->finished();
  }
  // Plays until a board is in play (at most a minute of game time); the page, or nullptr.
  MainPage* PlayUntilBoard() {
    const double start = engine::Clock::Now();
    while (engine::Clock::Now() - start < 60) {
      bot_->Tick();
      runner_->Frame();
      MainPage* page = Page();
      if (page && page->play.isPlay()) return page;
    }
    return nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runner_->Frame();
  }
  const Bot& bot() const { return *bot_; }

 private:
  MainPage* Page() const {
    for (size_t i = 0; i < scene_.rootCount(); ++i)
      if (MainPage* p = scene_.root(i)->GetComponentInChildren<MainPage>()) return p;
    return nullptr;
  }

  TempFolder folder_;
  std::string dir_;
  engine::Scene scene_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
  std::ostringstream lines_;
  std::unique_ptr<Bot> bot_;
};

// Two levels of the bot at its usual pace: objects made and destroyed per level and per link.
void BM_ObjectsPerLevel(benchmark::State& state) {
  constexpr int kLevels = 2;
  Churn churn;
  int links = 0, combos = 0;
  for (auto _ : state) {
    Game game(kLevels, 0.4);
    churn = Measure([&] {
      if (!game.PlayOut()) state.SkipWithError("the bot is stuck");
    });
    for (const Bot::LevelResult& r : game.bot().results()) links += r.links, combos += r.combos;
  }
  state.counters["made_per_level"] = churn.made / kLevels;
  state.counters["destroyed_per_level"] = churn.destroyed / kLevels;
  state.counters["made_per_link"] = links ? churn.made / links : 0;
  state.counters["links"] = links;
  state.counters["combos"] = combos;
}

// One effect launched again and again in play, each left 3 s to end: objects made and destroyed
// per launch after the first.
void PerEffect(benchmark::State& state, const std::function<void(MainPage&)>& launch) {
  constexpr int kLaunches = 20;
  Churn churn;
  for (auto _ : state) {
    Game game(1, 0.4);
    MainPage* page = game.PlayUntilBoard();
    if (!page) {
      state.SkipWithError("no board in play");
      return;
    }
    launch(*page);
    game.Frames(180);
    churn = Measure([&] {
      for (int i = 0; i < kLaunches; ++i) {
        launch(*page);
        game.Frames(180);
      }
    });
  }
  state.counters["made"] = churn.made / kLaunches;
  state.counters["destroyed"] = churn.destroyed / kLaunches;
}

void BM_ObjectsPerComboTip(benchmark::State& state) {
  PerEffect(state, [](MainPage& page) { page.ShowComboTip(0, 0, 2); });
}
void BM_ObjectsPerRemovalBurst(benchmark::State& state) {
  PerEffect(state, [](MainPage& page) { page.showExpAtPos(0, 0, 1); });
}
void BM_ObjectsPerHintStar(benchmark::State& state) {
  PerEffect(state, [](MainPage& page) { page.ShowHintStar({0, 0, 0}); });
}
void BM_ObjectsPerFlyingScore(benchmark::State& state) {
  PerEffect(state, [](MainPage& page) { page.ShowFlyScore(20, 0, 0); });
}

}  // namespace

BENCHMARK(BM_ObjectsPerLevel)->Iterations(1);
BENCHMARK(BM_ObjectsPerComboTip)->Iterations(1);
BENCHMARK(BM_ObjectsPerRemovalBurst)->Iterations(1);
BENCHMARK(BM_ObjectsPerHintStar)->Iterations(1);
BENCHMARK(BM_ObjectsPerFlyingScore)->Iterations(1);

BENCHMARK_MAIN();
