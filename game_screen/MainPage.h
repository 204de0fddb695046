#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "board/CellPair.h"
#include "board/Level.h"
#include "board/LinkPath.h"
#include "board/TileHost.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "events/CEvent.h"
#include "game_screen/TimerHost.h"
#include "pages/PageInterface.h"
#include "windows/WindowHost.h"

class GameButton;
class GameScoreScript;
class GameTimer;
class HammerScript;
class IntervalTimer;
class Tile;

// The game screen: holds the board of the current level and plays levels one after another.
// Its board members (selection and scoring, the link line, hints and shuffles, power-ups) live
// in the board/ sources named after them; its level flow in LevelFlow.cpp, its dialogs and end
// states in Dialogs.cpp.
class MainPage : public PageInterface, public TileHost, public TimerHost, public WindowHost {
 public:
  // isPause true, level 1, combo 1.
  MainPage();

  // Scene templates and parts, set by the game screen template.
  engine::Template PauseWin_link;
  engine::Template clearAnim_link;
  engine::Template TxtTip_link;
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
  engine::Template LevelTip_link;
  // Link-line pieces: kind k uses entry k - 1.
  std::vector<engine::Template> TileSkin_link;
  engine::Template FlyScore_link;
  engine::Template GameOverWin_link;
  engine::Ref<GameButton> PauseObj;
  engine::Ref<GameButton> ShopButtom;
  engine::Template LevelComplete_link;
  engine::Template Nomore_link;
  engine::Template StarRadius_link;
  engine::Template Shop_link;
  engine::Template record_link;

  // The board model of the current level; none before the first level and during a shuffle
  // (mapData and TileMap are then dropped).
  std::unique_ptr<BoardModel> board;
  // Whether TileMap exists (it is dropped while a shuffle is under way).
  bool hasTileMap = false;
  int xNum = 0;
  int yNum = 0;
  int xLen = 0;
  int yLen = 0;
  int tWidth = 0;
  int tHeight = 0;
  int mapWidth = 0;
  int mapHeight = 0;
  // Tiles still on the board.
  int endCount = 0;

  // Play state.
  engine::Ref<Tile> selectA;
  engine::Ref<Tile> selectB;
  bool can_select = false;
  bool _isGame = false;
  bool isPause = true;
  bool isGameEnd = false;
  bool _hammer_in_hand = false;
  bool _isHint = false;
  int combConut = 1;
  // Engine time of the last link; 0 until the first.
  double timer = 0;
  float combtimer = 0;
  int _score = 0;
  int BeforeScore = 0;
  int tmpScore = 0;
  int _levelHigh = 0;
  int BeforeHighScore = 0;
  bool newRecord = false;
  engine::Ref<IntervalTimer> lightTimer;
  engine::Ref<engine::SceneObject> _linkSprite;

  // Hint and dead board.
  std::optional<CellPair> hintA;
  std::optional<CellPair> hintB;
  int NoMoreTimes = 0;
  int sufferNum = 0;
  engine::Ref<engine::SceneObject> NomoreObj;

