#pragma once
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The end-of-game window: the score and the high score, a button back to the menu (dead while the
// window slides in) and a feedback button. Slides in from the right and out to the right.
class GameOverWin : public WindowsBase {
 public:
  engine::Template UFont_link;
  engine::Ref<GameButton> Replay;
  engine::Ref<GameButton> FeedBack;
  engine::Ref<engine::SceneObject> ScoreTxt;
  engine::Ref<GameScoreScript> ScoreNum;
  engine::Ref<engine::SceneObject> HighScoreTxt;
  engine::Ref<GameScoreScript> HighScoreNum;
  // The level the game ended on.
  int levelnum = 0;

  // Shows Score and the high score, then opens the window; Game must be set.
  void init(int level, int Score);
  // Replay pressed: closes.
  void ReplayHandle();
  // Feedback pressed: the page's feedback.
  void FeedBackHandle();
  // Shows the maker's other games (bound to no button).
  void MoreHandle();
  // Fully in: Replay works; past level 1 an interstitial four times in ten.
  void WindowsIn() override;
};
