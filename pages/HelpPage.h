#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "pages/PageInterface.h"

class GameButton;
class GameControl;

// How to play and the gem prices of the three power-ups, with back and play buttons.
class HelpPage : public PageInterface {
 public:
  // Template of the bitmap-font labels.
  engine::Template UFont_link;
  engine::Ref<GameButton> FeedBackBtn;
  engine::Ref<GameButton> FaceBookBtn;
  engine::Ref<GameButton> MusicButton;
  engine::Ref<engine::SceneObject> MusicX;
  engine::Ref<GameButton> SoundButton;
  engine::Ref<engine::SceneObject> SoundX;
  // Holders of one help line each.
  engine::Ref<engine::SceneObject> HelpTxt1;
  engine::Ref<engine::SceneObject> HelpTxt2;
  engine::Ref<engine::SceneObject> HelpTxt3;
  engine::Ref<engine::SceneObject> RefreshTxt;
  engine::Ref<engine::SceneObject> SearchTxt;
  engine::Ref<engine::SceneObject> HammerTxt;
  engine::Ref<GameButton> Back;
  engine::Ref<GameButton> Play;
  // The help panel.
  engine::Ref<engine::SceneObject> Msg;

  // First activation: the crosses, the labels and help lines, the screen fitting.
  void Start() override;
  // Once: hides the feedback buttons without in-app ads, then moves the controls up.
  void Adaptation();
  // Once per page object, by the scene controller: registers the handlers.
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) override;
  // The base's Dispose; the page object goes with it.
  void Dispose() override;

  void MusicBtnHandle();
  void SoundBtnHandle();
};
