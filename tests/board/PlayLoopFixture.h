#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/HammerScript.h"
#include "board/Level.h"
#include "board/Tile.h"
#include "common/CleanState.h"
#include "common/LevelRows.h"
#include "content/art/ArtLibrary.h"
#include "content/audio/AudioContent.h"
#include "content/templates/GameScreenTemplates.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/BaseEase.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/store/PrefStore.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "windows/WindowsBase.h"

// The game screen from its template in a scene of exact 10 ms frames, with the sound player on
// stand-in clips so every sound number shows in the recorder. Boards are drawn as ten rows of
// eight cells: a letter is a picture type ('a' = 0), '.' an empty cell.
class PlayLoopFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.01;

  void SetUp() override {
    ResetAllState();
    GameData::InitAry();
    engine::Random::Seed(5);
    BaseEase::RegisterAll();
    std::vector<float> tone(400, 0.25f);
    for (const AudioContent::Effect& e : AudioContent::Effects())
      ASSERT_TRUE(engine::Audio::RegisterClip(e.id, engine::AudioWav::Encode(tone, 8000, 1)));
    scene.SetSortingLayers(
        {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop", "FlowAd"});
    engine::SceneObject* control = scene.Create("GameControl");
    AudioContent::SoundPlayer().Instantiate(control);
    engine::SceneObject* o = ScreenTemplate().Instantiate();
    page = o->GetComponent<MainPage>();
    ASSERT_NE(page, nullptr);
    runner.Frame();
    page->InitMainUI();
  }
  // The screen's template is drawn once per process: its artwork takes a while to make.
  static const engine::Template& ScreenTemplate() {
    static const engine::Template link = templates::MainPage_link(art::Art());
    return link;
  }

  // A level record of the board: full bar 150 units, starting at startTime, 0.5 per combo step.
  static std::shared_ptr<Level> LevelOf(const std::vector<std::string>& rows,
                                        float startTime = 100) {
    return LevelOfRows(1, rows, startTime);
  }
  // Lays the board and lets the level's tip close, so play starts. The countdown's own ticks
  // are stopped: time changes in these tests come only from the play loop.
  void Lay(const std::vector<std::string>& rows, float startTime = 100) {
    engine::Log::Take();
    engine::Audio::TakePlays();
    page->NextLevel(LevelOf(rows, startTime));
    runner.Frame();
    // Play starts as the level's tip closes; its 1.5 s on screen are not waited for.
    page->LevelTipCloseHandle();
    ASSERT_TRUE(page->play._isGame);
    page->gameTimer->UpdateTimer->ClearInterval();
  }

  // Tile cell (column, row) on the board, from 1; rows of the drawing start at row 1.
  Tile* TileAt(int i, int j) { return page->play.GetTile(page->play.FindName(i, j)); }
  engine::Vec2 CellPoint(int i, int j) {
    const engine::Vec3 p = page->play.CellWorld(i, j);
    return {p.x, p.y};
  }
  // A touch on the centre of a cell, pressed in the next frame and released in the one after.
  void Tap(int i, int j) { runner.Tap(CellPoint(i, j)); }
  // Runs frames until the engine clock reaches t.
  void RunUntil(double t) {
    while (engine::Clock::Now() + 1e-6 < t) runner.Frame();
  }
  void RunFor(double seconds) { RunUntil(engine::Clock::Now() + seconds); }
  // Taps a cell so that the press lands exactly at engine time t.
  void TapAt(double t, int i, int j) {
    RunUntil(t - kStep);
    Tap(i, j);
  }

  // Runs until a shuffle has started and every tile has landed; false when none came in time.
  bool ShuffleLands(double limit = 4) {
    const double end = engine::Clock::Now() + limit;
    while (page->play.hasTileMap && engine::Clock::Now() < end) runner.Frame();
    while (!(page->play.hasTileMap && page->play.sufferNum == page->play.endCount) &&
           engine::Clock::Now() < end)
      runner.Frame();
    return engine::Clock::Now() < end;
  }

  // Open windows; asking for the shop opens one (the shop, or a tip when no offer is on).
  static int Windows() { return WindowsBase::GetWinNum(); }

  float Time() const { return page->gameTimer->timer(); }
  // Plays of a sound number since the last take.
  int Plays(int number) const {
    int n = 0;
    for (const engine::AudioPlay& p : engine::Audio::PeekPlays()) n += p.number == number;
    return n;
  }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : engine::Log::Peek()) n += l == line;
    return n;
  }
  int LogStarting(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : engine::Log::Peek()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // Objects of that name under a parent (direct children).
  static std::vector<engine::SceneObject*> Children(engine::SceneObject* parent,
                                                    const std::string& name) {
    std::vector<engine::SceneObject*> out;
    if (!parent) return out;
    for (size_t k = 0; k < parent->childCount(); ++k)
      if (parent->child(k)->name() == name && !parent->child(k)->destroyPending())
        out.push_back(parent->child(k));
    return out;
  }

  engine::Scene scene;
  engine::HeadlessRunner runner{scene, kStep};
  MainPage* page = nullptr;
};
