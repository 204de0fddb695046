#include "board/BoardModel.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "data/GameConfig.h"

namespace {

int Step(int from, int to) { return to > from ? 1 : -1; }

// Walks candidate route k (columns 0 .. xLen - 1 first, then the rows) from A to B in its three
// legs, each stopping before its goal, and skips the first cell, which is A itself. visit answers
// false to stop early; the walk then answers false.
template <class Visit>
bool WalkCandidate(int xLen, int k, int x1, int y1, int x2, int y2, Visit&& visit) {
  bool skip = true;
  auto record = [&](int x, int y) {
    if (skip) {
      skip = false;
      return true;
    }
    return visit(x, y);
  };
  if (k < xLen) {
    int c = k;
    for (int x = x1; x != c; x += Step(x1, c))
      if (!record(x, y1)) return false;
    for (int y = y1; y != y2; y += Step(y1, y2))
      if (!record(c, y)) return false;
    for (int x = c; x != x2; x += Step(c, x2))
      if (!record(x, y2)) return false;
  } else {
    int r = k - xLen;
    for (int y = y1; y != r; y += Step(y1, r))
      if (!record(x1, y)) return false;
    for (int x = x1; x != x2; x += Step(x1, x2))
      if (!record(x, r)) return false;
    for (int y = r; y != y2; y += Step(r, y2))
      if (!record(x2, y)) return false;
  }
  return true;
}

int CandidateLength(int xLen, int k, int x1, int y1, int x2, int y2) {
  if (k < xLen) return std::abs(x1 - k) + std::abs(y1 - y2) + std::abs(k - x2) - 1;
  int r = k - xLen;
  return std::abs(y1 - r) + std::abs(x1 - x2) + std::abs(r - y2) - 1;
}

// The surviving candidates, seen in their order, reduced to what decides the answer.
struct Survivors {
  int count = 0;
  int first = -1;  // first candidate of the fewest cells
  int last = -1;   // last candidate of the fewest cells
  int fewest = 0;

  void Add(int k, int length) {
    ++count;
    if (first < 0 || length < fewest) {
      first = last = k;
      fewest = length;
    } else if (length == fewest) {
      last = k;
    }
  }
  // Two or three survivors are ordered by compare-exchanges that swap equal counts, which brings
  // the last of the shortest to the front; four to sixteen by an insertion sort that keeps equal
  // counts in place, so the first stays in front. Beyond sixteen any shortest will do: the first.
  int Winner() const { return count <= 3 ? last : first; }
};

int ParseNumber(const std::string& s, size_t from, size_t to) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data() + from, s.data() + to, value);
  if (ec != std::errc() || end == s.data() + from) return -1;
  return value;
}

}  // namespace

BoardModel::BoardModel() : BoardModel(GameConfig::xNum, GameConfig::yNum) {}

BoardModel::BoardModel(int xNum, int yNum)
    : xNum(xNum), yNum(yNum), xLen(xNum + 2), yLen(yNum + 2) {
  if (xNum < 1 || yNum < 1 || xLen > kMaxSide || yLen > kMaxSide)
    throw std::length_error("board size outside the search buffers");
  if (GameConfig::typeNum > kMaxTypes) throw std::length_error("more pictures than getLink sorts");
  mapData.assign(static_cast<size_t>(xLen * yLen), -1);
}

std::string BoardModel::FindName(int i, int j) {
  return "gamessY" + std::to_string(i) + "X" + std::to_string(j);
}

int BoardModel::FindI(const std::string& Name) {
  size_t y = Name.find('Y');
  size_t x = Name.find('X');
  if (y == std::string::npos || x == std::string::npos || x < y) return -1;
  return ParseNumber(Name, y + 1, x);
}

int BoardModel::FindJ(const std::string& Name) {
  size_t x = Name.find('X');
  if (x == std::string::npos) return -1;
  return ParseNumber(Name, x + 1, Name.size());
}

engine::Ref<engine::SceneObject> BoardModel::GetTile(const std::string& Name) const {
  auto it = TileMap.find(Name);
  return it == TileMap.end() ? engine::Ref<engine::SceneObject>() : it->second;
}

void BoardModel::SetTile(const std::string& Name, engine::Ref<engine::SceneObject> g) {
  TileMap[Name] = g;
}

void BoardModel::RemoveTile(const std::string& Name) { TileMap.erase(Name); }

int BoardModel::Get2AryInt(std::span<const CellPair> tmpAry, int rowIndex, int colIndex) {
  return tmpAry[rowIndex][colIndex];
}

void BoardModel::Set2AryInt(std::span<CellPair> tmpAry, int rowIndex, int colIndex, int str) {
  tmpAry[rowIndex][colIndex] = str;
}

int BoardModel::collectType(int Type, CellPair* out) const {
  // The ring never holds a picture, so only tile cells are scanned; check1 then stays in the map.
  int n = 0;
  for (int i = 1; i < xLen - 1; ++i)
    for (int j = 1; j < yLen - 1; ++j)
      if (mapData[i + j * xLen] == Type && check1(i, j, Type)) out[n++] = {i, j};
  return n;
}

std::optional<std::vector<CellPair>> BoardModel::getTypeMap(int Type) const {
  std::array<CellPair, (kMaxSide - 2) * (kMaxSide - 2)> cells;
  int n = collectType(Type, cells.data());
  if (n == 0) return std::nullopt;
  return std::vector<CellPair>(cells.begin(), cells.begin() + n);
}

