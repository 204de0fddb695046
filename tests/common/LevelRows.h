#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"

// A level drawn as rows of the 8 x 10 board (a letter is a picture, '.' none): full bar 150
// units, starting at startTime, 0.5 per combo step.
inline std::shared_ptr<Level> LevelOfRows(int number, const std::vector<std::string>& rows,
                                          float startTime) {
  auto level = std::make_shared<Level>();
  level->levelNum = number;
  level->allTime = 150;
  level->startTime = startTime;
  level->addTime = 0.5f;
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 8; ++i) {
      const char c = j < static_cast<int>(rows.size()) && i < static_cast<int>(rows[j].size())
                         ? rows[j][i]
                         : '.';
      level->mapData.push_back(c == '.' ? -1 : c - 'a');
    }
  return level;
}
