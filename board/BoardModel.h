#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/CellPair.h"
#include "board/LinkPath.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

// The board of one level: the cell map with its empty ring, the tiles by name, and the rules that
// decide which tiles can be linked. The play loop owns one and forwards to it; it needs no scene.
class BoardModel {
 public:
  // Largest map side the fixed search buffers hold.
  static constexpr int kMaxSide = 20;
  // Most picture types getLink sorts by.
  static constexpr int kMaxTypes = 64;

  // Sizes from GameConfig, every cell empty, no tiles. Throws when the map exceeds kMaxSide or
  // the pictures exceed kMaxTypes.
  BoardModel();
  // The same for a board of xNum by yNum tiles (the play loop passes its own sizes).
  BoardModel(int xNum, int yNum);

  // Tile columns and rows, fixed for the board's life.
  const int xNum;
  const int yNum;
  // Map columns and rows: the tiles plus the empty ring.
  const int xLen;
  const int yLen;
  // Cell (i, j) is entry i + j * xLen: -1 empty, else the picture type.
  std::vector<int> mapData;
  // The tiles now on the board, by tile name.
  std::map<std::string, engine::Ref<engine::SceneObject>> TileMap;

  // Tile name of cell (i, j): "gamessY" column "X" row.
  static std::string FindName(int i, int j);
  // Column of a tile name (between the first "Y" and the first "X"); -1 when there is no number.
  static int FindI(const std::string& Name);
  // Row of a tile name (after the first "X"); -1 when there is no number.
  static int FindJ(const std::string& Name);

  // The tile of that name, empty when there is none.
  engine::Ref<engine::SceneObject> GetTile(const std::string& Name) const;
  // Puts g under the name, replacing what was there.
  void SetTile(const std::string& Name, engine::Ref<engine::SceneObject> g);
  // Drops the entry of that name, if any.
  void RemoveTile(const std::string& Name);

  // Cell value of (i, j); no range check.
  int GetMapXY(int i, int j) const { return mapData[i + j * xLen]; }
  // Number colIndex of cell rowIndex of a list of cells; no range check.
  static int Get2AryInt(std::span<const CellPair> tmpAry, int rowIndex, int colIndex);
  // Writes number colIndex of cell rowIndex; no range check.
  static void Set2AryInt(std::span<CellPair> tmpAry, int rowIndex, int colIndex, int str);

  // Whether tile cell (i, j) has a neighbour that is empty or holds type k.
  bool check1(int i, int j, int k) const {
    auto open = [k](int v) { return v == -1 || v == k; };
    return open(GetMapXY(i, j - 1)) || open(GetMapXY(i + 1, j)) || open(GetMapXY(i, j + 1)) ||
           open(GetMapXY(i - 1, j));
  }
  // Cells of picture Type that pass check1, column by column; none when there is no such cell.
  std::optional<std::vector<CellPair>> getTypeMap(int Type) const;
  // The route from (ary_1, ary_2) to (ary_3, ary_4): the cells between, in walking order; none
  // when they cannot be linked or are the same cell. Pictures are not compared. No heap use.
  std::optional<LinkPath> isLinkable(int ary_1, int ary_2, int ary_3, int ary_4) const;
  // The candidate routes whose cells are all empty, in their order.
  std::vector<std::vector<CellPair>> pathFilter(
      const std::vector<std::vector<CellPair>>& ary_1) const;
  // The first linkable pair of like tiles, lowest type first, then column order; none when dead.
  // No heap use.
  std::optional<LinkPair> getLink() const;

  // Orders candidate routes by their cell count; never answers 0.
  class SortByLen {
   public:
    // -1 when x has fewer cells than y, else +1.
    static int Compare(std::span<const CellPair> x, std::span<const CellPair> y) {
      return x.size() < y.size() ? -1 : 1;
    }
  };

 private:
  // Index of the winning candidate route (columns first, then rows), or -1.
  int findRoute(int x1, int y1, int x2, int y2) const;
  // findRoute for end cells that are empty themselves: each candidate is walked cell by cell.
  int findRouteByWalking(int x1, int y1, int x2, int y2) const;
  // Type cells that pass check1 into out; answers their count.
  int collectType(int Type, CellPair* out) const;
  bool empty(int i, int j) const { return mapData[i + j * xLen] == -1; }
};
