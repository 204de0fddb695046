/*
 * Fills in the captions and both scores before the base class opens the window, then reacts once
 * it has slid in. Replay closes it through Hide, while feedback goes to the page and leaves it
 * open.
 */
#include "windows/GameOverWin.h"

#include "data/GameData.h"
#include "engine/core/Random.h"
#include "windows/WindowHost.h"

void GameOverWin::init(int level, int Score) {
  HideType = -1;
  IOType = 2;
  levelnum = level;
  AddLabel(UFont_link, ScoreTxt.get(), 0, "Score", "window", 2);
  AddLabel(UFont_link, HighScoreTxt.get(), 0, "HighScore", "window", 2);
  AddLabel(UFont_link, Replay ? Replay->sceneObject() : nullptr, 0, "Menu", "window", 2);
  AddLabel(UFont_link, FeedBack ? FeedBack->sceneObject() : nullptr, 0, "Feedback", "window", 2);
  if (ScoreNum) {
    ScoreNum->init();
    ScoreNum->setNumber(Score);
  }
  if (HighScoreNum) {
    HighScoreNum->init();
    HighScoreNum->setNumber(GameData::getHighScore(GameData::scoreMode_Index));
  }
  // Must come before the base init starts the slide; WindowsIn switches it back on.
  SwitchTouch(Replay, false);
  Bind(Replay, &GameOverWin::ReplayHandle);
  Bind(FeedBack, &GameOverWin::FeedBackHandle);
  WindowsBase::init();
}

void GameOverWin::ReplayHandle() {
  PlayButtonSound();
  Hide("test");
}

void GameOverWin::FeedBackHandle() {
  PlayButtonSound();
  if (WindowHost* host = Host()) host->FeedBackHandle();
}

void GameOverWin::MoreHandle() {
  PlayButtonSound();
  GameData::ShowMoreGame();
}

void GameOverWin::WindowsIn() {
  SwitchTouch(Replay, true);
  // The level is tested first, so level 1 draws no random number. Of the draws 0 to 9, 6 to 9 show
  // the advertisement.
  if (levelnum > 1 && engine::Random::Range(0, 10) > 5) GameData::ShowInterstitial();
}
