#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "board/CellPair.h"
#include "board/HammerHost.h"
#include "board/Level.h"
#include "board/LinkPath.h"
#include "board/TileHost.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class PlayScreen;
class Tile;

// The play of one board: the board model with its tiles, the two-tap selection and its scoring,
// the link line, hints, dead boards and shuffles, and the power-ups. It holds no scene object of
// its own and reaches the screen only through PlayScreen. The game screen owns one; its tiles and
// its hammer call the loop as their TileHost and HammerHost, and the screen reads the state of
// play from here.
class PlayLoop : public TileHost, public HammerHost {
 public:
  // Plays on screen; screen must outlive the loop.
  explicit PlayLoop(PlayScreen& screen) : screen(screen) {}
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // The board model of the current level; none before the first level and after the screen
  // cleared it (during a shuffle mapData and TileMap are dropped instead).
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
  // The level in play; none before the first.
  std::shared_ptr<Level> curLevel;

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
  engine::Ref<engine::SceneObject> _linkSprite;
  // In play and taking taps: both _isGame and can_select; setting it sets both.
  bool isPlay() const { return _isGame && can_select; }
  void isPlay(bool value) { _isGame = can_select = value; }

  // Hint and dead board.
  std::optional<CellPair> hintA;
  std::optional<CellPair> hintB;
  int NoMoreTimes = 0;
  int sufferNum = 0;

  // Board and tile sizes and the combo window from GameConfig.
  void InitSizes();
  // A fresh empty board for level: paused, nothing selected, no hint, taps refused.
  void NewBoard(std::shared_ptr<Level> level);
  // Drops the board, the level and the selection.
  void Clear();
  // Lays the tiles of a cell map (one entry per tile cell, row by row; -1 no tile): instances of
  // Tile_link under parent, each reporting to host (a TileHost).
  void initMap(const std::vector<int>& ary_map, const engine::Template& Tile_link,
               engine::SceneObject* parent, engine::Ref<engine::Component> host);

  // Board model.
  std::string FindName(int i, int j) override;
  static int FindI(const std::string& Name);
  static int FindJ(const std::string& Name);
  // The tile of that name, none when absent (or while the tiles are in a shuffle flight).
  Tile* GetTile(const std::string& Name) const;
  void SetTile(const std::string& Name, Tile* g);
  void RemoveTile(const std::string& Name) override;
  int GetMapXY(int i, int j) const { return board->GetMapXY(i, j); }
  static int Get2AryInt(std::span<const CellPair> tmpAry, int rowIndex, int colIndex);
  static void Set2AryInt(std::span<CellPair> tmpAry, int rowIndex, int colIndex, int str);
  bool check1(int i, int j, int k) const { return board->check1(i, j, k); }
  std::optional<std::vector<CellPair>> getTypeMap(int Type) const;
  std::optional<LinkPath> isLinkable(int ary_1, int ary_2, int ary_3, int ary_4) const;
  std::vector<std::vector<CellPair>> pathFilter(
      const std::vector<std::vector<CellPair>>& ary_1) const;
  // The first linkable pair; none when dead or while the map is dropped.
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
  // Sends a score flying from a tile; add gives the combo time bonus.
  void flyScore(int Tmp, float pos_x, float pos_y, bool add);
  // End of a link: the line goes, taps are accepted, and the level or the game may end.
  void doLightTimerEnd();

  // Link line.
  // Draws the line along a full path (both end cells included) and starts the light timer.
  void drawLink(Tile* tileA, Tile* tileB, const LinkPath& path);
  // Turns a stub piece to ary_4 degrees and shifts it 0.24 towards its neighbour.
  static void turnRotate(engine::SceneObject* ary_1, int ary_2, int ary_3, float ary_4);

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
  // Shuffles the tiles two by two.
  void reflash();
  // A shuffled tile landed in the cell of Name.
  void SufferComplete(const std::string& Name, Tile& tile) override;
  // The Refresh button: pay and shuffle.
  void FrushBoard();

  // Power-ups.
  // Checks the state and charges the power-up's price; false charges nothing.
  bool CanyDrag(const std::string& Name) override;
  // Gives the power-up's price back.
  void ResumeGemsNum(const std::string& Name) override;
  // The tile whose 50-pixel square holds the world point, or none.
  Tile* GetTileByPostion(engine::Vec3 pos) const override;
  // Removes tmp and another tile with its picture (the hammer).
  void HumerToTile(Tile& tmp) override;
  // A random tile of the board, or none.
  Tile* GetRamTile() const;
  // Removes a random pair (the bomb).
  void BombHandle();
  bool HammerInHand() const override { return _hammer_in_hand; }
  void HammerInHand(bool inHand) override { _hammer_in_hand = inHand; }

  // A tile vanished: the screen shows its removal effect.
  void showExpAtPos(float x, float y, int Type) override;
  // On the screen's sound player.
  void PlaySound(int SoundId, float v, float wait = 0) override;

 private:
  // A random order for the shuffle's pairs; with the solvable-deals switch on, drawn again until
  // the board it leaves can be cleared, within LevelData::kDealTries draws.
  std::vector<Tile*> ShuffleOrder(const std::vector<Tile*>& tiles) const;
  // Removes a pair outright (hammer and bomb): cells emptied, both tiles gone at the next frame.
  void CrushPair(Tile& a, Tile& b);
  // After a hammer or bomb removal: the board is saved, then EndIfDone.
  void AfterCrush();
  // After a pair went (a link's line gone, a hammer or a bomb): the level ends when the board is
  // empty, or the game over comes when time ran out.
  void EndIfDone();

  PlayScreen& screen;
};