  // Level flow.
  int _level = 1;
  int Tmp_level = 1;
  std::shared_ptr<Level> curLevel;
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
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX, engine::ParamsPtr Para);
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
  void SaveLevel();
  // The level complete step has ended: on to the next level.
  void LevelComplete_Out() override;
  // Drops the board and everything the screen made.
  void ClearMain();
  // ClearMain, the page base's Dispose.
  void Dispose();

  // End states and dialogs.
  // The countdown ran out or the third dead board came: the game ends.
  void timeOutHandle() override;
  // The board fades out and the game over window opens, once.
  void ShowGameOverHandle();
  // The game over window is out: back to the menu.
  void GameOverWin_out() override;
  // The shop button, or a power-up short of gems: opens the shop, or text tip 0 while the
  // earn-gems offer is not available.
  void ShowShopWin();
  // The shop is out: play resumes; "app" also starts the earn-gems offer.
  void CloseShopWin(const std::string& Type) override;
  // The pause button (and Escape in the window): pauses and opens the pause window.
  void PauseHandle();
  // The pause window is out: "Resume" plays on, "Menu" leaves without saving.
  void PauseWinCloseHandle(const std::string& Type) override;
  // Text tip number Type, unless one is open.
  void ShowTxtTip(int Type);
  // A new high score this game: the banner grows in.
  void showNewRecord();
  // By name from the banner's tweens: shrink it, then remove it.
  void ShowNewScordWindows(const engine::Value& para);
  void CloseNewScordWindows(const engine::Value& para);
  // Pause notes when the player left for the earn-gems offer; resume pays it after 15 s away.
  void OnApplicationPause(bool paused) override;
  // Help balloons: nothing opens one.
  void ShowTip(engine::ParamsPtr Para) {}
  void CloseHelpTip();

  // Window calls answered by the page base.
  void PlayButtonSound() override { PageInterface::PlayButtonSound(); }
  void MusicSelectHandle() override { PageInterface::MusicSelectHandle(); }
  void SoundSelectHandle() override { PageInterface::SoundSelectHandle(); }
  void FeedBackHandle() override { PageInterface::FeedBackHandle(); }
  void showTuijianApp(bool Show) override { PageInterface::showTuijianApp(Show); }
  void ShowPopUpRate(bool Show) override { PageInterface::ShowPopUpRate(Show); }

  // Board model forwarders.
  std::string FindName(int i, int j) override;
  int FindI(const std::string& Name) const;
  int FindJ(const std::string& Name) const;
  // The tile of that name, none when absent (or while the tiles are in a shuffle flight).
  Tile* GetTile(const std::string& Name) const;
  void SetTile(const std::string& Name, Tile* g);
  void RemoveTile(const std::string& Name) override;
  int GetMapXY(int i, int j) const;
  static int Get2AryInt(std::span<const CellPair> tmpAry, int rowIndex, int colIndex);
  static void Set2AryInt(std::span<CellPair> tmpAry, int rowIndex, int colIndex, int str);
  bool check1(int i, int j, int k) const;
  std::optional<std::vector<CellPair>> getTypeMap(int Type) const;
  std::optional<LinkPath> isLinkable(int ary_1, int ary_2, int ary_3, int ary_4) const;
  std::vector<std::vector<CellPair>> pathFilter(
      const std::vector<std::vector<CellPair>>& ary_1) const;
  std::optional<LinkPair> getLink() const;
  // Every tile now on the board, in the table's order.
  std::vector<Tile*> Tiles() const;
  // World position of cell (i, j): where a tile of that cell stands.
  engine::Vec3 CellWorld(int i, int j) const;

  // Selection, matching and scoring.
  // A tile was touched: the two-tap protocol.
  void selectTile(Tile& target_mc) override;
  // Links and removes a pair of like tiles when a route joins them.
  bool checkAB(Tile& ary_tile1, Tile& ary_tile2);
  // The time penalty of a wrong tap.
  void linkErrorHandle(engine::Vec3 pos);
  // Unmarks the highlighted hint.
  void clearHint();
  // Sends a score flying from a tile to the score counter; add gives the combo time bonus.
  void flyScore(int Tmp, float pos_x, float pos_y, bool add);
  // A flying score landed: it joins the shown score.
  void FlyScoreEndHandle(CEvent& C_data);
  // Shows the combo number.
  void ShowComboTip(float xx1, float yy1, int tipNum);
  // The removal effect at a world position.
  void showExpAtPos(float xx, float yy, int Type) override;
  // End of a link, by name from the light timer.
  void doLightTimerEnd();
  // The score and its counter; setting it tweens the counter and handles a new record.
  int score() const { return _score; }
  void score(int value);
  // The shown high score and its counter.
  int levelHigh() const { return _levelHigh; }
  void levelHigh(int value);
  // The addNum step of a counter change of diff.
  static int AddNumOf(int diff);

  // Link line.
  // Draws the line along a full path (both end cells included) and starts the light timer.
  void drawLink(Tile* tileA, Tile* tileB, const LinkPath& path);
  // Turns a stub piece to ary_4 degrees and shifts it 0.24 towards its neighbour.
  void turnRotate(engine::SceneObject* ary_1, int ary_2, int ary_3, float ary_4);

  // Hint, dead board and shuffle.
  // Finds the hint pair, or handles a dead board; Type 1 also resumes play.
  void setHitTile(int Type);
  // The Search button: pay and highlight the hint.
  void SearchHandle();
  // Highlights the hint pair and adds 1 to the timer.
  void CreateHint();
  // Another tile with tmp's picture, or none.
  Tile* GetAnotherTile(const Tile& tmp) const;
  // Pauses and opens the dead-board notice.
  void showNoMoreUI();
  // The notice has closed: shuffle.
  void CloseNoMore() override;
  // Shuffles the tiles two by two.
  void reflash();
  // A shuffled tile landed in the cell of Name.
  void SufferComplete(const std::string& Name, Tile& tile) override;
  // The Refresh button: pay and shuffle.
  void FrushBoard();

  // Power-ups.
  // Checks the state and charges the power-up's price; false charges nothing.
  bool CanyDrag(const std::string& Name);
  // Gives the power-up's price back.
  void ResumeGemsNum(const std::string& Name);
  // The tile whose 50-pixel square holds the world point, or none.
  Tile* GetTileByPostion(engine::Vec3 pos) const;
  // Removes tmp and another tile with its picture (the hammer).
  void HumerToTile(Tile& tmp);
  // A random tile of the board, or none.
  Tile* GetRamTile() const;
  // Removes a random pair (the bomb).
  void BombHandle();

  // Plays sound number SoundId on the scene's sound player, when there is one.
  void PlaySound(int SoundId, float v, float wait = 0);
  // This screen's handle as the component the tiles, timer and windows keep.
  engine::Ref<engine::Component> Self() { return engine::Ref<engine::Component>(this); }

  bool IsGameScreen() const override { return true; }

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

 private:
  // Removes a pair outright (hammer and bomb): cells emptied, both tiles gone at the next frame.
  void CrushPair(Tile& a, Tile& b);
  // After a hammer or bomb removal: the level ends when the board is empty, or the game over
  // comes when time ran out.
  void AfterCrush();
  // Whether the light timer is counting (a link line is shown).
  bool LinkShown() const;
  // Hides / shows the board under a dialog: transparent and untouchable, or back.
  void HideBoard();
  void ShowBoard();
  // Disposes the window on o, when there is one, and clears the handle.
  static void CloseWindow(engine::Ref<engine::SceneObject>& o);
};
