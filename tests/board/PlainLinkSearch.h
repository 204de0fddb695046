#pragma once
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "board/BoardModel.h"
#include "data/GameConfig.h"

// The link rules written the plain way: all candidate routes built as lists on the heap, filtered,
// then ordered with the same compare-exchange and insertion steps the rules describe. Used as the
// reference that the board model must agree with, and as the benchmark's baseline.
namespace plain {

using Path = std::vector<CellPair>;

inline int Step(int from, int to) { return to > from ? 1 : -1; }

inline std::vector<Path> Candidates(int xLen, int yLen, int x1, int y1, int x2, int y2) {
  std::vector<Path> all;
  for (int c = 0; c < xLen; ++c) {
    Path p;
    for (int x = x1; x != c; x += Step(x1, c)) p.push_back({x, y1});
    for (int y = y1; y != y2; y += Step(y1, y2)) p.push_back({c, y});
    for (int x = c; x != x2; x += Step(c, x2)) p.push_back({x, y2});
    p.erase(p.begin());
    all.push_back(std::move(p));
  }
  for (int r = 0; r < yLen; ++r) {
    Path p;
    for (int y = y1; y != r; y += Step(y1, r)) p.push_back({x1, y});
    for (int x = x1; x != x2; x += Step(x1, x2)) p.push_back({x, r});
    for (int y = r; y != y2; y += Step(r, y2)) p.push_back({x2, y});
    p.erase(p.begin());
    all.push_back(std::move(p));
  }
  return all;
}

inline void CompareExchange(std::vector<Path>& keys, size_t a, size_t b) {
  if (BoardModel::SortByLen::Compare(keys[a], keys[b]) > 0) std::swap(keys[a], keys[b]);
}

inline void Order(std::vector<Path>& keys) {
  size_t n = keys.size();
  if (n == 2) {
    CompareExchange(keys, 0, 1);
  } else if (n == 3) {
    CompareExchange(keys, 0, 1);
    CompareExchange(keys, 0, 2);
    CompareExchange(keys, 1, 2);
  } else if (n <= 16) {
    for (size_t i = 0; i + 1 < n; ++i) {
      Path t = std::move(keys[i + 1]);
      ptrdiff_t j = static_cast<ptrdiff_t>(i);
      while (j >= 0 && BoardModel::SortByLen::Compare(t, keys[j]) < 0) {
        keys[j + 1] = std::move(keys[j]);
        --j;
      }
      keys[j + 1] = std::move(t);
    }
  } else {
    // Any shortest route is right here; the board model keeps the first.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Path& a, const Path& b) { return a.size() < b.size(); });
  }
}

inline std::optional<Path> isLinkable(const BoardModel& board, int x1, int y1, int x2, int y2) {
  // A cell has no route to itself (the rules ask for two different cells).
  if (x1 == x2 && y1 == y2) return std::nullopt;
  std::vector<Path> kept;
  for (Path& p : Candidates(board.xLen, board.yLen, x1, y1, x2, y2)) {
    bool clear = true;
    for (const CellPair& c : p)
      if (board.mapData[c[0] + c[1] * board.xLen] != -1) clear = false;
    if (clear) kept.push_back(std::move(p));
  }
  if (kept.empty()) return std::nullopt;
  Order(kept);
  return kept[0];
}

inline bool check1(const BoardModel& board, int i, int j, int k) {
  const int d[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const auto& n : d) {
    int v = board.mapData[(i + n[0]) + (j + n[1]) * board.xLen];
    if (v == -1 || v == k) return true;
  }
  return false;
}

inline std::optional<std::vector<CellPair>> getTypeMap(const BoardModel& board, int type) {
  std::vector<CellPair> cells;
  for (int i = 0; i < board.xLen; ++i)
    for (int j = 0; j < board.yLen; ++j)
      if (board.mapData[i + j * board.xLen] == type && check1(board, i, j, type))
        cells.push_back({i, j});
  if (cells.empty()) return std::nullopt;
  return cells;
}

inline std::optional<LinkPair> getLink(const BoardModel& board) {
  for (int t = 0; t < GameConfig::typeNum; ++t) {
    std::optional<std::vector<CellPair>> cells = getTypeMap(board, t);
    if (!cells) continue;
    for (size_t r = 0; r + 1 < cells->size(); ++r)
      for (size_t s = r + 1; s < cells->size(); ++s)
        if (isLinkable(board, (*cells)[r][0], (*cells)[r][1], (*cells)[s][0], (*cells)[s][1]))
          return LinkPair{(*cells)[r], (*cells)[s]};
  }
  return std::nullopt;
}

}  // namespace plain
