#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "board/Level.h"

// Makes the level records: a fixed table for the level-by-level mode, a formula for the endless
// mode, both laying the pictures in random pairs on a layout map. Static only.
class LevelData {
 public:
  LevelData() = delete;

  // Number of layout maps and table rows.
  static int levelNum;
  // The level-by-level records; none until the first getLevel.
  static std::optional<std::vector<std::shared_ptr<Level>>> levels;
  // The number of the level to play next.
  static int startLevel;
  // Table columns, one entry per row.
  static std::vector<int> alltimes;
  static std::vector<int> startTimes;
  static std::vector<int> timeSpeeds;
  static std::vector<int> addTimes;
  static std::vector<int> gemNums;
  static std::vector<int> ads;
  // Time taken off the bar for a pair that cannot be linked.
  static float errorTime;
  // The layout maps; map number k (from 1) is entry k - 1. 1 marks a cell that gets a tile.
  static std::vector<std::vector<int>> map;

  // Builds the layout map and the table row; called once at start-up.
  static void init();
  // Builds levels from the table rows.
  static void initLevel();
  // Layout map number index (from 1); none when there is no such map.
  static std::optional<std::vector<int>> getMap(int index);
  // m different ints of 0 .. n - 1 in random order; none when n < m.
  static std::optional<std::vector<int>> getRandom(int m, int n);
  // A fresh random cell map for the level; empty when its pictures or layout cannot be had.
  static std::vector<int> creatMap(const Level& ary_1);
  // The level-by-level record of that number (the first for numbers out of the table), with a new
  // map each call; null when the table is empty.
  static std::shared_ptr<Level> getLevel(int ary_num);
  // A new endless-mode record for level Num with a fresh map.
  static std::shared_ptr<Level> getLevelOfInfinite(int Num);

  // Deals tried for one level when the solvable-deals switch is on, before the last is kept.
  static constexpr int kDealTries = 40;

  // Puts every field back to its start value (tests start clean).
  static void Reset();

 private:
  // creatMap, dealt again from the same random source until the solver clears it when the
  // solvable-deals switch is on.
  static std::vector<int> Deal(const Level& level);
};
