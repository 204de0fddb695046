/*
 * Searches depth first for an order of links that empties a board, working on its own copy and
 * undoing moves that lead nowhere. Solve sets up the per-type cell lists and starts Search, which
 * first clears types that can go completely and then branches on the links left. Remove and UndoTo
 * keep the map, hash, tile count and removal list in step, so the list is the answer once the
 * board is empty. States proven dead are remembered by hash, and a step budget separates giving up
 * from proving a board unsolvable.
 */
#include "board/BoardSolver.h"

#include <algorithm>

namespace {

// A fixed key per cell, so a board state (which tiles are gone) hashes the same whichever order
// its links came in.
uint64_t CellKey(int cell) {
  // Adding 1 keeps cell 0 from getting key 0, which an XOR would not register. Each mixing step is
  // reversible, so different cells get different keys.
  uint64_t z = static_cast<uint64_t>(cell + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// The level map lists tiles row by row without the ring. With 8 columns, entry 10 goes to column
// 10 % 8 + 1 = 3, row 10 / 8 + 1 = 2, which is map index 3 + 2 * 10 = 23. Surplus entries are
// ignored and missing ones leave their cells empty.
BoardModel BoardSolver::BoardOfLevelMap(const std::vector<int>& levelMap) {
  BoardModel board;
  const int tiles = std::min(static_cast<int>(levelMap.size()), board.xNum * board.yNum);
  for (int k = 0; k < tiles; ++k)
    board.mapData[(k % board.xNum + 1) + (k / board.xNum + 1) * board.xLen] = levelMap[k];
  return board;
}

// False also covers a search that ran out of budget, so it does not prove the map unsolvable.
bool BoardSolver::IsSolvable(const std::vector<int>& levelMap, int budget) {
  return BoardSolver(budget).SolveLevelMap(levelMap).outcome == Outcome::Solved;
}

BoardSolver::Result BoardSolver::SolveLevelMap(const std::vector<int>& levelMap) {
  return Solve(BoardOfLevelMap(levelMap));
}

BoardSolver::Result BoardSolver::Solve(const BoardModel& board) {
  // Only the cells are copied; work_ keeps its own side lengths, so the board must have the same
  // size.
  work_.mapData = board.mapData;
  steps_ = 0;
  gaveUp_ = false;
  remaining_ = 0;
  hash_ = 0;
  removed_.clear();
  // Hashes tell which cells are gone, not which pictures lie there, so entries from an earlier
  // board would be wrong for this one.
  failed_.clear();
  cellsByType_.clear();
  types_.assign(work_.mapData.size(), -1);
  for (int j = 1; j < work_.yLen - 1; ++j)
    for (int i = 1; i < work_.xLen - 1; ++i) {
      const int cell = i + j * work_.xLen;
      const int t = work_.mapData[cell];
      if (t < 0) continue;
      if (t >= static_cast<int>(cellsByType_.size())) cellsByType_.resize(t + 1);
      cellsByType_[t].push_back(cell);
      ++remaining_;
    }

  Result result;
  // An odd count of some picture can never be cleared.
  bool even = std::all_of(cellsByType_.begin(), cellsByType_.end(),
                          [](const std::vector<int>& c) { return c.size() % 2 == 0; });
  // An odd board skips the search and ends as Unsolvable with 0 steps, since gaveUp_ stays false.
  const bool solved = even && Search();
  result.steps = steps_;
  if (solved) {
    result.outcome = Outcome::Solved;
    for (const auto& [a, b] : removed_)
      result.order.push_back(
          {CellPair{a % work_.xLen, a / work_.xLen}, CellPair{b % work_.xLen, b / work_.xLen}});
  } else {
    result.outcome = gaveUp_ ? Outcome::GaveUp : Outcome::Unsolvable;
  }
  return result;
}

// On true the links taken stay in removed_ for Solve to read; on false the board is back as it was
// on entry.
bool BoardSolver::Search() {
  if (remaining_ == 0) return true;
  if (failed_.count(hash_)) return false;
  if (++steps_ > budget_) {
    gaveUp_ = true;
    return false;
  }
  const uint64_t entry = hash_;
  const size_t mark = removed_.size();
  // Clearing a type can open routes for another, so passes repeat until one removes nothing.
  while (ClearWholeTypes()) {
  }
  if (remaining_ == 0) return true;

  // Only the types left with four or more tiles remain, and the choice is which two go first.
  std::vector<std::array<int, 2>> links;
  for (const std::vector<int>& cells : cellsByType_)
    for (size_t r = 0; r < cells.size(); ++r) {
      const int a = cells[r];
      if (work_.mapData[a] < 0 || !Open(a)) continue;
      for (size_t s = r + 1; s < cells.size(); ++s) {
        const int b = cells[s];
        if (work_.mapData[b] >= 0 && Linkable(a, b)) links.push_back({a, b});
      }
    }
  // Two undo marks: branch keeps the whole types cleared above while the next link is tried, mark
  // also brings those back.
  const size_t branch = removed_.size();
  for (const auto& [a, b] : links) {
    Remove(a, b);
    if (Search()) return true;
    UndoTo(branch);
    if (gaveUp_) break;
  }
  UndoTo(mark);
  // A state cut short by the budget was not fully explored, so it must not be recorded as dead.
  if (!gaveUp_) failed_.insert(entry);
  return false;
}

// Taking a whole type needs no alternative tried: it only empties cells, so any order that clears
// the other tiles still works afterwards.
bool BoardSolver::ClearWholeTypes() {
  bool any = false;
  std::vector<int> alive;
  for (const std::vector<int>& cells : cellsByType_) {
    alive.clear();
    for (int c : cells)
      if (work_.mapData[c] >= 0) alive.push_back(c);
    if (alive.empty() || static_cast<int>(alive.size()) > kMaxTilesCleared) continue;
    if (ClearWithin(alive)) any = true;
  }
  return any;
}

// On true all the given cells are removed; on false the board is restored. A last tile that is
// blocked for now fails the call, and the type is left to the branches in Search.
bool BoardSolver::ClearWithin(std::vector<int>& cells) {
  if (cells.empty()) return true;
  const int a = cells.back();
  // The last tile must go with one of the others, so trying its partners covers every pairing.
  cells.pop_back();
  if (Open(a))
    for (size_t s = 0; s < cells.size(); ++s) {
      const int b = cells[s];
      if (!Linkable(a, b)) continue;
      const size_t before = removed_.size();
      Remove(a, b);
      std::vector<int> rest = cells;
      rest.erase(rest.begin() + static_cast<long>(s));
      if (ClearWithin(rest)) {
        cells.push_back(a);
        return true;
      }
      UndoTo(before);
    }
  cells.push_back(a);
  return false;
}

bool BoardSolver::Open(int cell) const {
  return work_.check1(cell % work_.xLen, cell / work_.xLen, work_.mapData[cell]);
}

// Pictures are not compared here; callers take both cells from one type's list.
bool BoardSolver::Linkable(int a, int b) const {
  const int w = work_.xLen;
  return work_.isLinkable(a % w, a / w, b % w, b / w).has_value();
}

void BoardSolver::Remove(int a, int b) {
  // The pictures are saved before the cells are emptied, as UndoTo restores them from types_.
  types_[a] = work_.mapData[a];
  types_[b] = work_.mapData[b];
  work_.mapData[a] = -1;
  work_.mapData[b] = -1;
  hash_ ^= CellKey(a) ^ CellKey(b);
  remaining_ -= 2;
  removed_.push_back({a, b});
}

void BoardSolver::UndoTo(size_t mark) {
  while (removed_.size() > mark) {
    const auto [a, b] = removed_.back();
    removed_.pop_back();
    work_.mapData[a] = types_[a];
    work_.mapData[b] = types_[b];
    // XOR with the same two keys cancels what Remove did, bringing back the earlier hash.
    hash_ ^= CellKey(a) ^ CellKey(b);
    remaining_ += 2;
  }
}
