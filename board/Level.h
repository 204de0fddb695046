#pragma once
#include <vector>

// One level's record: its number, time budget, time per combo step, pictures and cell map.
struct Level {
  int levelNum = 0;
  int ad = 0;
  // One entry per layout cell: -1 no tile, else a picture type.
  std::vector<int> mapData;
  float allTime = 0;
  float startTime = 0;
  float addTime = 0;
  int gemNum = 0;
  int timeSpeed = 0;
};
