/*
 * Fills the help page with its rules and prices, fits it to the screen and connects its buttons.
 * Start does the texts and layout, while OnInit, called by the page controller, attaches the
 * listeners; the two music and sound handlers pass their cross mark to the shared toggles.
 */
#include "pages/HelpPage.h"

#include "display/GameButton.h"
#include "display/ScreenAdaptation.h"
#include "events/EventHandlerFunction.h"
#include "pages/GameControl.h"

void HelpPage::Start() {
  ShowSwitchCrosses(MusicX.get(), SoundX.get());
  CreateTxt(UFont_link, HelpTxt1, 1, "Getting rid of two blocks with");
  CreateTxt(UFont_link, HelpTxt2, 1, "  the same Fruit by linking them");
  CreateTxt(UFont_link, HelpTxt3, 1, "with at most 3 lines.");
  CreateTxt(UFont_link, RefreshTxt, 1, "Refresh, Need 2 gems");
  CreateTxt(UFont_link, SearchTxt, 1, "Search, Need 1 gem");
  CreateTxt(UFont_link, HammerTxt, 1, "Hammer, Need 1 gem");
  CreateTxt(UFont_link, Back, 0, "back");
  CreateTxt(UFont_link, Play, 0, "Start");
  Adaptation();
}

void HelpPage::Adaptation() {
  // The moves below are relative, so a second pass would shift everything again. With a
  // clip_height of 20 the buttons move by 30 and Msg by 20.
  if (Adapted) return;
  HideFeedbackWithoutAds(FeedBackBtn, FaceBookBtn);
  Adapted = true;
  const float c = ScreenAdaptation::clip_height;
  for (GameButton* button : {Play.get(), Back.get()})
    if (button) MoveLocalBy(&button->gameObject(), 1.5f * c);
  MoveLocalBy(Msg.get(), c);
}

void HelpPage::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) {
  // A repeated call would attach each listener a second time.
  if (init) return;
  init = true;
  PageName = "HelpPage";
  PageInterface::OnInit(game, PAGE_INDEX);
  Listen(MusicButton, EventHandlerFunction::Of(this, &HelpPage::MusicBtnHandle));
  Listen(SoundButton, EventHandlerFunction::Of(this, &HelpPage::SoundBtnHandle));
  Listen(FeedBackBtn, EventHandlerFunction::Of(this, &PageInterface::FeedBackHandle));
  Listen(FaceBookBtn, EventHandlerFunction::Of(this, &PageInterface::FaceBookHandle));
  Listen(Play, EventHandlerFunction::Of(this, &PageInterface::PlayHandle));
  Listen(Back, EventHandlerFunction::Of(this, &PageInterface::BackHandle));
  ShowFlowAds(kFlowAdsX, kFlowAdsY);
}

void HelpPage::Dispose() {
  // The base clean-up comes first, because destroying the object ends this component too.
  PageInterface::Dispose();
  gameObject().Destroy();
}

void HelpPage::MusicBtnHandle() { ToggleMusic(MusicX.get()); }

void HelpPage::SoundBtnHandle() { ToggleSound(SoundX.get()); }
