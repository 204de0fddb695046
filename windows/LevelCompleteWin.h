#pragma once
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The end-of-level window: time bonus, level score and high score, the next-level and ranking
// buttons (dead while the window slides in) and a feedback button. Slides in and out on the right.
class LevelCompleteWin : public WindowsBase {
 public:
  engine::Template UFont_link;
  engine::Ref<engine::SceneObject> BounsTxt;
  engine::Ref<GameScoreScript> TimeBounsNum;
  engine::Ref<engine::SceneObject> ScoreTxt;
  engine::Ref<GameScoreScript> ScoreNum;
  engine::Ref<engine::SceneObject> HighScoreTxt;
  engine::Ref<GameScoreScript> HighScoreNum;
  engine::Ref<GameButton> NextLevel;
  engine::Ref<GameButton> Rank;
  engine::Ref<GameButton> FeedBack;
  // The level just completed.
  int levelnum = 0;

  // Shows the three numbers, then opens the window; Game must be set.
  void init(int levelnum, int Bouns, int lev_score, int level_high);
  // Next pressed: closes.
  void NextLevelHandle();
  // Ranking pressed: the leaderboard; the window stays.
  void RankHandle();
  // Feedback pressed: the page's feedback.
  void FeedBackHandle();
  // Fully in: Next and Ranking work; past level 1 a popup offer and an interstitial.
  void WindowsIn() override;
};
