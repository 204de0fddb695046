/*
 * Runs the title screen: it labels and places the buttons, binds them to handlers, and decides
 * what to show on arrival. OnInit binds the handlers, then tries the offer to continue a saved
 * level, then pays the sign-in reward or picks a popup. Start and OnInit both call Adaptation, and
 * a flag lets the layout shift happen once whichever comes first. Navigation goes through
 * control(), which may be null, in which case the page stays where it is.
 */
#include "pages/MenuPage.h"

#include <optional>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SavedPlay.h"
#include "data/publicMethods.h"
#include "display/GameButton.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "events/Event.h"
#include "events/EventHandlerFunction.h"
#include "pages/GameControl.h"
#include "windows/ContinueWin.h"
#include "windows/OpenWindow.h"

void MenuPage::Start() {
  ShowCross(SoundX.get(), !GameData::sound);
  ShowCross(MusicX.get(), !GameData::music);
  CreateTxt(UFont_link, PlayButton, 0, "START");
  CreateTxt(UFont_link, HighButton, 0, "Highscore");
  CreateTxt(UFont_link, HelpButton, 0, "Help");
  CreateTxt(UFont_link, RankButton, 0, "Leaderboard");
  Adaptation();
}

void MenuPage::Adaptation() {
  // The moves below are relative, so a second pass would shift the controls again.
  if (Adapted) return;
  if (GameData::InAdShow == 0) {
    HideButton(FeedBackBtn);
    HideButton(FaceBookBtn);
  }
  Adapted = true;
  AdapteInterface::Adaptation();
  // The shifts are multiples of one height: with a clip_height of 0.6 the title art moves by 0.2,
  // the four text buttons by 0.9 and the bottom row by 1.2.
  const float c = ScreenAdaptation::clip_height;
  MoveLocalBy(Icon_Anim.get(), c / 3);
  for (GameButton* button :
       {PlayButton.get(), RankButton.get(), HelpButton.get(), HighButton.get()})
    if (button) MoveLocalBy(&button->gameObject(), 1.5f * c);
  MoveLocalBy(ButtonIcon.get(), 2 * c);
}

void MenuPage::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) {
  // A second call would register each handler again and could pay out or pop up once more.
  if (init) return;
  init = true;
  PageName = "MenuPage";
  PageInterface::OnInit(game, PAGE_INDEX);
  Adaptation();

  Listen(PlayButton, EventHandlerFunction::Of(this, &MenuPage::PlayHandle));
  Listen(HighButton, EventHandlerFunction::Of(this, &MenuPage::HighHandle));
  Listen(HelpButton, EventHandlerFunction::Of(this, &MenuPage::HelpHandle));
  Listen(RankButton, EventHandlerFunction::Of(this, &MenuPage::RankHandle));
  Listen(MusicButton, EventHandlerFunction::Of(this, &MenuPage::MusicBtnHandle));
  Listen(SoundButton, EventHandlerFunction::Of(this, &MenuPage::SoundBtnHandle));
  Listen(FeedBackBtn, EventHandlerFunction::Of(this, &PageInterface::FeedBackHandle));
  Listen(FaceBookBtn, EventHandlerFunction::Of(this, &PageInterface::FaceBookHandle));

  // The offer is tried before the sign-in check and doesn't depend on it, so both can appear at
  // one start. Its result only holds back the random popups further down.
  const bool offered = OfferContinue();
  if (!GameData::LogSign) {
    const int number = GameConfig::SignInGemNum;
    // The saturating sum stops at the limit of the type, so a huge gem count can't wrap round to a
    // negative one.
    GameConfig::GEMNUM = engine::AddSaturated(GameConfig::GEMNUM, number);
    GameData::SaveGemNum(true);
    engine::Log::Write("Pop Windows SignInGemNum===" + std::to_string(number));
    GameData::LogSign = true;
    GameData::ShowWindows("signin",
                          "Today'is First Login,Got " + std::to_string(number) + " Gems!!");
  } else if (offered) {
    // The offer stands in for this start's popup.
  } else if (publicMethods::getRandom(0, 10) < 5) {
    // Passing false leaves the popup subject to its own random draw and pacing, so this branch
    // often shows nothing; the rating popup also needs the iPhone platform.
    ShowPopUpRate(false);
  } else {
    showTuijianApp(false);
  }
  ShowFlowAds(60, 40);
}

bool MenuPage::OfferContinue() {
  if (!SavedPlay::Enabled() || SavedPlay::Offered) return false;
  // Set before loading, so a failed load or a window that doesn't open also uses up the offer, and
  // coming back to the menu doesn't try again.
  SavedPlay::Offered = true;
  std::optional<SavedPlay::State> saved = SavedPlay::Load();
  if (!saved) return false;
  ContinueWin* w = OpenWindow<ContinueWin>(*this, &MenuPage::ContinueClosed, &ContinueWinObj);
  if (!w) return false;
  w->init(saved->level, saved->score);
  return true;
}

void MenuPage::ContinueClosed(WindowResult answer) {
  // The window goes before anything else: taking the offer leaves the page.
  CloseWindow(ContinueWinObj);
  // Any answer other than Continue, not just an explicit refusal, discards the saved level.
  if (answer != WindowResult::Continue) {
    SavedPlay::Clear();
    return;
  }
  PlayButtonSound();
  GameConfig::GameMode = GameConfig::InfiniteMode;
  // The "continue" entry is what sets this start apart from PlayHandle, which goes to the same
  // page with no parameters.
  if (GameControl* c = control())
    c->GoToPage(GameControl::MAIN_INDEX, engine::Params::Make({{"continue", true}}));
}

void MenuPage::Dispose() {
  // The base part lets go of the controller first, while the page object still exists; destroying
  // the object comes last.
  PageInterface::Dispose();
  gameObject().Destroy();
}

void MenuPage::PlayHandle() {
  // The mode is set before the page change so that it is already in place when the game screen
  // comes up.
  GameConfig::GameMode = GameConfig::InfiniteMode;
  PlayButtonSound();
  if (GameControl* c = control()) c->GoToPage(GameControl::MAIN_INDEX, nullptr);
}

void MenuPage::HighHandle() {
  PlayButtonSound();
  if (GameControl* c = control()) c->GoToPage(GameControl::HIGH_INDEX, nullptr);
}

void MenuPage::HelpHandle() {
  PlayButtonSound();
  if (GameControl* c = control()) c->GoToPage(GameControl::HELP_INDEX, nullptr);
}

void MenuPage::RankHandle() {
  PlayButtonSound();
  GameData::ShowLeaderBoard();
}

void MenuPage::MusicBtnHandle() { ToggleMusic(MusicX.get()); }

void MenuPage::SoundBtnHandle() { ToggleSound(SoundX.get()); }

void MenuPage::MoreHandle() {
  PlayButtonSound();
  GameData::ShowMoreGame();
}
