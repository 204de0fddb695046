#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "board/BoardModel.h"
#include "board/CellPair.h"

// Looks for an order of links that clears a whole board, with the board model's own link rule,
// within a bounded number of search steps. Needs no scene and reads only the cell map.
class BoardSolver {
 public:
  enum class Outcome { Solved, Unsolvable, GaveUp };
  struct Result {
    Outcome outcome = Outcome::GaveUp;
    // The links in playing order when solved, else empty.
    std::vector<LinkPair> order;
    // Board states the search expanded.
    int steps = 0;
  };
  // Board states one Solve may expand before it gives up.
  static constexpr int kDefaultBudget = 2000;
  // Types with more tiles than this are never cleared in one go by the search.
  static constexpr int kMaxTilesCleared = 6;

  explicit BoardSolver(int budget = kDefaultBudget) : budget_(budget) {}

  // Searches a clearing order for the tiles of the board's map.
  Result Solve(const BoardModel& board);
  // Solve of a level's cell map in layout order (tile cells row by row, as LevelData makes them).
  Result SolveLevelMap(const std::vector<int>& levelMap);
  // Whether a level map was shown clearable within the budget; giving up counts as not.
  static bool IsSolvable(const std::vector<int>& levelMap, int budget = kDefaultBudget);
  // The board of a level map: its cells laid inside the empty ring.
  static BoardModel BoardOfLevelMap(const std::vector<int>& levelMap);

 private:
  bool Search();
  // Clears every type whose remaining tiles can all go now; such a clearing only empties cells,
  // so it never spoils a solution. Answers whether anything went.
  bool ClearWholeTypes();
  bool ClearWithin(std::vector<int>& cells);
  bool Linkable(int a, int b) const;
  // Whether a tile has an empty neighbour or one of its own type (no route leaves it otherwise).
  bool Open(int cell) const;
  void Remove(int a, int b);
  void UndoTo(size_t mark);

  int budget_;
  int steps_ = 0;
  bool gaveUp_ = false;
  int remaining_ = 0;
  uint64_t hash_ = 0;
  BoardModel work_;
  std::vector<std::vector<int>> cellsByType_;
  std::vector<int> types_;  // the type of each removed cell, by cell, for undo
  std::vector<std::array<int, 2>> removed_;
  std::unordered_set<uint64_t> failed_;
};
