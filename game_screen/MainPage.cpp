/*
 * Sets up the game screen, lays levels on it and saves the one in play. OnInit wires the counters,
 * timers and buttons, then passes either a fresh level or one rebuilt from SavedPlay to NextLevel.
 * NextLevel hands the record to the play loop, and reset() remakes the holder sprites, lays the
 * tiles and opens the tip, leaving play locked until that tip closes. SaveProgress writes the
 * board back after a level is laid, after a board change, and on focus loss or quit.
 */
#include "game_screen/MainPage.h"

#include <optional>
#include <string>

#include "board/HammerScript.h"
#include "board/LevelData.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SavedPlay.h"
#include "display/GameButton.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "events/Event.h"
#include "events/EventHandlerFunction.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"
#include "sound/SoundManage.h"

MainPage::MainPage() {
  _level = 1;
  Tmp_level = 1;
}

// Does nothing unless a board is laid, endCount is above zero and the game has not ended, so the
// callers need not check the state of play themselves.
void MainPage::SaveProgress() {
  if (!SavedPlay::Enabled()) return;
  if (!play.board || play.board->mapData.empty() || play.endCount <= 0 || play.isGameEnd ||
      !play.curLevel)
    return;
  SavedPlay::State s;
  s.level = _level;
  s.score = tmpScore;
  const GameTimer* t = gameTimer.get();
  // With no timer, or one reading zero or less, the level's full start time is stored, so a
  // continued level does not begin with no time left.
  s.time = t && t->timer() > 0 ? t->timer() : play.curLevel->startTime;
  // Cells are numbered from 1 and stored row by row, the order initMap expects, because OnInit
  // puts this list straight into the level's mapData.
  for (int j = 1; j <= play.yNum; ++j)
    for (int i = 1; i <= play.xNum; ++i) s.cells.push_back(play.GetMapXY(i, j));
  SavedPlay::Save(s);
}

void MainPage::BoardChanged() { SaveProgress(); }

void MainPage::OnApplicationFocus(bool focused) {
  if (!focused) SaveProgress();
}

void MainPage::OnApplicationQuit() { SaveProgress(); }

void MainPage::Start() {
  if (GameData::earn_gem == 0 || !GameData::CheckEarnTime())
    if (GameButton* shop = ShopButtom.get()) shop->gameObject().SetActive(false);
  if (GameData::Adaptable) Adaptation();
  // A continued game keeps the startLevel that OnInit took from the save. Resetting it would send
  // a player who finishes a saved level 7 to level 2 instead of 8.
  if (GameConfig::GameMode == GameConfig::InfiniteMode && !continued) LevelData::startLevel = 1;
}

// The buttons are shifted relative to where they stand, so the Adapted flag matters: a second run
// would move them again. With clip_height 0.5, mapY becomes 50 and the shift is 0.625.
void MainPage::Adaptation() {
  if (Adapted) return;
  Adapted = true;
  GameConfig::mapY = 80 - 60 * ScreenAdaptation::clip_height;
  const float up = 1.25f * ScreenAdaptation::clip_height;
  if (GameButton* b = Frush_Button.get()) MoveLocalBy(&b->gameObject(), up);
  if (HammerScript* b = Humer_Button.get()) MoveLocalBy(&b->gameObject(), up);
  if (GameButton* b = Search_Button.get()) MoveLocalBy(&b->gameObject(), up);
}

void MainPage::OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) {
  if (init) return;
  init = true;
  PageName = "MainPage";
  PageInterface::OnInit(game, PAGE_INDEX);
  InitMainUI();
  std::optional<SavedPlay::State> saved;
  // A continue request whose load yields nothing falls through to a normal start below.
  if (Para && Para->GetBool("continue")) saved = SavedPlay::Load();
  if (!saved) {
    NextLevel();
    return;
  }
  // The saved level as it was: its board, score and time left; the combo starts afresh.
  continued = true;
  // Has to be set before NextLevel, which zeroes the score in other modes and would wipe the
  // restored one.
  GameConfig::GameMode = GameConfig::InfiniteMode;
  LevelData::startLevel = saved->level;
  std::shared_ptr<Level> level = LevelData::getLevelOfInfinite(saved->level);
  // The record supplies the level's other settings; the saved cells and remaining time replace its
  // own board and start time.
  level->mapData = saved->cells;
  level->startTime = saved->time;
  // Both fields are written directly and the counter is re-initialised, so restoring does not pass
  // through score(value) with its tween and new-record handling.
  tmpScore = _score = saved->score;
  if (GameScoreScript* c = Score_num.get()) c->ReInit(saved->score);
  NextLevel(level);
}

void MainPage::InitMainUI() {
  if (GameScoreScript* c = Score_num.get()) c->init();
  if (GameScoreScript* c = HighScore_num.get()) c->init();
  if (GameScoreScript* c = Gem_num.get()) c->init();
  if (GameTimer* t = gameTimer.get()) {
    t->init();
    t->Game = Self();
  }
  play.InitSizes();
  lightTimer = CreateInterTime();
  auto listen = [this](const engine::Ref<GameButton>& button, void (MainPage::*handler)()) {
    if (GameButton* b = button.get())
      b->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction::Of(this, handler));
  };
  // The power-ups are the loop's; the screen is the listener, so a gone screen is never called.
  auto listenPlay = [this](const engine::Ref<GameButton>& button, const char* name,
                           void (PlayLoop::*handler)()) {
    if (GameButton* b = button.get())
      b->addEventListener(
          Event::EVENT_MOUSE_UP,
          EventHandlerFunction::Of(this, name, [this, handler] { (play.*handler)(); }));
  };
  listenPlay(Frush_Button, "FrushBoard", &PlayLoop::FrushBoard);
  listenPlay(Search_Button, "SearchHandle", &PlayLoop::SearchHandle);
  listen(PauseObj, &MainPage::PauseHandle);
  listen(ShopButtom, &MainPage::ShowShopWin);
  if (HammerScript* h = Humer_Button.get()) h->Game = Self();
}

