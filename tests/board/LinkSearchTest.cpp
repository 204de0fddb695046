/*
 * Pins down the link search of the board model with hand-drawn boards: which tiles join, which
 * route is returned, and which pair is offered first. Route cases pass through one checker, which
 * compares the model's answer and that of a plain reference search with the same expected path, so
 * both must agree with the drawing. Later tests take the steps behind the search one at a time:
 * ordering by length, filtering blocked candidates and listing the reachable tiles of a type. The
 * final one covers the search for any pair. Cells are (column, row), counted from the top left,
 * and letters stand for types from a = 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BoardText.h"
#include "PlainLinkSearch.h"
#include "board/BoardModel.h"
#include "common/CleanState.h"
#include "data/GameConfig.h"

namespace {

using Cells = std::vector<CellPair>;

Cells Join(Cells a, const Cells& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

BoardModel EmptyWith(std::initializer_list<CellPair> tiles) {
  BoardModel board;
  for (CellPair c : tiles) Put(board, c, 0);
  return board;
}

BoardModel FullWith(std::initializer_list<CellPair> tiles,
                    std::initializer_list<CellPair> holes = {}) {
  // Holes are cut before the tiles are laid, so a cell named in both lists ends up with a tile.
  // The outer ring, columns 0 and 9 and rows 0 and 11, stays empty even on a full board and can
  // carry a route.
  BoardModel board = FullBoard(22);
  for (CellPair c : holes) Put(board, c, -1);
  for (CellPair c : tiles) Put(board, c, 0);
  return board;
}

struct RouteCase {
  const char* name;
  BoardModel board;
  CellPair a, b;
  // The inner cells in walking order from a to b, without the end tiles. An empty list means the
  // tiles touch and link directly; nullopt means there is no link. In the tables these are written
  // Cells{} and {}, which must not be mixed up.
  std::optional<Cells> path;
};

class LinkSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }

  static void Check(const RouteCase& c) {
    std::optional<LinkPath> got = c.board.isLinkable(c.a[0], c.a[1], c.b[0], c.b[1]);
    // The fatal check guards the dereference of c.path below. It leaves only this function, so the
    // caller's loop goes on to the remaining cases.
    ASSERT_EQ(got.has_value(), c.path.has_value()) << c.name << Picture(c.board);
    if (got) {
      EXPECT_EQ(Cells(got->begin(), got->end()), *c.path) << c.name << Picture(c.board);
    }
    // The plain reference agrees, so a case that is wrong here is wrong in the rules' reading too.
    std::optional<plain::Path> ref = plain::isLinkable(c.board, c.a[0], c.a[1], c.b[0], c.b[1]);
    EXPECT_EQ(ref, c.path) << c.name << " (reference)";
  }
};

TEST_F(LinkSearchTest, JoinsTilesByUpToThreeSegmentsThroughEmptyCells) {
  // Three segments allow two turns. The lane from (2, 2) to (5, 4) runs right, down, right and
  // links; the one to (4, 5) runs right, down, right, down, which is three turns and gives
  // nothing. Likewise (1, 1) to (8, 10) on a full board would go up, right, down and left round
  // the ring. Swapping the end tiles reverses the path, as the two walks along ring column 0 show.
  const RouteCase cases[] = {
      {"side by side", EmptyWith({{3, 3}, {4, 3}}), {3, 3}, {4, 3}, Cells{}},
      {"one above the other", EmptyWith({{3, 3}, {3, 4}}), {3, 4}, {3, 3}, Cells{}},
      {"neighbours on a full board", FullWith({{5, 5}, {5, 6}}), {5, 5}, {5, 6}, Cells{}},
      {"same row, gap", EmptyWith({{2, 5}, {6, 5}}), {2, 5}, {6, 5}, Line({3, 5}, {5, 5})},
      {"same column, gap", EmptyWith({{4, 2}, {4, 6}}), {4, 6}, {4, 2}, Line({4, 5}, {4, 3})},
      {"one turn, open board",
       EmptyWith({{2, 2}, {5, 6}}),
       {2, 2},
       {5, 6},
       Join(Line({2, 3}, {2, 6}), Line({3, 6}, {4, 6}))},
      {"two turns through a carved lane",
       FullWith({{2, 2}, {5, 4}}, {{3, 2}, {3, 3}, {3, 4}, {4, 4}}),
       {2, 2},
       {5, 4},
       Cells{{3, 2}, {3, 3}, {3, 4}, {4, 4}}},
      {"ring column 0", FullWith({{1, 2}, {1, 7}}), {1, 2}, {1, 7}, Line({0, 2}, {0, 7})},
      {"ring column 0, walked from the lower tile",
       FullWith({{1, 2}, {1, 7}}),
       {1, 7},
       {1, 2},
       Line({0, 7}, {0, 2})},
      {"ring column 9", FullWith({{8, 3}, {8, 9}}), {8, 3}, {8, 9}, Line({9, 3}, {9, 9})},
      {"ring row 0", FullWith({{2, 1}, {6, 1}}), {2, 1}, {6, 1}, Line({2, 0}, {6, 0})},
      {"ring row 11", FullWith({{1, 10}, {8, 10}}), {1, 10}, {8, 10}, Line({1, 11}, {8, 11})},
      {"opposite corners need three turns", FullWith({{1, 1}, {8, 10}}), {1, 1}, {8, 10}, {}},
      {"left column to bottom row needs three turns",
       FullWith({{1, 1}, {2, 10}}),
       {1, 1},
       {2, 10},
       {}},
      {"three turns through a carved lane",
       FullWith({{2, 2}, {4, 5}}, {{3, 2}, {3, 3}, {4, 3}, {4, 4}}),
       {2, 2},
       {4, 5},
       {}},
      {"walled in", FullWith({{3, 4}, {6, 7}}), {3, 4}, {6, 7}, {}},
      {"same cell", EmptyWith({{3, 3}}), {3, 3}, {3, 3}, {}},
  };
  for (const RouteCase& c : cases) Check(c);
}

TEST_F(LinkSearchTest, AmongEquallyShortRoutesTwoOrThreeSurvivorsPickTheLastFourOrMoreTheFirst) {
  // The tie-break depends on how many candidates are clear. On the first board the routes down
  // column 3 and down column 4 both have 4 inner cells, and the later one, column 4, wins. On the
  // open board columns 0 and 1 give longer routes and the block at (2, 3) closes column 2, so
  // column 3 is the first of the shortest and wins, although column 4 is just as short.
  const RouteCase cases[] = {
      {"two survivors, both shortest: the later",
       BoardFromRows({
           "..........",
           ".########.",
           ".#a..####.",
           ".##..####.",
           ".##..a###.",
           ".########.",
           ".########.",
           ".########.",
           ".########.",
           ".########.",
           ".########.",
           "..........",
       }),
       {2, 2},
       {5, 4},
       Cells{{3, 2}, {4, 2}, {4, 3}, {4, 4}}},
      {"three survivors, the last longer: the later of the two shortest",
       BoardFromRows({
           "..........",
           ".########.",
           ".#a.....#.",
           ".##..##.#.",
           ".##..a..#.",
           ".########.",
           ".########.",
           ".########.",
           ".########.",
           ".########.",
           ".########.",
           "..........",
       }),
       {2, 2},
       {5, 4},
       Cells{{3, 2}, {4, 2}, {4, 3}, {4, 4}}},
      {"twelve survivors, two longer ones first: the first shortest",
       BoardFromRows({
           "..........",
           "..........",
           "..a.......",
           "..#.......",
           ".....a....",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
       }),
       {2, 2},
       {5, 4},
       Cells{{3, 2}, {3, 3}, {3, 4}, {4, 4}}},
  };
  for (const RouteCase& c : cases) Check(c);
}

TEST_F(LinkSearchTest, SortByLenNeverAnswersEqual) {
  Cells two = {{1, 1}, {1, 2}}, twoMore = {{5, 5}, {5, 6}}, three = {{1, 1}, {1, 2}, {1, 3}};
  EXPECT_EQ(BoardModel::SortByLen::Compare(two, three), -1);
  EXPECT_EQ(BoardModel::SortByLen::Compare(three, two), 1);
  // Two paths of length 2 give 1 whichever comes first, so each claims to belong after the other.
  // That is not the strict weak ordering std::sort requires, and it leaves the order of ties to
  // the sorting steps themselves.
  EXPECT_EQ(BoardModel::SortByLen::Compare(two, twoMore), 1);
  EXPECT_EQ(BoardModel::SortByLen::Compare(twoMore, two), 1);
}

TEST_F(LinkSearchTest, PathFilterKeepsClearCandidatesInOrder) {
  BoardModel board = EmptyWith({{4, 4}});
  // The third candidate starts on a free cell and ends on the tile at (4, 4), so looking at the
  // first cell alone would wrongly keep it. The empty candidate, the route between touching tiles,
  // has no cell that could be blocked and must survive.
  std::vector<Cells> candidates = {{{3, 4}, {3, 5}}, {}, {{4, 3}, {4, 4}}, {{0, 0}}};
  std::vector<Cells> expected = {{{3, 4}, {3, 5}}, {}, {{0, 0}}};
  EXPECT_EQ(board.pathFilter(candidates), expected);
}

TEST_F(LinkSearchTest, TypeMapListsReachableCellsColumnByColumnOrNone) {
  BoardModel board = BoardFromRows({
      "..........",
      ".bcb......",
      ".cac....a.",
      ".bcb......",
      "......aa..",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
      "..........",
  });
  struct Case {
    int type;
    std::optional<Cells> cells;
  };
  const Case cases[] = {
      // (2, 2) is walled in by type c; the touching pair (6, 4), (7, 4) counts by each other.
      {0, Cells{{6, 4}, {7, 4}, {8, 2}}},
      {1, Cells{{1, 1}, {1, 3}, {3, 1}, {3, 3}}},
      {2, Cells{{1, 2}, {2, 1}, {2, 3}, {3, 2}}},
      {3, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(board.getTypeMap(c.type), c.cells) << c.type;
  // All four neighbours of (2, 2) hold type 2. Seen as type 0 the cell has neither an empty side
  // nor a like neighbour; seen as type 2 it touches its own kind and passes.
  EXPECT_FALSE(board.check1(2, 2, 0));
  EXPECT_TRUE(board.check1(2, 2, 2));
}

TEST_F(LinkSearchTest, GetLinkAnswersTheLowestTypeThenTheEarliestPairOrNone) {
  struct Case {
    const char* name;
    BoardModel board;
    std::optional<LinkPair> pair;
  };
  // Type c at (1, 1) and (3, 3) is boxed in by single tiles k, l, m, n: no route of three
  // segments reaches (3, 3) from its open sides.
  const Case cases[] = {
      {"only types 4 and 9 link; the type-9 pair lies first in column order",
       BoardFromRows({
           "..........",
           ".ck.......",
           ".l.n...e..",
           "..mc......",
           "..........",
           ".....j....",
           "..........",
           ".....j....",
           "........e.",
           "..........",
           "..........",
           "..........",
       }),
       LinkPair{CellPair{7, 2}, CellPair{8, 8}}},
      {"the walled-in tile of the lowest type is never offered",
       BoardFromRows({
           "..........",
           ".bcb......",
           ".cac....a.",
           ".bcb......",
           "..........",
           "..........",
           ".......a..",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
       }),
       LinkPair{CellPair{7, 6}, CellPair{8, 2}}},
      {"dead board",
       BoardFromRows({
           "..........",
           ".ck.......",
           ".l.n......",
           "..mc......",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
           "..........",
       }),
       std::nullopt},
      {"empty board", BoardModel(), std::nullopt},
  };
  // These checks are not fatal, so a wrong answer from the model does not hide what the reference
  // says, and every board is still tried.
  for (const Case& c : cases) {
    EXPECT_EQ(c.board.getLink(), c.pair) << c.name << Picture(c.board);
    EXPECT_EQ(plain::getLink(c.board), c.pair) << c.name << " (reference)";
  }
}

}  // namespace
