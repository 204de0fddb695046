/*
 * Builds level records and deals their cell maps. init must fill the columns first; getLevel then
 * turns them into records once and gives the chosen record a new map on each call, while
 * getLevelOfInfinite computes a separate record. Both go through Deal, which calls creatMap for a
 * random layout of picture pairs and, with the switch on, repeats until the solver clears one or
 * the tries run out.
 */
#include "board/LevelData.h"

#include <algorithm>
#include <string>

#include "board/BoardSolver.h"
#include "data/GameConfig.h"
#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateRegistry.h"

int LevelData::levelNum = 1;
std::optional<std::vector<std::shared_ptr<Level>>> LevelData::levels;
int LevelData::startLevel = 1;
std::vector<int> LevelData::alltimes;
std::vector<int> LevelData::startTimes;
std::vector<int> LevelData::timeSpeeds;
std::vector<int> LevelData::addTimes;
std::vector<int> LevelData::gemNums;
std::vector<int> LevelData::ads;
float LevelData::errorTime = 0.4f;
std::vector<std::vector<int>> LevelData::map;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kLevelDataReset(&LevelData::Reset);

void LevelData::Reset() {
  levelNum = 1;
  levels.reset();
  startLevel = 1;
  alltimes.clear();
  startTimes.clear();
  timeSpeeds.clear();
  addTimes.clear();
  gemNums.clear();
  ads.clear();
  errorTime = 0.4f;
  map.clear();
}

void LevelData::init() {
  // Each column gets one entry per layout map, because initLevel reads them all with one index.
  map.push_back(std::vector<int>(static_cast<size_t>(GameConfig::xNum * GameConfig::yNum), 1));
  alltimes.push_back(20);
  startTimes.push_back(15);
  timeSpeeds.push_back(1000);
  addTimes.push_back(2);
  gemNums.push_back(25);
  ads.push_back(0);
  levelNum = static_cast<int>(map.size());
}

void LevelData::initLevel() {
  // Without init the table has no rows; build only the rows that exist.
  int rows = std::min<int>(levelNum, static_cast<int>(alltimes.size()));
  for (int index = 0; index < rows; ++index) {
    auto level = std::make_shared<Level>();
    level->levelNum = index + 1;
    level->allTime = static_cast<float>(alltimes[index]);
    level->startTime = static_cast<float>(startTimes[index]);
    level->timeSpeed = timeSpeeds[index];
    level->addTime = static_cast<float>(addTimes[index]);
    level->gemNum = gemNums[index];
    level->ad = ads[index];
    levels->push_back(level);
  }
}

std::optional<std::vector<int>> LevelData::getMap(int index) {
  if (index < 1 || index > static_cast<int>(map.size())) return std::nullopt;
  return map[index - 1];
}

std::optional<std::vector<int>> LevelData::getRandom(int m, int n) {
  if (n < m) return std::nullopt;
  std::vector<int> pool;
  for (int v = 0; v < n; ++v) pool.push_back(v);
  std::vector<int> answer;
  // Drawn values leave the pool, so none comes twice: with m 2 and n 4, drawing index 1 twice
  // takes 1 from 0, 1, 2, 3 and then 2 from 0, 2, 3.
  for (int k = 0; k < m; ++k) {
    int index = engine::Random::Range(0, static_cast<int>(pool.size()));
    answer.push_back(pool[index]);
    pool.erase(pool.begin() + index);
  }
  return answer;
}

std::vector<int> LevelData::creatMap(const Level& ary_1) {
  // The endless mode uses the last layout map whatever the record's number, since that number can
  // run past the table.
  int mapIndex = GameConfig::GameMode == GameConfig::InfiniteMode ? levelNum : ary_1.levelNum;
  std::optional<std::vector<int>> layout = getMap(mapIndex);
  std::optional<std::vector<int>> types = getRandom(ary_1.gemNum, GameConfig::typeNum);
  if (!layout) return {};
  bool marked = std::find(layout->begin(), layout->end(), 1) != layout->end();
  // More pictures asked for than exist (the level-by-level row asks for 25), or none at all for a
  // layout that has tiles: no map can be made, and the level stays empty.
  if (!types || (types->empty() && marked)) return {};

  // Marked cells are counted off in twos, and each two adds one picture twice. The types repeat
  // when they run out: types 3 and 7 over six cells give 3, 3, 7, 7, 3, 3.
  std::vector<int> pairs;
  int k = 0;
  bool opens = true;
  for (int cell : *layout) {
    if (cell != 1) continue;
    if (opens) {
      pairs.push_back((*types)[k % types->size()]);
      ++k;
    } else {
      pairs.push_back(pairs.back());
    }
    opens = !opens;
  }

  std::vector<int> result;
  result.reserve(layout->size());
  // pairs holds one entry per marked cell, so taking one out for each empties it exactly at the
  // end.
  for (int cell : *layout) {
    if (cell != 1) {
      result.push_back(-1);
      continue;
    }
    int index = engine::Random::Range(0, static_cast<int>(pairs.size()));
    result.push_back(pairs[index]);
    pairs.erase(pairs.begin() + index);
  }
  return result;
}

std::vector<int> LevelData::Deal(const Level& level) {
  std::vector<int> map = creatMap(level);
  if (map.empty() || !GameSettings::IsOn(GameSettings::kSolvableDeals)) return map;
  // The first deal counts as try 1, so at most 39 more follow, and the fortieth is kept even when
  // unsolved.
  for (int tries = 1; !BoardSolver::IsSolvable(map); ++tries) {
    if (tries == kDealTries) {
      engine::Log::Write("no clearable deal in " + std::to_string(tries) + " tries, level " +
                         std::to_string(level.levelNum));
      break;
    }
    map = creatMap(level);
  }
  return map;
}

std::shared_ptr<Level> LevelData::getLevel(int ary_num) {
  if (!levels) {
    levels.emplace();
    initLevel();
  }
  if (levels->empty()) return nullptr;
  // Numbers above the table fall back to its first row; so do numbers below 1, which have none.
  int index = ary_num >= 1 && ary_num <= levelNum && ary_num <= static_cast<int>(levels->size())
                  ? ary_num - 1
                  : 0;
  // The record is the table's own, so a later call for the same row replaces the map in a record
  // already handed out.
  std::shared_ptr<Level> level = (*levels)[index];
  level->mapData = Deal(*level);
  return level;
}

std::shared_ptr<Level> LevelData::getLevelOfInfinite(int Num) {
  auto level = std::make_shared<Level>();
  level->levelNum = Num;
  level->addTime = 0.5f;
  // The cap keeps the request within the pictures there are, since getRandom gives none when asked
  // for more; level 1 asks for 15 if there are that many.
  level->gemNum = std::min(Num + 14, GameConfig::typeNum);
  level->allTime = level->startTime = static_cast<float>(GameConfig::InfiniteMaxTime);
  level->ad = 0;
  level->timeSpeed = 0;
  level->mapData = Deal(*level);
  return level;
}
