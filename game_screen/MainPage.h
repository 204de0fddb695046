#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/PlayHolder.h"
#include "board/PlayLoop.h"
#include "board/PlayScreen.h"
#include "effects/EffectPool.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "events/CEvent.h"
#include "game_screen/TimerHost.h"
#include "pages/PageInterface.h"

class GameButton;
class GameScoreScript;
class GameTimer;
class HammerScript;
class IntervalTimer;
class Tile;

// The game screen: holds the play loop of the current level and plays levels one after another.
// The play itself (selection and scoring, the link line, hints and shuffles, power-ups) and its
// state are the PlayLoop's; the screen answers the loop as its PlayScreen.
// Its level flow is in LevelFlow.cpp, its dialogs and end states in Dialogs.cpp.
class MainPage : public PageInterface, public PlayHolder, public TimerHost, public PlayScreen {
 public:
  // Level 1 (the loop starts paused with combo 1).
  MainPage();

  // Scene templates and parts, set by the game screen template (each dialog opens from the
  // template its class registered).
  engine::Template clearAnim_link;
  engine::Template TimerLink;
  engine::Ref<GameScoreScript> Score_num;
  engine::Ref<GameScoreScript> HighScore_num;
  engine::Ref<GameScoreScript> Gem_num;
  engine::Template Comobtip_link;
  engine::Ref<GameButton> Frush_Button;
  engine::Ref<HammerScript> Humer_Button;
  engine::Ref<GameButton> Search_Button;
  engine::Ref<GameTimer> gameTimer;
  engine::Template Empty_Sprite_link;
  engine::Template Tile_link;
  // Link-line pieces: kind k uses entry k - 1.
  std::vector<engine::Template> TileSkin_link;
  engine::Template FlyScore_link;
  // Flying scores and combo tips done with, used again by the next ones.
  EffectPool flyScores;
  EffectPool comboTips;
  // Removal bursts done with.
  EffectPool bursts;
  // The hint's star rings done with.
  EffectPool starRings;
  engine::Ref<GameButton> PauseObj;
  engine::Ref<GameButton> ShopButtom;
  engine::Template StarRadius_link;

  // The play of the current level: the board, its tiles and the state of play live there.
  PlayLoop play{*this};
  PlayLoop& Play() override { return play; }

  // Score.
  int _score = 0;
  int BeforeScore = 0;
  int tmpScore = 0;
  int _levelHigh = 0;
  int BeforeHighScore = 0;
  bool newRecord = false;
  engine::Ref<IntervalTimer> lightTimer;
  engine::Ref<engine::SceneObject> NomoreObj;

  // Level flow.
  int _level = 1;
  int Tmp_level = 1;
  engine::Ref<engine::SceneObject> mapSprite;
  engine::Ref<engine::SceneObject> hintSprite;
  engine::Ref<engine::SceneObject> scoresSprite;
  engine::Ref<engine::SceneObject> LevelTipObj;
  engine::Ref<engine::SceneObject> LevelComplete_Obj;
  bool isWaring = false;
  bool Show_ad = false;
  int level_ad = 0;

  // Open dialogs; none while closed.
  engine::Ref<engine::SceneObject> PauseWinObj;
  engine::Ref<engine::SceneObject> ShopObj;
  engine::Ref<engine::SceneObject> GameOverWin_Obj;
  // A help balloon; nothing opens one.
  engine::Ref<engine::SceneObject> TipObj;

