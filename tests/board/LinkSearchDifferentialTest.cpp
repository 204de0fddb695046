#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

#include "BoardText.h"
#include "PlainLinkSearch.h"
#include "board/BoardModel.h"
#include "common/CleanState.h"
#include "data/GameConfig.h"

namespace {

constexpr int kW = 10;
constexpr int kH = 12;
constexpr int kCells = kW * kH;

// Fewest steps from a source cell to every occupied cell over empty cells, with at most two
// changes of direction and never leaving the map; -1 when out of reach. A plain breadth-first
// search over (cell, heading, turns), written without the candidate routes of the board model.
class TurnLimitedSearch {
 public:
  // Plain arrays and no helpers: this runs for every one of the random boards, also unoptimised
  // under the sanitizers.
  int steps[kCells];

  void Run(const std::vector<int>& mapData, int sx, int sy) {
    const int* map = mapData.data();
    for (int& s : steps) s = -1;
    for (bool& s : seen) s = false;
    static const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    int head = 0, tail = 0;
    for (int d = 0; d < 4; ++d) Reach(map, sx, sy, sx + dx[d], sy + dy[d], d, 0, 1, tail);
    while (head < tail) {
      State s = queue[head++];
      for (int d = 0; d < 4; ++d) {
        if (d == (s.dir + 2) % 4) continue;
        int turns = s.turns + (d != s.dir);
        if (turns <= 2) Reach(map, sx, sy, s.x + dx[d], s.y + dy[d], d, turns, s.dist + 1, tail);
      }
    }
  }

 private:
  struct State {
    int x, y, dir, turns, dist;
  };

  void Reach(const int* map, int sx, int sy, int x, int y, int dir, int turns, int dist,
             int& tail) {
    if (x < 0 || x >= kW || y < 0 || y >= kH || (x == sx && y == sy)) return;
    int cell = x + y * kW;
    if (map[cell] != -1) {
      if (steps[cell] < 0) steps[cell] = dist;
      return;
    }
    int id = (cell * 4 + dir) * 3 + turns;
    if (seen[id]) return;
    seen[id] = true;
    queue[tail++] = {x, y, dir, turns, dist};
  }

