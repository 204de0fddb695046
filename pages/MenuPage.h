#pragma once
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "pages/PageInterface.h"

class GameButton;
class GameControl;

// The title screen: play, high-score, help and leaderboard buttons, the music and sound
// switches, the feedback and social-page buttons; pays the daily sign-in reward and otherwise
// offers the rating or recommendation popup.
class MenuPage : public PageInterface {
 public:
  // Template of the bitmap-font labels of the buttons.
  engine::Template UFont_link;
  engine::Ref<GameButton> PlayButton;
  engine::Ref<GameButton> HelpButton;
  engine::Ref<GameButton> HighButton;
  engine::Ref<GameButton> RankButton;
  // The title artwork.
  engine::Ref<engine::SceneObject> Icon_Anim;
  engine::Ref<GameButton> FeedBackBtn;
  engine::Ref<GameButton> FaceBookBtn;
  engine::Ref<GameButton> MusicButton;
  // The cross over the music button, shown while music is off.
  engine::Ref<engine::SceneObject> MusicX;
  engine::Ref<GameButton> SoundButton;
  // The cross over the sound button, shown while sound is off.
  engine::Ref<engine::SceneObject> SoundX;
  // The row of small buttons at the bottom.
  engine::Ref<engine::SceneObject> ButtonIcon;
  // The offer to continue a saved level while it is open.
  engine::Ref<engine::SceneObject> ContinueWinObj;

  // First activation: the crosses, the button labels, the screen fitting.
  void Start() override;
  // Once: hides the feedback buttons without in-app ads, then moves the controls up by
  // multiples of ScreenAdaptation::clip_height.
  void Adaptation();
  // Once per page object, by the scene controller: handlers, the sign-in reward or a popup offer.
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) override;
  // The base's Dispose; the page object goes with it.
  void Dispose() override;

  void PlayHandle();
  void HighHandle();
  void HelpHandle();
  void RankHandle();
  void MusicBtnHandle();
  void SoundBtnHandle();
  // The maker's other games; no button is bound to it.
  void MoreHandle();
  // Opens the offer to continue when the switch is on, once a run, and a saved level loads.
  bool OfferContinue();
  // The offer is out. Taken (Continue): the game screen starts on the saved level; declined: the
  // saved level goes.
  void ContinueClosed(WindowResult answer);
};
