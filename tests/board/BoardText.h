#pragma once
#include <string>
#include <vector>

#include "board/BoardModel.h"

// Boards drawn as their 12 rows of 10 cells: '.' empty, 'a' .. 'w' picture types 0 .. 22,
// '#' a wall of type 22.
inline BoardModel BoardFromRows(const std::vector<std::string>& rows) {
  BoardModel board;
  for (int j = 0; j < board.yLen; ++j)
    for (int i = 0; i < board.xLen; ++i) {
      char c = rows.at(j).at(i);
      board.mapData[i + j * board.xLen] = c == '.' ? -1 : c == '#' ? 22 : c - 'a';
    }
  return board;
}

// Every tile cell holding the one type.
inline BoardModel FullBoard(int type) {
  BoardModel board;
  for (int i = 1; i <= board.xNum; ++i)
    for (int j = 1; j <= board.yNum; ++j) board.mapData[i + j * board.xLen] = type;
  return board;
}

inline void Put(BoardModel& board, CellPair cell, int type) {
  board.mapData[cell[0] + cell[1] * board.xLen] = type;
}

inline std::string Picture(const BoardModel& board) {
  std::string out = "\n";
  for (int j = 0; j < board.yLen; ++j) {
    for (int i = 0; i < board.xLen; ++i) {
      int v = board.GetMapXY(i, j);
      out += v < 0 ? '.' : static_cast<char>('a' + v);
    }
    out += '\n';
  }
  return out;
}

// The cells of a straight line, both ends included.
inline std::vector<CellPair> Line(CellPair from, CellPair to) {
  std::vector<CellPair> cells;
  int di = (to[0] > from[0]) - (to[0] < from[0]);
  int dj = (to[1] > from[1]) - (to[1] < from[1]);
  for (CellPair c = from;; c = {c[0] + di, c[1] + dj}) {
    cells.push_back(c);
    if (c == to) break;
  }
  return cells;
}

inline std::vector<CellPair> Cells(const LinkPath& path) { return {path.begin(), path.end()}; }