  bool seen[kCells * 4 * 3];
  State queue[kCells * 4 * 3];
};

// Empty, inside the map, one step apart from A through the path to B, at most three segments.
testing::AssertionResult ValidRoute(const BoardModel& board, CellPair a, CellPair b,
                                    const LinkPath& path) {
  int turns = 0, lastDir = -1;
  CellPair p = a;
  for (int k = 0; k <= path.size(); ++k) {
    CellPair q = k < path.size() ? path[k] : b;
    if (k < path.size()) {
      if (q[0] < 0 || q[0] >= kW || q[1] < 0 || q[1] >= kH)
        return testing::AssertionFailure() << "cell outside the map";
      if (board.GetMapXY(q[0], q[1]) != -1) return testing::AssertionFailure() << "occupied cell";
    }
    int ddx = q[0] - p[0], ddy = q[1] - p[1];
    if (std::abs(ddx) + std::abs(ddy) != 1) return testing::AssertionFailure() << "gap in route";
    int dir = ddx == 1 ? 0 : ddy == 1 ? 1 : ddx == -1 ? 2 : 3;
    if (lastDir >= 0 && dir != lastDir) ++turns;
    lastDir = dir;
    p = q;
  }
  if (turns > 2) return testing::AssertionFailure() << turns << " turns";
  return testing::AssertionSuccess();
}

void TileCells(const BoardModel& board, std::vector<CellPair>& cells) {
  cells.clear();
  for (int i = 0; i < kW; ++i)
    for (int j = 0; j < kH; ++j)
      if (board.GetMapXY(i, j) != -1) cells.push_back({i, j});
}

// Puts `count` random picks of the entries in front, like the first steps of a shuffle.
void ShuffleFront(std::vector<CellPair>& cells, int count, std::mt19937& rng) {
  int size = static_cast<int>(cells.size());
  for (int k = 0; k < count && k < size; ++k) {
    int pick = std::uniform_int_distribution<int>(k, size - 1)(rng);
    CellPair c = cells[k];
    cells[k] = cells[pick];
    cells[pick] = c;
  }
}

// Any tile count from none to a full board, with 1 to 23 picture types in use. Refills the given
// board so the hundred thousand boards cost no allocations.
void RandomBoard(std::mt19937& rng, BoardModel& board) {
  static std::vector<CellPair> slots;
  if (slots.empty())
    for (int i = 1; i <= board.xNum; ++i)
      for (int j = 1; j <= board.yNum; ++j) slots.push_back({i, j});
  std::fill(board.mapData.begin(), board.mapData.end(), -1);
  int tiles = std::uniform_int_distribution<int>(0, static_cast<int>(slots.size()))(rng);
  ShuffleFront(slots, tiles, rng);
  int types = std::uniform_int_distribution<int>(1, 23)(rng);
  std::uniform_int_distribution<int> type(0, types - 1);
  for (int k = 0; k < tiles; ++k) Put(board, slots[k], type(rng));
}

// The first linkable pair by type, then column order, from the search above alone.
std::optional<LinkPair> OracleLink(const BoardModel& board, TurnLimitedSearch& search) {
  std::vector<CellPair> tiles;
  TileCells(board, tiles);
  for (int t = 0; t < GameConfig::typeNum; ++t) {
    std::vector<CellPair> cells;
    for (CellPair c : tiles)
      if (board.GetMapXY(c[0], c[1]) == t) cells.push_back(c);
    for (size_t r = 0; r + 1 < cells.size(); ++r) {
      search.Run(board.mapData, cells[r][0], cells[r][1]);
      for (size_t s = r + 1; s < cells.size(); ++s)
        if (search.steps[cells[s][0] + cells[s][1] * kW] >= 0) return LinkPair{cells[r], cells[s]};
    }
  }
  return std::nullopt;
}

class LinkSearchDifferentialTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

// From one random tile of each board to up to a dozen others: a route exactly when the independent
// search finds one, and then a valid route with the fewest cells. Every 64th board also matches
// the plain reference route for route, tie-breaks included.
TEST_F(LinkSearchDifferentialTest, RoutesMatchAnIndependentSearchOnRandomBoards) {
  constexpr int kBoards = 100000;
  std::mt19937 rng(20240611);
  TurnLimitedSearch search;
  long pairs = 0, linked = 0;
  BoardModel board;
  std::vector<CellPair> tiles;
  for (int n = 0; n < kBoards; ++n) {
    RandomBoard(rng, board);
    TileCells(board, tiles);
    if (tiles.size() < 2) continue;
    ShuffleFront(tiles, 13, rng);
    CellPair a = tiles[0];
    search.Run(board.mapData, a[0], a[1]);
    bool againstReference = n % 64 == 0;
    for (size_t t = 1; t < tiles.size() && t <= 12; ++t) {
      CellPair b = tiles[t];
      ++pairs;
      std::optional<LinkPath> path = board.isLinkable(a[0], a[1], b[0], b[1]);
      int steps = search.steps[b[0] + b[1] * kW];
      ASSERT_EQ(path.has_value(), steps >= 0)
          << "from " << a[0] << "," << a[1] << " to " << b[0] << "," << b[1] << Picture(board);
      if (path) {
        ++linked;
        ASSERT_TRUE(ValidRoute(board, a, b, *path)) << Picture(board);
        ASSERT_EQ(path->size(), steps - 1) << "not the shortest" << Picture(board);
      }
      if (againstReference) {
        std::optional<plain::Path> ref = plain::isLinkable(board, a[0], a[1], b[0], b[1]);
        ASSERT_EQ(path ? std::optional<plain::Path>(Cells(*path)) : std::nullopt, ref)
            << "from " << a[0] << "," << a[1] << " to " << b[0] << "," << b[1] << Picture(board);
      }
    }
  }
  // The boards must exercise both answers, or the comparison says little.
  EXPECT_GT(linked, pairs / 10);
  EXPECT_LT(linked, pairs - pairs / 10);
}

// Callers always pass two tiles; for cells that are empty themselves the search still follows the
// candidate routes cell by cell, like the reference.
TEST_F(LinkSearchDifferentialTest, EmptyEndCellsFollowTheCandidateRoutesLikeTheReference) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1);
  BoardModel board;
  for (int n = 0; n < 5000; ++n) {
    RandomBoard(rng, board);
    CellPair a = {x(rng), y(rng)}, b = {x(rng), y(rng)};
    std::optional<LinkPath> path = board.isLinkable(a[0], a[1], b[0], b[1]);
    std::optional<plain::Path> ref = plain::isLinkable(board, a[0], a[1], b[0], b[1]);
    ASSERT_EQ(path ? std::optional<plain::Path>(Cells(*path)) : std::nullopt, ref)
        << "from " << a[0] << "," << a[1] << " to " << b[0] << "," << b[1] << Picture(board);
  }
}

// The neighbour filter of the type maps only skips tiles that cannot link, so the first pair is
// the one a search over every like pair finds.
TEST_F(LinkSearchDifferentialTest, AnyPairSearchMatchesASearchOverEveryLikePair) {
  std::mt19937 rng(4242);
  TurnLimitedSearch search;
  int dead = 0;
  BoardModel board;
  for (int n = 0; n < 3000; ++n) {
    RandomBoard(rng, board);
    std::optional<LinkPair> expected = OracleLink(board, search);
    ASSERT_EQ(board.getLink(), expected) << Picture(board);
    ASSERT_EQ(plain::getLink(board), expected) << Picture(board);
    dead += !expected.has_value();
  }
  EXPECT_GT(dead, 100);
  EXPECT_LT(dead, 2900);
}

}  // namespace
