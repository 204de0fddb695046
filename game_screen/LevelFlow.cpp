/*
 * Carries a level from its opening tip to the handover to the next one. The tip's close event, or
 * a zero-delay routine when no tip opens, reaches LevelTipCloseHandle, which starts the countdown
 * and unlocks play. SaveLevel turns the time left into score and opens the completion window,
 * which ends in LevelComplete_Out; in InfiniteMode that moves LevelData::startLevel on and calls
 * NextLevel.
 */
#include <string>

#include "board/LevelData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SavedPlay.h"
#include "engine/core/Log.h"
#include "events/EventHandlerFunction.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/LevelTipScript.h"
#include "windows/OpenWindow.h"

void MainPage::showLevelTip() {
  if (LevelTipObj) return;
  // Added before the window is opened, so the fallback below ends in the same handler as a real
  // close.
  addEventListener("LevelTip_Close",
                   EventHandlerFunction::Of(this, &MainPage::LevelTipCloseHandle));
  LevelTipScript* tip = OpenWindow<LevelTipScript>(*this, &LevelTipObj);
  if (!tip) {
    // Without its tip the level still starts, as after a tip shown for no time.
    engine::Log::Write("=====error====LevelTip_link=======");
    StartRoutine("LevelTip", 0, [this] { dispatchEvent("LevelTip_Close"); });
    return;
  }
  tip->init(play.curLevel ? play.curLevel->levelNum : _level);
}

void MainPage::LevelTipCloseHandle() {
  removeEventListener("LevelTip_Close",
                      EventHandlerFunction::Of(this, &MainPage::LevelTipCloseHandle));
  CloseWindow(LevelTipObj);
  showGamePlay();
  // The middle argument falls as Tmp_level rises: 1 gives 27500 / 15, about 1833, and 10 gives
  // 5000 / 15, about 333. A Tmp_level of 12 would make it zero, which the cap in reset() prevents.
  if (GameTimer* t = gameTimer.get(); t && play.curLevel)
    t->start(play.curLevel->startTime, (30000.0f - 2500.0f * Tmp_level) / 15.0f,
             play.curLevel->allTime);
  play.can_select = true;
  play._isGame = true;
  play.isPause = false;
  play.setHitTile(0);
  Show_ad = false;
  GameData::HideAd();
}

void MainPage::SaveLevel() {
  PlaySound(GameConfig::levelClearClip, 0.5f);
  GameTimer* t = gameTimer.get();
  if (t) t->pause();
  // Time is cut to whole units before multiplying: 12.9 left pays 12 times baseAddScore, and a
  // missing timer pays nothing.
  const int bonus = GameConfig::baseAddScore * (t ? static_cast<int>(t->timer()) : 0);
  score(score() + bonus);
  tmpScore += bonus;
  if (GameConfig::GameMode == GameConfig::InfiniteMode &&
      GameData::getHighScore(GameData::scoreMode_Index) < tmpScore)
    GameData::saveHighSore(GameData::scoreMode_Index, tmpScore, true);
  GameData::ShowAd();
  // The cleared board is nothing to go on with; the next level is saved when it starts.
  if (SavedPlay::Enabled()) SavedPlay::Clear();
  const int level = play.curLevel ? play.curLevel->levelNum : _level;
  const int high = GameData::getHighScore(GameData::scoreMode_Index);
  engine::Log::Write("ShowLevelComplete " + std::to_string(level) + " " + std::to_string(bonus) +
                     " " + std::to_string(tmpScore) + " " + std::to_string(high));
  CloseWindow(LevelComplete_Obj);
  LevelCompleteWin* win =
      OpenWindow<LevelCompleteWin>(*this, &MainPage::LevelComplete_Out, &LevelComplete_Obj);
  if (!win) {
    // Without its window the game goes on to the next level.
    engine::Log::Write("=====error====LevelComplete_link=======");
    StartRoutine("LevelComplete", 0, [this] { LevelComplete_Out(); });
    return;
  }
  win->init(level, bonus, tmpScore, high);
}

void MainPage::LevelComplete_Out() {
  CloseWindow(LevelComplete_Obj);
  if (GameConfig::GameMode == GameConfig::InfiniteMode) {
    // NextLevel() fetches the level startLevel names, so the counter moves first: 3 becomes 4,
    // then level 4 is laid. Other modes stop after closing the window.
    ++LevelData::startLevel;
    NextLevel();
  }
}

void MainPage::ClearMain() {
  play.Clear();
  if (IntervalTimer* t = lightTimer.get()) t->Dispose();
  for (engine::Ref<engine::SceneObject>* holder :
       {&mapSprite, &play._linkSprite, &hintSprite, &scoresSprite})
    if (engine::SceneObject* o = holder->get()) o->Destroy();
  CloseWindow(LevelTipObj);
  CloseWindow(GameOverWin_Obj);
  CloseWindow(NomoreObj);
}

void MainPage::Dispose() {
  ClearMain();
  PageInterface::Dispose();
}