  // First activation: the shop button's offer, screen fitting, the level counter back to 1.
  void Start() override;
  // Once: moves the board and the power-up buttons up on screens cut at the bottom.
  void Adaptation();
  // From the scene controller after the page slid in; only the first call acts.
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para) override;
  // Counters, timer, board size, light timer and the button listeners.
  void InitMainUI();
  // A cleared, stopped interval timer under the screen, named Name or "Timer_<ID>".
  IntervalTimer* CreateInterTime(const std::string& Name = "");
  // Prepares and lays the next level of the endless mode.
  void NextLevel();
  // The same with the given level record instead of a fresh one.
  void NextLevel(std::shared_ptr<Level> level);
  // Lays the level's tiles (level 1 when none) and opens its tip.
  void reset(const std::shared_ptr<Level>& ary_level);
  // Lays the tiles of a cell map (one entry per tile cell, row by row; -1 no tile).
  void initMap(const std::vector<int>& ary_map);
  // Fades the board in / out.
  void showGamePlay();
  void hideGamePlay();
  // The level's opening tip; its close starts play.
  void showLevelTip();
  // Start of play: countdown, taps, the first hint pair.
  void LevelTipCloseHandle();
  // The last pair is gone: time bonus, high score saved, the level-complete step.
  void SaveLevel() override;
  // The level complete step has ended: on to the next level.
  void LevelComplete_Out();
  // Drops the board and everything the screen made.
  void ClearMain();
  // ClearMain, the page base's Dispose.
  void Dispose() override;

  // End states and dialogs.
  // Forces the countdown to zero as GameTimer::TimerPerToZero does; nothing calls it.
  void ShowGameTimeToZero();
  // The countdown ran out or the third dead board came: the game ends.
  void timeOutHandle() override;
  // The board fades out and the game over window opens, once.
  void ShowGameOverHandle() override;
  // The game over window is out: back to the menu.
  void GameOverWin_out();
  // The shop button, or a power-up short of gems: opens the shop, or text tip 0 while the
  // earn-gems offer is not available.
  void ShowShopWin() override;
  // The shop is out: play resumes; "app" also starts the earn-gems offer.
  void CloseShopWin(WindowResult Type);
  // The pause button (and Escape in the window): pauses and opens the pause window.
  void PauseHandle();
  // The pause window is out: "Resume" plays on, "Menu" leaves without saving.
  void PauseWinCloseHandle(WindowResult Type);
  // Text tip number Type, unless one is open.
  void ShowTxtTip(int Type);
  // A new high score this game: the banner grows in.
  void showNewRecord();
  // By name from the banner's tweens: shrink it, then remove it.
  void ShowNewScordWindows(const engine::Value& para);
  void CloseNewScordWindows(const engine::Value& para);
  // Pause notes when the player left for the earn-gems offer; resume pays it after 15 s away.
  void OnApplicationPause(bool paused) override;
  // Focus loss and quit keep the level in play (continue_level).
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  // After a link the level in play is kept (continue_level).
  void BoardChanged() override;
  // Keeps the level in play for a continue after a kill or quit, when the switch is on and a
  // board is laid; a shuffle in flight keeps the last state.
  void SaveProgress();
  // Set up by OnInit from a saved level instead of level 1.
  bool continued = false;
  // Help balloons: nothing opens one.
  void ShowTip(engine::ParamsPtr Para) {}
  void CloseHelpTip();

  // A flying score landed: it joins the shown score.
  void FlyScoreEndHandle(CEvent& C_data);
  // Shows the combo number.
  void ShowComboTip(float xx1, float yy1, int tipNum) override;
  // The removal effect at a world position.
  void showExpAtPos(float xx, float yy, int Type) override;
  // The score and its counter; setting it tweens the counter and handles a new record.
  int score() const { return _score; }
  void score(int value);
  // The shown high score and its counter.
  int levelHigh() const { return _levelHigh; }
  void levelHigh(int value);
  // The addNum step of a counter change of diff.
  static int AddNumOf(int diff);
  // The notice has closed: shuffle.
  void CloseNoMore();

  // Plays sound number SoundId on the scene's sound player, when there is one.
  void PlaySound(int SoundId, float v, float wait = 0) override;
  // This screen's handle as the component the tiles, timer and windows keep.
  engine::Ref<engine::Component> Self() { return engine::Ref<engine::Component>(this); }

  // The play loop's screen: the countdown, the effects, the link line and the dead-board notice.
  void AddTime(float units) override;
  void SubTime(float units) override;
  void PauseTime() override;
  void ResumeTime() override;
  void ShowFlyScore(int Tmp, float x, float y) override;
  void ShowWrongPair(Tile& tapped, Tile* first) override;
  void ShowHintStar(engine::Vec3 pos) override;
  void GemsChanged() override;
  engine::SceneObject* NewLinkLine() override;
  engine::SceneObject* NewLinkPiece(engine::SceneObject* line, int kind, engine::Vec3 at) override;
  void StartLightTimer(float seconds) override;
  void ShowNoMoreNotice() override;

  bool IsGameScreen() const override { return true; }

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

 private:
  // Whether the light timer is counting (a link line is shown).
  bool LinkShown() const;
  // Hides / shows the board under a dialog: transparent and untouchable, or back.
  void HideBoard();
  void ShowBoard();
};
