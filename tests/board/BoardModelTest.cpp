/*
 * Checks the board's cell map, size limits, tile names, tile table and pair lists without any
 * play. Cells are stored row by row at i + j * xLen, and a tile's name is the key under which the
 * table keeps its scene object. Board sizes come from GameConfig, which is shared static state, so
 * each test that builds a board resets everything first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "common/CleanState.h"
#include "data/GameConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {

TEST(BoardModel, StartsAsAnEmptyTenByTwelveMap) {
  ResetAllState();
  BoardModel board;
  EXPECT_EQ(board.xLen, 10);
  EXPECT_EQ(board.yLen, 12);
  EXPECT_EQ(board.mapData, std::vector<int>(120, -1));
  EXPECT_TRUE(board.TileMap.empty());
  board.mapData[3 + 7 * 10] = 4;
  EXPECT_EQ(board.GetMapXY(3, 7), 4);
}

TEST(BoardModel, RefusesSizesBeyondTheSearchBuffers) {
  ResetAllState();
  struct Case {
    int* field;
    int value;
  };
  // The side values are one past what the constructor takes. A side of kMaxSide - 2 still fits,
  // because the board adds an empty border cell at both ends: 8 tiles across make an xLen of 10.
  const Case cases[] = {{&GameConfig::xNum, BoardModel::kMaxSide - 1},
                        {&GameConfig::yNum, BoardModel::kMaxSide - 1},
                        {&GameConfig::typeNum, BoardModel::kMaxTypes + 1}};
  for (const Case& c : cases) {
    // Only one field may be out of range per case, or a field left over from the case before could
    // cause the throw.
    GameConfig::Reset();
    *c.field = c.value;
    EXPECT_THROW(BoardModel(), std::length_error) << c.value;
  }
  GameConfig::Reset();
  GameConfig::xNum = BoardModel::kMaxSide - 2;
  GameConfig::yNum = BoardModel::kMaxSide - 2;
  EXPECT_NO_THROW(BoardModel());
}

// Y carries i and X carries j, so cell (3, 7) is gamessY3X7. The two-digit cases fail a parser
// that reads a single digit.
TEST(BoardModel, TileNamesRoundTrip) {
  struct Case {
    int i, j;
    const char* name;
  };
  const Case cases[] = {{3, 7, "gamessY3X7"},
                        {1, 1, "gamessY1X1"},
                        {8, 10, "gamessY8X10"},
                        {0, 11, "gamessY0X11"},
                        {12, 0, "gamessY12X0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(BoardModel::FindName(c.i, c.j), c.name);
    EXPECT_EQ(BoardModel::FindI(c.name), c.i) << c.name;
    EXPECT_EQ(BoardModel::FindJ(c.name), c.j) << c.name;
  }
}

// Both numbers must be there, Y before X: gamessY3 has a Y number, yet FindI still answers -1.
TEST(BoardModel, NamesWithoutNumbersReadAsMinusOne) {
  const char* names[] = {"gamess", "gamessYX", "gamessY3", "X3Y4", ""};
  for (const char* name : names) EXPECT_EQ(BoardModel::FindI(name), -1) << name;
  EXPECT_EQ(BoardModel::FindJ("gamessY3"), -1);
  EXPECT_EQ(BoardModel::FindJ("gamessYX"), -1);
}

TEST(BoardModel, TileTableReplacesRemovesAndAnswersEmptyForUnknownOrDestroyedTiles) {
  ResetAllState();
  engine::Scene scene;
  engine::SceneObject* first = scene.Create("gamessY1X1");
  engine::SceneObject* second = scene.Create("gamessY1X1");
  BoardModel board;
  board.SetTile("gamessY1X1", first);
  board.SetTile("gamessY1X1", second);
  EXPECT_EQ(board.TileMap.size(), 1u);
  EXPECT_EQ(board.GetTile("gamessY1X1").get(), second);
  EXPECT_TRUE(board.GetTile("gamessY2X1").empty());

  board.RemoveTile("gamessY2X1");
  EXPECT_EQ(board.TileMap.size(), 1u);
  // Nothing has removed the entry yet, so GetTile itself has to notice that the object is gone.
  second->Destroy();
  scene.Frame(0.02);
  EXPECT_TRUE(board.GetTile("gamessY1X1").empty());
  board.RemoveTile("gamessY1X1");
  EXPECT_TRUE(board.TileMap.empty());
}

TEST(BoardModel, PairListsReadAndWriteByIndexAndPathsWidenWithTheirEnds) {
  LinkPath path;
  path.push_back({3, 2});
  path.push_back({4, 2});
  path.push_front({2, 2});
  path.push_back({5, 2});
  EXPECT_EQ(std::vector<CellPair>(path.begin(), path.end()),
            (std::vector<CellPair>{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));
  EXPECT_EQ(BoardModel::Get2AryInt(path, 3, 0), 5);
  std::vector<CellPair> pair = {{1, 2}, {3, 4}};
  BoardModel::Set2AryInt(pair, 1, 1, 9);
  EXPECT_EQ(BoardModel::Get2AryInt(pair, 1, 1), 9);
  EXPECT_EQ(BoardModel::Get2AryInt(pair, 0, 1), 2);
}

}  // namespace