// Returns null when the template yields no object or one without an IntervalTimer, so users of
// lightTimer test it first.
IntervalTimer* MainPage::CreateInterTime(const std::string& Name) {
  engine::SceneObject* o = TimerLink.Instantiate(&gameObject());
  IntervalTimer* t = o ? o->GetComponent<IntervalTimer>() : nullptr;
  if (!t) return nullptr;
  o->SetName(Name.empty() ? "Timer_" + std::to_string(IntervalTimer::ID) : Name);
  t->ClearInterval();
  t->DelayTime = 0;
  t->timeValue = 0;
  t->LastTime = 0;
  t->loopType = 0;
  return t;
}

void MainPage::NextLevel() { NextLevel(LevelData::getLevelOfInfinite(LevelData::startLevel)); }

// In InfiniteMode the score carries over from level to level; other modes start from zero here.
// The record is moved into the play loop, so later steps read play.curLevel and not the parameter,
// which is empty by then.
void MainPage::NextLevel(std::shared_ptr<Level> level) {
  if (GameConfig::GameMode != GameConfig::InfiniteMode) {
    if (GameScoreScript* c = Score_num.get()) c->ReInit(0);
    _score = 0;
    newRecord = false;
    tmpScore = 0;
  }
  play.NewBoard(std::move(level));
  isWaring = false;
  if (GameTimer* t = gameTimer.get()) t->reinit();
  reset(play.curLevel);
  levelHigh(GameData::getHighScore(GameData::scoreMode_Index));
  // Tops up a player who is short and leaves a richer one alone: with a minimum of 5, 3 gems
  // become 5 and 9 stay 9.
  if (GameConfig::GEMNUM < GameConfig::LevelMinGems) {
    GameConfig::GEMNUM = GameConfig::LevelMinGems;
    GameData::SaveGemNum(true);
  }
  GemsChanged();
  // Comes last because SaveProgress needs the board that reset() has just laid.
  SaveProgress();
}

// Locks play first; LevelTipCloseHandle sets _isGame again. If even the level 1 fallback is
// missing, it returns with the old sprites in place and no tip opened.
void MainPage::reset(const std::shared_ptr<Level>& ary_level) {
  play._isGame = false;
  play._isHint = false;
  play.combConut = 1;
  std::shared_ptr<Level> lv = ary_level ? ary_level : LevelData::getLevel(1);
  if (!lv) return;
  auto levelNumbers = [this](const Level& l) {
    _level = l.levelNum;
    // Levels up to 11 keep their own number and 12 onwards count as 10, which keeps the countdown
    // argument in LevelTipCloseHandle above zero.
    Tmp_level = l.levelNum > 11 ? 10 : l.levelNum;
  };
  levelNumbers(*lv);
  level_ad = lv->ad;
  // The old holders are destroyed and replaced before initMap, which is given the new mapSprite to
  // lay the tiles in.
  for (engine::Ref<engine::SceneObject>* holder : {&mapSprite, &hintSprite, &scoresSprite}) {
    if (engine::SceneObject* old = holder->get()) old->Destroy();
    *holder = Empty_Sprite_link.Instantiate(&gameObject());
  }
  initMap(lv->mapData);
  hideGamePlay();
  // The numbers are taken again from the loop's current level, which wins if it differs from the
  // record laid above.
  if (play.curLevel) levelNumbers(*play.curLevel);
  showLevelTip();
}

void MainPage::initMap(const std::vector<int>& ary_map) {
  play.initMap(ary_map, Tile_link, mapSprite.get(), Self());
}

void MainPage::hideGamePlay() {
  if (engine::SceneObject* m = mapSprite.get()) {
    if (auto* s = m->GetComponent<Sprite>()) s->_alpha = 0;
    Sprite::alphaTo(m, 0);
  }
}

void MainPage::showGamePlay() {
  if (engine::SceneObject* m = mapSprite.get()) {
    if (auto* s = m->GetComponent<Sprite>()) s->_alpha = 1;
    Sprite::alphaTo(m, 1);
  }
}

bool MainPage::LinkShown() const {
  const IntervalTimer* t = lightTimer.get();
  return t && t->isRunning();
}

void MainPage::PlaySound(int SoundId, float v, float wait) {
  engine::SceneObject* o = scene().Find("Sound");
  if (SoundManage* s = o ? o->GetComponent<SoundManage>() : nullptr) s->PlaySound(SoundId, v, wait);
}

// Built on the first call and shared by all instances, with Sprite's table passed in as the base.
// The strings are the names callers use, so renaming a C++ method must leave them unchanged;
// doLightTimerEnd is forwarded to the play loop.
const engine::MethodTable& MainPage::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<MainPage>(
      &Sprite::Methods(),
      {{"doLightTimerEnd", [](MainPage& p, const engine::Value&) { p.play.doLightTimerEnd(); }},
       {"ShowNewScordWindows",
        [](MainPage& p, const engine::Value& v) { p.ShowNewScordWindows(v); }},
       {"CloseNewScordWindows",
        [](MainPage& p, const engine::Value& v) { p.CloseNewScordWindows(v); }}});
  return table;
}