int BoardModel::findRoute(int x1, int y1, int x2, int y2) const {
  if (x1 == x2 && y1 == y2) return -1;
  if (empty(x1, y1) || empty(x2, y2)) return findRouteByWalking(x1, y1, x2, y2);

  // With both end cells occupied, a candidate survives exactly when its straight pieces are
  // clear, and a route that runs back over its own row or column always crosses A or B.
  auto rowClear = [&](int j, int xa, int xb) {
    for (int x = std::min(xa, xb) + 1; x < std::max(xa, xb); ++x)
      if (!empty(x, j)) return false;
    return true;
  };
  auto columnClear = [&](int i, int ya, int yb) {
    for (int y = std::min(ya, yb) + 1; y < std::max(ya, yb); ++y)
      if (!empty(i, y)) return false;
    return true;
  };
  auto reachLeft = [&](int x, int y) {
    while (x > 0 && empty(x - 1, y)) --x;
    return x;
  };
  auto reachRight = [&](int x, int y) {
    while (x < xLen - 1 && empty(x + 1, y)) ++x;
    return x;
  };
  auto reachUp = [&](int x, int y) {
    while (y > 0 && empty(x, y - 1)) --y;
    return y;
  };
  auto reachDown = [&](int x, int y) {
    while (y < yLen - 1 && empty(x, y + 1)) ++y;
    return y;
  };

  Survivors survivors;
  if (y1 == y2) {
    if (rowClear(y1, x1, x2))
      for (int c = std::min(x1, x2); c <= std::max(x1, x2); ++c)
        survivors.Add(c, std::abs(x2 - x1) - 1);
  } else {
    int lo = std::max(reachLeft(x1, y1), reachLeft(x2, y2));
    int hi = std::min(reachRight(x1, y1), reachRight(x2, y2));
    for (int c = lo; c <= hi; ++c)
      if (columnClear(c, y1, y2))
        survivors.Add(c, std::abs(x1 - c) + std::abs(y1 - y2) + std::abs(c - x2) - 1);
  }
  if (x1 == x2) {
    if (columnClear(x1, y1, y2))
      for (int r = std::min(y1, y2); r <= std::max(y1, y2); ++r)
        survivors.Add(xLen + r, std::abs(y2 - y1) - 1);
  } else {
    int lo = std::max(reachUp(x1, y1), reachUp(x2, y2));
    int hi = std::min(reachDown(x1, y1), reachDown(x2, y2));
    for (int r = lo; r <= hi; ++r)
      if (rowClear(r, x1, x2))
        survivors.Add(xLen + r, std::abs(y1 - r) + std::abs(x1 - x2) + std::abs(r - y2) - 1);
  }
  return survivors.Winner();
}

int BoardModel::findRouteByWalking(int x1, int y1, int x2, int y2) const {
  Survivors survivors;
  for (int k = 0; k < xLen + yLen; ++k) {
    bool clear = WalkCandidate(xLen, k, x1, y1, x2, y2, [&](int x, int y) { return empty(x, y); });
    if (clear) survivors.Add(k, CandidateLength(xLen, k, x1, y1, x2, y2));
  }
  return survivors.Winner();
}

std::optional<LinkPath> BoardModel::isLinkable(int ary_1, int ary_2, int ary_3, int ary_4) const {
  int k = findRoute(ary_1, ary_2, ary_3, ary_4);
  if (k < 0) return std::nullopt;
  LinkPath path;
  WalkCandidate(xLen, k, ary_1, ary_2, ary_3, ary_4, [&](int x, int y) {
    path.push_back({x, y});
    return true;
  });
  return path;
}

std::vector<std::vector<CellPair>> BoardModel::pathFilter(
    const std::vector<std::vector<CellPair>>& ary_1) const {
  std::vector<std::vector<CellPair>> kept;
  for (const std::vector<CellPair>& candidate : ary_1) {
    bool clear = std::all_of(candidate.begin(), candidate.end(),
                             [&](const CellPair& c) { return empty(c[0], c[1]); });
    if (clear) kept.push_back(candidate);
  }
  return kept;
}

std::optional<LinkPair> BoardModel::getLink() const {
  // One scan keeps the tiles that pass check1 in column order, then a counting sort groups them
  // by type without changing that order. The scan writes every entry and advances by the test,
  // which random boards cannot predict.
  constexpr int kMaxTiles = (kMaxSide - 2) * (kMaxSide - 2);
  const int types = std::min(GameConfig::typeNum, kMaxTypes);
  std::array<CellPair, kMaxTiles> open;
  std::array<int, kMaxTiles> openType;
  int n = 0;
  for (int i = 1; i < xLen - 1; ++i)
    for (int j = 1; j < yLen - 1; ++j) {
      const int* cell = &mapData[i + j * xLen];
      int v = *cell;
      auto free = [v](int w) { return (w == -1) | (w == v); };
      bool reachable = free(cell[-xLen]) | free(cell[1]) | free(cell[xLen]) | free(cell[-1]);
      open[n] = {i, j};
      openType[n] = v;
      n += (v >= 0) & (v < types) & reachable;
    }
  std::array<int, kMaxTypes + 1> start{};
  for (int k = 0; k < n; ++k) ++start[openType[k] + 1];
  for (int t = 0; t < types; ++t) start[t + 1] += start[t];
  std::array<int, kMaxTypes> next;
  std::copy(start.begin(), start.begin() + types, next.begin());
  std::array<CellPair, kMaxTiles> cells;
  for (int k = 0; k < n; ++k) cells[next[openType[k]]++] = open[k];

  for (int t = 0; t < types; ++t)
    for (int r = start[t]; r + 1 < start[t + 1]; ++r)
      for (int s = r + 1; s < start[t + 1]; ++s)
        if (findRoute(cells[r][0], cells[r][1], cells[s][0], cells[s][1]) >= 0)
          return LinkPair{cells[r], cells[s]};
  return std::nullopt;
}
