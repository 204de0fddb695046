#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "pages/PageInterface.h"

class GameButton;
class GameControl;
class GameScoreScript;

// The best score in big digits, with back, play and leaderboard buttons.
class HighPage : public PageInterface {
 public:
  // Template of the bitmap-font labels.
  engine::Template UFont_link;
  engine::Ref<GameButton> FeedBackBtn;
  engine::Ref<GameButton> FaceBookBtn;
  engine::Ref<GameButton> MusicButton;
  engine::Ref<engine::SceneObject> MusicX;
  engine::Ref<GameButton> SoundButton;
  engine::Ref<engine::SceneObject> SoundX;
  engine::Ref<GameButton> Back;
  engine::Ref<GameButton> Play;
  engine::Ref<GameButton> Rank;
  // The digit display of the best score; OnInit lays it out.
  engine::Ref<GameScoreScript> HighScoreTxt;

  // First activation: the crosses, the button labels, the screen fitting.
  void Start() override;
  // Once: hides the feedback buttons without in-app ads, then moves the controls up.
  void Adaptation();
  // Once per page object, by the scene controller: the best score and the handlers.
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) override;
  // The base's Dispose; the page object goes with it.
  void Dispose() override;

  void RankHandle();
  void MusicBtnHandle();
  void SoundBtnHandle();
};
