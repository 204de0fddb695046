/*
 * Opens and closes the dialogs of the game screen and halts play around them. The pause and shop
 * dialogs set play.isPause, pause the GameTimer and hide the board, and their close handlers undo
 * this when play goes on. A time-out ends the level for good and leads to the game-over dialog,
 * whose close handler chooses the next page. Choosing the app in the shop arms a gem reward, which
 * OnApplicationPause pays once the player has been away long enough.
 */
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SavedPlay.h"
#include "data/publicMethods.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/tween/Tween.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "pages/GameControl.h"
#include "windows/GameOverWin.h"
#include "windows/OpenWindow.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"
#include "windows/TxtTip.h"
#include "windows/WindowRegistry.h"
#include "windows/newRecord.h"

namespace {

constexpr int kTxtTipId = 25;
// Seconds the player must stay away from the game after the shop's "app" to earn the gems.
constexpr int kEarnAwaySeconds = 15;

// Logs a dialog template that made no window.
void Missing(const char* link) {
  // Appended piece by piece: GCC 12 warns falsely about the chained operator+ here.
  std::string line = "=====error====";
  line.append(link).append("=======");
  engine::Log::Write(line);
}

}  // namespace

void MainPage::HideBoard() {
  if (engine::SceneObject* m = mapSprite.get())
    if (auto* s = m->GetComponent<Sprite>()) s->visible(false);
}

void MainPage::ShowBoard() {
  if (engine::SceneObject* m = mapSprite.get())
    if (auto* s = m->GetComponent<Sprite>()) s->visible(true);
}

// Ignored while already paused, while a link is shown, outside a running game or when tiles cannot
// be selected. After a time-out both _isGame and can_select are false, so the pause dialog cannot
// open over the end of a level.
void MainPage::PauseHandle() {
  if (play.isPause || LinkShown() || !play._isGame || !play.can_select) return;
  GameData::ShowAd();
  PlaySound(GameConfig::ButtonClip, 1.0f);
  HideBoard();
  play.isPause = true;
  if (GameTimer* t = gameTimer.get()) t->pause();
  CloseWindow(PauseWinObj);
  if (PauseWin* w = OpenWindow<PauseWin>(*this, &MainPage::PauseWinCloseHandle, &PauseWinObj))
    w->init();
  else
    Missing("PauseWin_link");
  // Levels 1 and 2 pause without an interstitial; level 3 is the first to show one.
  if (_level > 2) GameData::ShowInterstitial();
}

// Only Resume restarts the timer and shows the board; Menu leaves play paused because the page is
// changed.
void MainPage::PauseWinCloseHandle(WindowResult Type) {
  CloseWindow(PauseWinObj);
  if (Type == WindowResult::Resume) {
    GameData::HideAd();
    play.isPause = false;
    if (GameTimer* t = gameTimer.get()) t->unPause();
    ShowBoard();
  } else if (Type == WindowResult::Menu) {
    // Menu leaves the level: there is nothing to continue.
    if (SavedPlay::Enabled()) SavedPlay::Clear();
    if (GameControl* c = control()) c->BackChangePage("menu");
  }
}

void MainPage::ShowShopWin() {
  engine::Log::Write("ShowShopWin");
  GameButton* shop = ShopButtom.get();
  // With nothing to earn, or with the shop button hidden after a reward, a tip takes the place of
  // the shop. This comes before the pause check, so the tip does not depend on play running.
  if (GameData::earn_gem == 0 || !shop || !shop->gameObject().activeSelf()) {
    ShowTxtTip(0);
    return;
  }
  PlaySound(GameConfig::ButtonClip, 1.0f);
  if (play.isPause || play._hammer_in_hand || LinkShown()) return;
  GameData::ShowAd();
  HideBoard();
  play.isPause = true;
  if (GameTimer* t = gameTimer.get()) t->pause();
  CloseWindow(ShopObj);
  if (Shop* w = OpenWindow<Shop>(*this, &MainPage::CloseShopWin, &ShopObj))
    w->init();
  else
    Missing("Shop_link");
}

// Play resumes for each result before the type is looked at; App then goes on to arm the reward.
void MainPage::CloseShopWin(WindowResult Type) {
  CloseWindow(ShopObj);
  play.isPause = false;
  if (GameTimer* t = gameTimer.get()) t->unPause();
  ShowBoard();
  GameData::HideAd();
  if (Type != WindowResult::App) return;
  // Set before the player is sent away, because OnApplicationPause(true) records the leaving time
  // only when it finds this flag.
  GameConfig::openEarn = true;
  if (GameData::Platform == GameConfig::IPHONE && enableTuijian())
    viewTuijianApp();
  else
    GameData::ShowMoreGame();
}

