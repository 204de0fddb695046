/*
 * Shows the level's results and holds back the next-level and ranking buttons until the window has
 * slid in. The level number stored by init decides in WindowsIn whether offers follow.
 */
#include "windows/LevelCompleteWin.h"

#include "data/GameData.h"
#include "engine/core/Random.h"
#include "windows/WindowHost.h"

namespace {

// Readies a counter before giving it its number; a counter missing from the template is skipped.
void Show(const engine::Ref<GameScoreScript>& counter, int value) {
  if (GameScoreScript* c = counter.get()) {
    c->init();
    c->setNumber(value);
  }
}

}  // namespace

void LevelCompleteWin::init(int levelnum, int Bouns, int lev_score, int level_high) {
  HideType = -1;
  IOType = 2;
  // Smaller than the buttons' captions, so a six-digit number fits beside "HIGHSCORE".
  AddLabel(UFont_link, BounsTxt.get(), 0, "Bonus", "window", 2, 0.8f);
  AddLabel(UFont_link, ScoreTxt.get(), 0, "Score", "window", 2, 0.8f);
  AddLabel(UFont_link, HighScoreTxt.get(), 0, "HighScore", "window", 2, 0.8f);
  AddLabel(UFont_link, NextLevel ? NextLevel->sceneObject() : nullptr, 0, "Next", "window", 2);
  AddLabel(UFont_link, Rank ? Rank->sceneObject() : nullptr, 0, "Ranking", "window", 2);
  AddLabel(UFont_link, FeedBack ? FeedBack->sceneObject() : nullptr, 0, "feedback", "window", 2);
  // The parameter hides the member of the same name, hence this->.
  this->levelnum = levelnum;
  Show(TimeBounsNum, Bouns);
  Show(ScoreNum, lev_score);
  Show(HighScoreNum, level_high);
  SwitchTouch(NextLevel, false);
  SwitchTouch(Rank, false);
  Bind(NextLevel, &LevelCompleteWin::NextLevelHandle);
  Bind(Rank, &LevelCompleteWin::RankHandle);
  Bind(FeedBack, &LevelCompleteWin::FeedBackHandle);
  WindowsBase::init();
}

void LevelCompleteWin::NextLevelHandle() {
  PlayButtonSound();
  Hide("test");
}

void LevelCompleteWin::RankHandle() {
  PlayButtonSound();
  GameData::ShowLeaderBoard();
}

void LevelCompleteWin::FeedBackHandle() {
  PlayButtonSound();
  if (WindowHost* host = Host()) host->FeedBackHandle();
}

void LevelCompleteWin::WindowsIn() {
  SwitchTouch(NextLevel, true);
  SwitchTouch(Rank, true);
  if (levelnum <= 1) return;
  // Drawn before the host is looked up, so the random sequence advances equally with or without
  // one. Of 0 to 9, 4 to 9 offer the other app and 0 to 3 the rating popup.
  int r = engine::Random::Range(0, 10);
  if (WindowHost* host = Host()) {
    if (r > 3)
      host->showTuijianApp(false);
    else
      host->ShowPopUpRate(false);
  }
  // Depends on neither the draw nor the host.
  GameData::ShowInterstitial();
}
