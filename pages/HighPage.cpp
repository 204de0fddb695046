/*
 * Shows the best score and routes the page's buttons. OnInit, run by the scene controller, stores
 * the controller link through the base, fills the digits and binds the handlers. Start separately
 * draws the labels and crosses and shifts the controls, so each has its own guard flag, init or
 * Adapted.
 */
#include "pages/HighPage.h"

#include "data/GameData.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "events/EventHandlerFunction.h"
#include "pages/GameControl.h"

void HighPage::Start() {
  ShowSwitchCrosses(MusicX.get(), SoundX.get());
  CreateTxt(UFont_link, Back, 0, "back");
  CreateTxt(UFont_link, Play, 0, "Start");
  CreateTxt(UFont_link, Rank, 0, "Leaderboard");
  Adaptation();
}

void HighPage::Adaptation() {
  if (Adapted) return;
  HideFeedbackWithoutAds(FeedBackBtn, FaceBookBtn);
  Adapted = true;
  const float c = ScreenAdaptation::clip_height;
  for (GameButton* button : {Play.get(), Back.get(), Rank.get()})
    if (button) MoveLocalBy(&button->gameObject(), 1.5f * c);
}

void HighPage::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) {
  // A repeated call stops here, so no handler is registered twice.
  if (init) return;
  init = true;
  PageName = "HighPage";
  PageInterface::OnInit(game, PAGE_INDEX);
  if (GameScoreScript* score = HighScoreTxt.get()) {
    score->init();
    // Read once for the mode selected now; a later record does not change this page's digits.
    score->setNumber(GameData::getHighScore(GameData::scoreMode_Index));
  }
  Listen(MusicButton, EventHandlerFunction::Of(this, &HighPage::MusicBtnHandle));
  Listen(SoundButton, EventHandlerFunction::Of(this, &HighPage::SoundBtnHandle));
  Listen(FeedBackBtn, EventHandlerFunction::Of(this, &PageInterface::FeedBackHandle));
  Listen(FaceBookBtn, EventHandlerFunction::Of(this, &PageInterface::FaceBookHandle));
  Listen(Play, EventHandlerFunction::Of(this, &PageInterface::PlayHandle));
  Listen(Back, EventHandlerFunction::Of(this, &PageInterface::BackHandle));
  Listen(Rank, EventHandlerFunction::Of(this, &HighPage::RankHandle));
  // Needs the controller stored by the base OnInit above; before that, the banner call finds none
  // and does nothing.
  ShowFlowAds(kFlowAdsX, kFlowAdsY);
}

void HighPage::Dispose() {
  PageInterface::Dispose();
  gameObject().Destroy();
}

void HighPage::RankHandle() {
  PlayButtonSound();
  GameData::ShowLeaderBoard();
}

void HighPage::MusicBtnHandle() { ToggleMusic(MusicX.get()); }

void HighPage::SoundBtnHandle() { ToggleSound(SoundX.get()); }
