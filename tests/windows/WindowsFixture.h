#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CleanState.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/BaseEase.h"
#include "display/CoordinateSystem.h"
#include "display/ScreenAdaptation.h"
#include "display/Sprite.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/tween/Easing.h"
#include "events/IntervalTimer.h"
#include "windows/WindowHost.h"
#include "windows/WindowResult.h"
#include "windows/WindowsBase.h"

// A page stand-in that writes down every call a window makes on it, and every result it hears
// through the handlers below, with the engine time.
class FakeHost : public Sprite, public WindowHost {
 public:
  struct Call {
    std::string what;
    double at;
  };
  std::vector<Call> calls;
  bool gameScreen = true;

  void PlayButtonSound() override { Note("sound"); }
  bool IsGameScreen() const override { return gameScreen; }
  // The game screen's and the pages' result handlers, under their names.
  void PauseWinCloseHandle(WindowResult Type) {
    Note(std::string("PauseWinCloseHandle:") + NameOf(Type));
  }
  void CloseShopWin(WindowResult Type) { Note(std::string("CloseShopWin:") + NameOf(Type)); }
  void LevelComplete_Out() { Note("LevelComplete_Out"); }
  void GameOverWin_out() { Note("GameOverWin_out"); }
  void CloseNoMore() { Note("CloseNoMore"); }
  void ContinueClosed(WindowResult answer) {
    Note(std::string("ContinueClosed:") + NameOf(answer));
  }
  void PopUpCloseHandle(WindowResult ButtonName) {
    Note(std::string("PopUpCloseHandle:") + NameOf(ButtonName));
  }
  void MusicSelectHandle() override { Note("MusicSelectHandle"); }
  void SoundSelectHandle() override { Note("SoundSelectHandle"); }
  void FeedBackHandle() override { Note("FeedBackHandle"); }
  void showTuijianApp(bool Show) override { Note("showTuijianApp"); }
  void ShowPopUpRate(bool Show) override { Note("ShowPopUpRate"); }
  void ShowFlowAds(float x, float y) override { Note("ShowFlowAds"); }
  void HideFlowAds() override { Note("HideFlowAds"); }

  // The calls other than the button sound, in order.
  std::vector<std::string> Results() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.what != "sound") out.push_back(c.what);
    return out;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& c : calls) n += c.what == what;
    return n;
  }

 private:
  void Note(const std::string& what) { calls.push_back({what, engine::Clock::Now()}); }
};

// A scene in exact 10 ms frames with the window registry, easing curves and screen fitting reset,
// and a fake page at the origin.
class WindowsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(11);
    BaseEase::RegisterAll();
    page = scene.Create("MainPage");
    host = page->AddComponent<FakeHost>();
  }

  // Runs frames until the engine clock reaches t (within a microsecond).
  void RunUntil(double t) {
    while (engine::Clock::Now() + 1e-6 < t) runner.Frame();
  }
  // Frames until pred holds (at most the given seconds); the engine time then, or -1.
  template <class Pred>
  double TimeWhen(Pred pred, double limit = 5) {
    const double end = engine::Clock::Now() + limit;
    while (engine::Clock::Now() < end) {
      runner.Frame();
      if (pred()) return engine::Clock::Now();
    }
    return -1;
  }

  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
  engine::SceneObject* page = nullptr;
  FakeHost* host = nullptr;
};
