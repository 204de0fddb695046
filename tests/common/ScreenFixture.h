#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelData.h"
#include "board/Tile.h"
#include "common/CleanState.h"
#include "common/LevelRows.h"
#include "content/audio/AudioContent.h"
#include "content/templates/GameScreenTemplates.h"
#include "content/templates/PageTemplates.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/publicMethods.h"
#include "display/GameButton.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/store/PrefStore.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "pages/GameControl.h"
#include "pages/MenuPage.h"
#include "windows/WindowsBase.h"

// The whole game scene as the program builds it (menu first, the real game screen behind
// Start), on a fixed local time, a memory preference store, a recording phone and short
// stand-in clips, in frames of 10 ms.
class ScreenScene : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.01;

  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(7);
    localTime = std::tm{};
    localTime.tm_mday = 12;
    localTime.tm_mon = 2;
    localTime.tm_hour = 10;
    publicMethods::LocalTime = [this] { return localTime; };
    phone = std::make_shared<engine::PhoneRecorder>();
    engine::PhoneActivity::SetCurrent(phone);
    std::vector<float> tone(400, 0.25f);
    for (const auto& e : AudioContent::Effects())
      engine::Audio::RegisterClip(e.id, engine::AudioWav::Encode(tone, 8000, 1));
    engine::Audio::RegisterClip(AudioContent::MusicId(), engine::AudioWav::Encode(tone, 8000, 1));
  }

  // Builds the scene and runs its first frames: start-up and the menu.
  void Start(int width = 480, int height = 800) {
    engine::Device::SetScreenSize(width, height);
    scene.camera().pixelWidth = width;
    scene.camera().pixelHeight = height;
    control = templates::BuildGameScene(scene, templates::MainPage_link());
    RunFor(1);
  }

  engine::SceneObject* page() const { return control->CurGameView.get(); }
  MainPage* game() const { return page() ? page()->GetComponent<MainPage>() : nullptr; }
  MenuPage* menu() const { return page() ? page()->GetComponent<MenuPage>() : nullptr; }

  // A finger on the centre of a button's touch area.
  void Tap(const engine::Ref<GameButton>& button) {
    ASSERT_TRUE(button) << "no such button";
    engine::SceneObject& o = button->gameObject();
    ASSERT_NE(o.collider(), nullptr);
    runner.Tap(o.TransformPoint(o.collider()->offset));
  }
  // Runs frames for that many seconds of engine time.
  void RunFor(double seconds) {
    const double end = engine::Clock::Now() + seconds - 1e-6;
    while (engine::Clock::Now() < end) runner.Frame();
  }
  // Runs frames until the condition holds, at most limit seconds; answers whether it held.
  template <class F>
  bool RunUntil(F done, double limit = 10) {
    const double end = engine::Clock::Now() + limit;
    while (!done()) {
      if (engine::Clock::Now() > end) return false;
      runner.Frame();
    }
    return true;
  }

  // From the menu: Start, the slide, and the game screen's first level laid with its tip up.
  void EnterGame() {
    ASSERT_NE(menu(), nullptr) << "not on the menu";
    Tap(menu()->PlayButton);
    ASSERT_TRUE(RunUntil([&] { return game() && game()->init; })) << "no game screen";
  }
  // Waits for the level tip to go: play runs.
  void WaitForPlay() {
    ASSERT_TRUE(RunUntil([&] { return game() && game()->play._isGame && game()->play.can_select; }))
        << "play did not start";
  }
  void EnterAndPlay() {
    EnterGame();
    WaitForPlay();
  }
  // Back on the menu once the slide has ended.
  bool BackOnMenu() {
    return RunUntil([&] {
      return menu() && menu()->init && GameControl::GAME_STATE == GameControl::MENU_INDEX;
    });
  }

  // A level of the given rows (a letter is a picture, '.' none), starting at startTime units.
  static std::shared_ptr<Level> LevelOf(int number, const std::vector<std::string>& rows,
                                        float startTime) {
    return LevelOfRows(number, rows, startTime);
  }
  // Replaces the level on the game screen by a drawn one and waits for its tip to go.
  void PlayBoard(int number, const std::vector<std::string>& rows, float startTime) {
    MainPage* p = game();
    ASSERT_NE(p, nullptr);
    p->NextLevel(LevelOf(number, rows, startTime));
    WaitForPlay();
  }
  // Stops the countdown's ticks: time changes only through play.
  void FreezeCountdown() { game()->gameTimer->UpdateTimer->ClearInterval(); }
  // A finger on the centre of a tile cell (column, row from 1).
  void TapCell(int i, int j) {
    const engine::Vec3 p = game()->play.CellWorld(i, j);
    runner.Tap({p.x, p.y});
  }

  // Class names of the open windows under the game screen.
  template <class W>
  W* OpenWindow() const {
    if (!page()) return nullptr;
    for (size_t k = 0; k < page()->childCount(); ++k)
      if (W* w = page()->child(k)->GetComponent<W>(); w && !page()->child(k)->destroyPending())
        return w;
    return nullptr;
  }
  int Requests(const std::string& name) const {
    int n = 0;
    for (const auto& r : phone->requests) n += r.name == name;
    return n;
  }
  float BoardAlpha() const {
    engine::SceneObject* m = game()->mapSprite.get();
    auto* s = m ? m->GetComponent<Sprite>() : nullptr;
    return s ? s->alpha() : -1;
  }

  std::tm localTime{};
  std::shared_ptr<engine::PhoneRecorder> phone;
  engine::Scene scene;
  engine::HeadlessRunner runner{scene, kStep};
  GameControl* control = nullptr;
};
