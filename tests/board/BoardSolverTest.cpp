/*
 * Checks BoardSolver against two independent judges: Replay, which plays a returned order with
 * isLinkable alone, and PlainClears, which tries every order. Boards come from random level deals,
 * from deals played down by random links, and from hand-drawn rows. A Solved answer must come with
 * an order that empties the board, Unsolvable must mean that no order exists, and GaveUp is kept
 * for a search that ran out of budget.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BoardText.h"
#include "board/BoardSolver.h"
#include "board/LevelData.h"
#include "common/CleanState.h"
#include "engine/core/Random.h"

namespace {

using Outcome = BoardSolver::Outcome;

class BoardSolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    LevelData::init();
    // The fixed seed comes after the resets, so that each test gets the same random sequence
    // whatever ran before it.
    engine::Random::Seed(4242);
  }
};

int Tiles(const BoardModel& board) {
  return static_cast<int>(
      std::count_if(board.mapData.begin(), board.mapData.end(), [](int v) { return v != -1; }));
}

// Plays the order on the board with the link rule alone; answers what went wrong, or "" when
// every link was a like pair with a route and the board ended empty.
std::string Replay(BoardModel board, const std::vector<LinkPair>& order) {
  for (size_t k = 0; k < order.size(); ++k) {
    const auto& [a, b] = order[k];
    const int ta = board.GetMapXY(a[0], a[1]), tb = board.GetMapXY(b[0], b[1]);
    const std::string at = "link " + std::to_string(k) + ": ";
    // A cell emptied by an earlier link holds -1, so an order that uses a tile twice stops here.
    if (ta < 0 || tb < 0) return at + "an empty cell";
    if (ta != tb) return at + "two pictures";
    if (!board.isLinkable(a[0], a[1], b[0], b[1])) return at + "no route";
    Put(board, a, -1);
    Put(board, b, -1);
  }
  return Tiles(board) == 0 ? "" : std::to_string(Tiles(board)) + " tiles left";
}

// Every order of like pairs with a route, tried exhaustively (states already seen are skipped).
bool PlainClears(const BoardModel& board, std::set<std::vector<int>>& seen) {
  if (Tiles(board) == 0) return true;
  // A state met before has already failed, since a success returns through all callers at once. It
  // cannot be one still being tried higher up, because each link takes two tiles off.
  if (!seen.insert(board.mapData).second) return false;
  for (int a = 0; a < static_cast<int>(board.mapData.size()); ++a)
    for (int b = a + 1; b < static_cast<int>(board.mapData.size()); ++b) {
      const int t = board.mapData[a];
      if (t < 0 || board.mapData[b] != t) continue;
      // Indexes turn back into cells by remainder and quotient: with xLen 10, index 73 is column
      // 3, row 7.
      if (!board.isLinkable(a % board.xLen, a / board.xLen, b % board.xLen, b / board.xLen))
        continue;
      BoardModel next = board;
      next.mapData[a] = next.mapData[b] = -1;
      if (PlainClears(next, seen)) return true;
    }
  return false;
}

TEST_F(BoardSolverTest, ClearingOrdersOfRandomDealsReplayWithTheLinkRule) {
  for (int level : {1, 5, 9}) {
    int solved = 0;
    constexpr int kDeals = 40;
    for (int k = 0; k < kDeals; ++k) {
      BoardModel board =
          BoardSolver::BoardOfLevelMap(LevelData::getLevelOfInfinite(level)->mapData);
      BoardSolver::Result r = BoardSolver().Solve(board);
      // A deal without a solution is allowed here, but it must not carry a partial order.
      if (r.outcome != Outcome::Solved) {
        EXPECT_TRUE(r.order.empty());
        continue;
      }
      ++solved;
      SCOPED_TRACE("level " + std::to_string(level) + Picture(board));
      // Each link removes two tiles, so a full order for 80 tiles has 40 links.
      EXPECT_EQ(static_cast<int>(r.order.size()), Tiles(board) / 2);
      EXPECT_EQ(Replay(board, r.order), "");
    }
    // Most random deals can be cleared; a solver that finds none would pass the replay vacuously.
    EXPECT_GT(solved, kDeals * 3 / 4) << "level " << level;
  }
}

// Random links from a level-9 deal until `left` tiles remain; none when the board dies first.
std::optional<BoardModel> PlayDownTo(std::mt19937& rng, int left) {
  BoardModel board = BoardSolver::BoardOfLevelMap(LevelData::getLevelOfInfinite(9)->mapData);
  while (Tiles(board) > left) {
    std::vector<std::array<int, 2>> links;
    for (int a = 0; a < static_cast<int>(board.mapData.size()); ++a)
      for (int b = a + 1; b < static_cast<int>(board.mapData.size()); ++b)
        if (board.mapData[a] >= 0 && board.mapData[b] == board.mapData[a] &&
            board.isLinkable(a % board.xLen, a / board.xLen, b % board.xLen, b / board.xLen))
          links.push_back({a, b});
    // The board died with too many tiles left. The caller drops such a round and goes on with the
    // same generator.
    if (links.empty()) return std::nullopt;
    const auto [a, b] = links[rng() % links.size()];
    board.mapData[a] = board.mapData[b] = -1;
  }
  return board;
}

TEST_F(BoardSolverTest, AgreesWithAnExhaustiveSearchOnBoardsLeftByRandomPlay) {
  // Twenty tiles are few enough to try every order, and random play leaves many of them stuck.
  std::mt19937 rng(11);
  int clearable = 0, notClearable = 0;
  for (int round = 0; round < 60; ++round) {
    std::optional<BoardModel> board = PlayDownTo(rng, 60);
    if (!board) continue;
    // The set must be new for each board: after a success the states on the winning path stay in
    // it, and meeting them again would read as a failure.
    std::set<std::vector<int>> seen;
    const bool plain = PlainClears(*board, seen);
    BoardSolver::Result r = BoardSolver().Solve(*board);
    SCOPED_TRACE(Picture(*board));
    // Giving up would leave nothing to compare, so the default budget has to suffice for these
    // boards.
    ASSERT_NE(r.outcome, Outcome::GaveUp);
    EXPECT_EQ(r.outcome == Outcome::Solved, plain);
    if (r.outcome == Outcome::Solved) {
      EXPECT_EQ(Replay(*board, r.order), "");
    }
    (plain ? clearable : notClearable)++;
  }
  // Both answers must turn up at least six times, or a solver that gives the same answer for every
  // board could pass.
  EXPECT_GT(clearable, 5);
  EXPECT_GT(notClearable, 5);
}

TEST_F(BoardSolverTest, SmallBoards) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Outcome outcome;
  };
  // '#' is an ordinary picture here (type 22), used as walls that must be cleared too.
  const std::vector<Case> cases = {
      {"an empty board is already clear",
       {"..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", "..........", ".........."},
       Outcome::Solved},
      {"a crossing of two pairs cannot be undone, though another pair can go first",
       {"..........", ".ab.......", ".ba.......", "..........", "..........", "......c...",
        "..........", "..........", "......c...", "..........", "..........", ".........."},
       Outcome::Unsolvable},
      {"a picture on an odd number of cells",
       {"..........", ".a........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", "..........", ".........."},
       Outcome::Unsolvable},
      {"a crossing opened by a third tile of its picture",
       {"..........", ".ab.......", ".baa......", "....a.....", "..........", "..........",
        "..........", "..........", "..........", "..........", "..........", ".........."},
       Outcome::Solved},
  };
  // In the last case the a tiles at (2, 2) and (3, 2) can go first. That empties (2, 2), the b
  // pair links through it with one bend, and the other two a tiles follow. In the second case
  // nothing opens the crossing, so removing the c pair does not help.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardModel board = BoardFromRows(c.rows);
    BoardSolver::Result r = BoardSolver().Solve(board);
    EXPECT_EQ(r.outcome, c.outcome);
    if (r.outcome == Outcome::Solved) {
      EXPECT_EQ(Replay(board, r.order), "");
    }
  }
}

TEST_F(BoardSolverTest, ASearchCutShortByItsBudgetGivesUpInsteadOfCallingTheDealUnclearable) {
  int checked = 0;
  for (int k = 0; k < 40 && checked < 3; ++k) {
    BoardModel board = BoardSolver::BoardOfLevelMap(LevelData::getLevelOfInfinite(9)->mapData);
    BoardSolver::Result full = BoardSolver().Solve(board);
    // A deal solved in fewer than two steps is passed over, since its reduced budget would be zero
    // or less.
    if (full.outcome != Outcome::Solved || full.steps < 2) continue;
    ++checked;
    // One step less than the full search used, so the same search stops just short of its answer.
    // Stopping early proves nothing about the board, which is why Unsolvable would be wrong here.
    BoardSolver::Result cut = BoardSolver(full.steps - 1).Solve(board);
    EXPECT_EQ(cut.outcome, Outcome::GaveUp);
    EXPECT_LE(cut.steps, full.steps);
    EXPECT_TRUE(cut.order.empty());
  }
  // Without this the loop could meet no fitting deal and pass with nothing checked.
  EXPECT_EQ(checked, 3);
}

}  // namespace