// Leaving stores the time if a reward is armed and CheckEarnTime allows it; coming back settles
// it. Left at 100, a return at 115 is away 15 and earns nothing, while a return at 116 earns the
// gems.
void MainPage::OnApplicationPause(bool paused) {
  if (paused) {
    GameConfig::canEarn = GameData::CheckEarnTime();
    if (GameConfig::openEarn && GameConfig::canEarn)
      GameConfig::opentime = static_cast<float>(publicMethods::GetTimes());
    return;
  }
  if (!GameConfig::openEarn || !GameConfig::canEarn) return;
  // Cleared before the time is checked, so coming back too early uses up the chance and the shop's
  // app must be chosen again.
  GameConfig::openEarn = false;
  if (publicMethods::GetTimes() - GameConfig::opentime <= kEarnAwaySeconds) return;
  if (GameButton* shop = ShopButtom.get()) shop->gameObject().SetActive(false);
  // The saturated sum keeps a gem count near the integer limit from wrapping to a negative one.
  GameConfig::GEMNUM = engine::AddSaturated(GameConfig::GEMNUM, GameConfig::earnGems);
  GameData::SaveGemNum(true);
  GemsChanged();
  GameData::SaveEarnTime();
}

void MainPage::ShowTxtTip(int Type) {
  if (WindowsBase::Contain(kTxtTipId)) return;
  if (TxtTip* w = OpenWindow<TxtTip>(*this)) {
    // This id is what the Contain check above looks for, so a second tip is not opened while one
    // is up.
    w->Id = kTxtTipId;
    w->init(Type);
  } else {
    Missing("TxtTip_link");
  }
}

void MainPage::ShowGameTimeToZero() {
  if (GameTimer* t = gameTimer.get()) t->TimerPerToZero();
}

void MainPage::timeOutHandle() {
  if (SavedPlay::Enabled()) SavedPlay::Clear();
  PlaySound(GameConfig::GameOverClip, 0.5f);
  if (GameTimer* t = gameTimer.get()) t->stopTime();
  play.clearHint();
  play._isGame = false;
  play.isGameEnd = true;
  play.can_select = false;
  // With a link still shown the dialog is not opened here, though the level is already marked as
  // ended.
  if (!LinkShown()) ShowGameOverHandle();
}

void MainPage::ShowGameOverHandle() {
  hideGamePlay();
  // A repeated call hides the play field again but does not open a second dialog.
  if (GameOverWin_Obj) return;
  GameData::ShowAd();
  const int level = play.curLevel ? play.curLevel->levelNum : _level;
  engine::Log::Write("ShowGameOverHandle " + std::to_string(level) + " " + std::to_string(_score));
  if (GameOverWin* w = OpenWindow<GameOverWin>(*this, &MainPage::GameOverWin_out, &GameOverWin_Obj))
    w->init(level, _score);
  else
    Missing("GameOverWin_link");
}

void MainPage::GameOverWin_out() {
  CloseWindow(GameOverWin_Obj);
  if (GameControl* c = control())
    c->BackChangePage(GameConfig::GameMode == GameConfig::InfiniteMode ? "menu" : "level");
}

// Starts a chain of callbacks found by name: growing ends in ShowNewScordWindows, shrinking in
// CloseNewScordWindows, so renaming either method means changing its string. The member newRecord
// hides the class of that name here, hence the leading :: on the type.
void MainPage::showNewRecord() {
  newRecord = true;
  engine::Log::Write("showNewRecord");
  engine::SceneObject* o = WindowRegistry::Of<::newRecord>().Instantiate(&gameObject());
  auto* banner = o ? o->GetComponent<::newRecord>() : nullptr;
  if (!banner) {
    if (o) o->Destroy();
    return;
  }
  banner->init();
  engine::Tween::ScaleFrom(*o, engine::Params{{"scale", engine::Vec3{0.1f, 0.1f, 0.1f}},
                                              {"easeType", "easeOutBack"},
                                              {"time", 0.6f},
                                              {"oncomplete", "ShowNewScordWindows"},
                                              {"oncompletetarget", engine::Ref(&gameObject())},
                                              {"oncompleteparams", engine::Ref(o)}});
}

// The banner arrives as a reference and may be gone by now, in which case the chain ends.
// Otherwise it shrinks after 0.2 s for 0.6 s, so it is destroyed about 0.8 s after it has finished
// growing.
void MainPage::ShowNewScordWindows(const engine::Value& para) {
  engine::SceneObject* o = para.AsObject().get();
  if (!o || !o->GetComponent<::newRecord>()) return;
  engine::Tween::ScaleTo(*o, engine::Params{{"scale", engine::Vec3{0, 0, 0}},
                                            {"easeType", "easeInBack"},
                                            {"delay", 0.2f},
                                            {"time", 0.6f},
                                            {"oncomplete", "CloseNewScordWindows"},
                                            {"oncompletetarget", engine::Ref(&gameObject())},
                                            {"oncompleteparams", para}});
}

void MainPage::CloseNewScordWindows(const engine::Value& para) {
  engine::SceneObject* o = para.AsObject().get();
  if (o && o->GetComponent<::newRecord>()) o->Destroy();
}

void MainPage::CloseHelpTip() { CloseWindow(TipObj); }
