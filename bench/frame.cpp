#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "board/LevelData.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/AudioContent.h"
#include "content/templates/GameScreenTemplates.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/BaseEase.h"
#include "display/ScreenAdaptation.h"
#include "effects/Effect_StarRadius.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StateRegistry.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"

// One frame of the game screen in play: a full board of 80 tiles with a link line drawn, the
// pair's two scores flying, a combo tip and the hint's star rings. Frames are measured one by one
// from the moment the effects are made until just before the line goes (0.2 s); the board is then
// brought back to the same state outside the measurement. The reference is a 60 Hz frame.
namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr double kBudgetUs = 1e6 / 60.0;
// Frames of one measured stretch: the link line shows for 0.2 s, 12 frames at 60 Hz.
constexpr int kFramesPerLink = 10;

class PlayScene {
 public:
  // A screen of w x h pixels, fitted as the program fits it.
  PlayScene(int w, int h) {
    engine::ResetAllState();
    engine::Random::Seed(21);
    GameData::InitAry();
    LevelData::init();
    BaseEase::RegisterAll();
    scene_.SetSortingLayers(
        {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop", "FlowAd"});
    engine::Camera& cam = scene_.camera();
    cam.pixelWidth = w;
    cam.pixelHeight = h;
    cam.aspect = float(w) / float(h);
    engine::Device::SetScreenSize(w, h);
    ScreenAdaptation::Reset();
    engine::SceneObject* camera = scene_.Create("Main Camera");
    camera->SetPosition({0, 0, -10});
    camera->AddComponent<ScreenAdaptation>()->Adaptation();
    AudioContent::SoundPlayer().Instantiate(scene_.Create("GameControl"));
    page_ = templates::MainPage_link(art::Art()).Instantiate()->GetComponent<MainPage>();
    scene_.Frame(kStep);
    page_->InitMainUI();
    page_->NextLevel();
    for (int k = 0; k < 600 && !page_->play._isGame; ++k) scene_.Frame(kStep);
    Settle();
  }

  MainPage& page() { return *page_; }
  engine::Scene& scene() { return scene_; }

  // Draws a link line round the top of the board, sends a pair's scores flying, shows a combo
  // tip and lights the hint with its star rings, as a quick link does.
  void Spawn() {
    LinkPath path;
    path.push_back({1, 1});
    for (int i = 1; i <= 8; ++i) path.push_back({i, 0});
    path.push_back({8, 1});
    page_->play.drawLink(nullptr, nullptr, path);
    const engine::Vec3 a = page_->play.CellWorld(1, 1), b = page_->play.CellWorld(8, 1);
    page_->play.flyScore(20, a.x, a.y, false);
    page_->play.flyScore(20, b.x, b.y, false);
    page_->ShowComboTip(0, 0, 2);
    page_->play._isHint = true;
    page_->play.CreateHint();
  }

  // Lets every effect finish in a few long frames and puts the play state back.
  void Settle() {
    for (int k = 0; k < 4; ++k) scene_.Frame(1.0);
    page_->play.clearHint();
    page_->gameTimer->_timer = 150;
    page_->play.can_select = true;
    engine::Log::Take();
    engine::Audio::TakePlays();
  }

 private:
  engine::Scene scene_;
  MainPage* page_ = nullptr;
};

// Kept out of line so a profiler can count the instructions of the frame alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(engine::Scene& scene, engine::Renderer* renderer) {
  scene.Frame(kStep);
  if (renderer) renderer->Draw(scene);
}

void Report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty()) return;
  std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
  const double median = us[us.size() / 2];
  state.counters["median_us"] = median;
  state.counters["budget_pct"] = 100 * median / kBudgetUs;
}

void FrameInPlay(benchmark::State& state, bool render) {
  const int w = state.range(0), h = state.range(1);
  PlayScene play(w, h);
  std::unique_ptr<engine::Renderer> renderer;
  if (render) {
    renderer = std::make_unique<engine::Renderer>(w, h);
    if (!renderer->ok()) {
      state.SkipWithError("no software renderer");
      return;
    }
    renderer->Draw(play.scene());
  }
  std::vector<double> us;
  int inLink = kFramesPerLink;
  for (auto _ : state) {
    if (inLink == kFramesPerLink) {
      play.Settle();
      play.Spawn();
      inLink = 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    MeasuredFrame(play.scene(), renderer.get());
    const auto t1 = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
    state.SetIterationTime(d / 1e6);
    us.push_back(d);
    ++inLink;
  }
  if (play.page().play.endCount != 80) state.SkipWithError("the board lost tiles");
  Report(state, us);
  if (renderer) {
    // The share of the screen the last measured frame redrew.
    state.counters["redrawn_pct"] = 100 * renderer->redrawnShare();
  }
}

void BM_FrameLogic(benchmark::State& state) { FrameInPlay(state, false); }
void BM_FrameLogicAndSoftwareRender(benchmark::State& state) { FrameInPlay(state, true); }

// A frame of a scene with nothing in it: the engine's fixed cost.
void BM_EmptySceneFrame(benchmark::State& state) {
  engine::ResetAllState();
  engine::Scene scene;
  std::vector<double> us;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    MeasuredFrame(scene, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    const double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
    state.SetIterationTime(d / 1e6);
    us.push_back(d);
  }
  Report(state, us);
}

}  // namespace

BENCHMARK(BM_EmptySceneFrame)->UseManualTime();
// Screens of 480 x 800 (the design size) and 1080 x 2340 (a tall phone at 2.25 times it).
BENCHMARK(BM_FrameLogic)->UseManualTime()->Args({480, 800});
BENCHMARK(BM_FrameLogicAndSoftwareRender)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Args({480, 800})
    ->Args({1080, 2340});
// A fixed number of frames, for instruction counts under callgrind.
BENCHMARK(BM_FrameLogic)
    ->Name("BM_FrameLogic_Fixed")
    ->UseManualTime()
    ->Iterations(600)
    ->Args({480, 800});
BENCHMARK(BM_FrameLogicAndSoftwareRender)
    ->Name("BM_FrameLogicAndSoftwareRender_Fixed")
    ->UseManualTime()
    ->Iterations(120)
    ->Args({480, 800});

BENCHMARK_MAIN();
