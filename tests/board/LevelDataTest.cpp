/*
 * Exercises level data for both ways of playing: endless levels, whose picture count follows from
 * the level number, and level-by-level records built from table rows. Each test starts with reset
 * static state, a fixed random seed and init(), then reads or overwrites the shared LevelData
 * fields directly, so the order of reset, change and call decides what it sees. Maps are judged
 * mostly by their tiles per picture type, since the cells themselves are drawn at random. The last
 * group brings in the board solver and checks that a deal that cannot be cleared is replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "board/BoardSolver.h"
#include "board/LevelData.h"
#include "common/CleanState.h"
#include "data/GameConfig.h"
#include "data/GameSettings.h"
#include "engine/core/Random.h"
#include "engine/store/Settings.h"

namespace {

class LevelDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // init() must follow the reset: it fills the static map and gemNums that the tests rely on,
    // and without it getLevel(1) answers null. Seeding here keeps a test's draws independent of
    // the tests run before it.
    ResetAllState();
    engine::Random::Seed(77);
    LevelData::init();
  }

  // Tiles per picture type of a map.
  static std::map<int, int> Counts(const std::vector<int>& map) {
    // -1 marks a cell without a tile and is skipped, so the size of the result is the number of
    // picture types in use.
    std::map<int, int> counts;
    for (int v : map)
      if (v != -1) ++counts[v];
    return counts;
  }
};

TEST_F(LevelDataTest, EndlessLevelsFillTheBoardWithPairsOfTheirNumberOfPictures) {
  struct Case {
    int level;
    int pictures;
    int withSix, withFour, withTwo;
  };
  // 80 cells make 40 pairs, spread evenly over the types. Level 1: 40 over 15 gives 2 each with 10
  // left, so 10 types have 3 pairs (six tiles) and 5 have 2 (four tiles). Level 9: 40 over 23
  // gives 1 each with 17 left, so 17 types have four tiles and 6 have two. Level 40 shows the
  // picture count staying at 23.
  const Case cases[] = {{1, 15, 10, 5, 0}, {2, 16, 8, 8, 0}, {9, 23, 0, 17, 6}, {40, 23, 0, 17, 6}};
  for (const Case& c : cases) {
    std::shared_ptr<Level> level = LevelData::getLevelOfInfinite(c.level);
    ASSERT_EQ(level->mapData.size(), 80u) << c.level;
    EXPECT_EQ(level->levelNum, c.level);
    EXPECT_EQ(level->gemNum, c.pictures);
    EXPECT_FLOAT_EQ(level->allTime, 150);
    EXPECT_FLOAT_EQ(level->startTime, 150);
    EXPECT_FLOAT_EQ(level->addTime, 0.5f);
    std::map<int, int> counts = Counts(level->mapData);
    EXPECT_EQ(static_cast<int>(counts.size()), c.pictures) << c.level;
    int six = 0, four = 0, two = 0, tiles = 0;
    for (auto [type, n] : counts) {
      EXPECT_GE(type, 0);
      EXPECT_LT(type, 23);
      // The three expected tallies add up to the picture count (10 + 5 + 0 = 15), so a type with
      // an odd or any other number of tiles would leave one of them short.
      six += n == 6, four += n == 4, two += n == 2, tiles += n;
    }
    EXPECT_EQ(tiles, 80) << c.level;
    EXPECT_EQ(six, c.withSix) << c.level;
    EXPECT_EQ(four, c.withFour) << c.level;
    EXPECT_EQ(two, c.withTwo) << c.level;
  }
}

TEST_F(LevelDataTest, EachRequestDrawsANewMap) {
  std::vector<int> first = LevelData::getLevelOfInfinite(3)->mapData;
  std::vector<int> second = LevelData::getLevelOfInfinite(3)->mapData;
  EXPECT_NE(first, second);
  EXPECT_EQ(Counts(first).size(), Counts(second).size());
}

TEST_F(LevelDataTest, GetRandomDrawsDistinctValuesOrNoneWhenTooManyAreAsked) {
  std::optional<std::vector<int>> all = LevelData::getRandom(23, 23);
  ASSERT_TRUE(all.has_value());
  std::vector<int> sorted = *all;
  std::sort(sorted.begin(), sorted.end());
  for (int v = 0; v < 23; ++v) EXPECT_EQ(sorted[v], v);
  // The check above would also pass for values simply counted up, so the full draw must be out of
  // order as well.
  EXPECT_FALSE(std::is_sorted(all->begin(), all->end()));

  std::optional<std::vector<int>> some = LevelData::getRandom(5, 40);
  ASSERT_TRUE(some.has_value());
  std::vector<int> distinct = *some;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_TRUE(std::all_of(some->begin(), some->end(), [](int v) { return v >= 0 && v < 40; }));

  // Three distinct values cannot come from two, which gives no result at all; asking for zero
  // values succeeds with an empty list.
  EXPECT_EQ(LevelData::getRandom(3, 2), std::nullopt);
  EXPECT_EQ(LevelData::getRandom(0, 4), std::vector<int>{});
}

TEST_F(LevelDataTest, UnmarkedLayoutCellsStayEmptyAndPairsRunThroughTheDrawnTypes) {
  // A layout with holes: 12 marked cells give 6 pairs over 4 types, so two types get two pairs.
  std::vector<int> layout(80, 0);
  for (int k : {0, 5, 9, 17, 22, 30, 41, 44, 50, 63, 70, 79}) layout[k] = 1;
  // Takes the place of the full layout loaded by init(), so creatMap works from the one with
  // holes.
  LevelData::map = {layout};
  Level level;
  level.gemNum = 4;
  std::vector<int> cells = LevelData::creatMap(level);
  ASSERT_EQ(cells.size(), 80u);
  for (size_t k = 0; k < 80; ++k) EXPECT_EQ(cells[k] == -1, layout[k] != 1) << k;
  std::map<int, int> counts = Counts(cells);
  ASSERT_EQ(counts.size(), 4u);
  std::vector<int> sizes;
  for (auto [type, n] : counts) sizes.push_back(n);
  // Which two types get the second pair is random, so only the sorted sizes can be compared.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{2, 2, 4, 4}));
}

TEST_F(LevelDataTest, NoMapCanBeMadeWithoutEnoughPicturesOrALayout) {
  Level tooMany;
  tooMany.gemNum = 24;
  EXPECT_TRUE(LevelData::creatMap(tooMany).empty());
  Level none;
  none.gemNum = 0;
  EXPECT_TRUE(LevelData::creatMap(none).empty());

  // Reset drops the layouts, so even a picture count that is in range now gives an empty map.
  LevelData::Reset();
  Level fine;
  fine.gemNum = 15;
  EXPECT_TRUE(LevelData::creatMap(fine).empty());
  EXPECT_EQ(LevelData::getMap(1), std::nullopt);
}

TEST_F(LevelDataTest, LevelByLevelRecordsComeFromTheOneRowAndItsMapIsEmpty) {
  EXPECT_EQ(LevelData::levelNum, 1);
  EXPECT_EQ(LevelData::getMap(1), std::vector<int>(80, 1));
  // Layouts are numbered from 1; with a single one, both 2 and 0 are out of range.
  EXPECT_EQ(LevelData::getMap(2), std::nullopt);
  EXPECT_EQ(LevelData::getMap(0), std::nullopt);

  std::shared_ptr<Level> first = LevelData::getLevel(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->levelNum, 1);
  EXPECT_FLOAT_EQ(first->allTime, 20);
  EXPECT_FLOAT_EQ(first->startTime, 15);
  EXPECT_FLOAT_EQ(first->addTime, 2);
  EXPECT_EQ(first->timeSpeed, 1000);
  EXPECT_EQ(first->gemNum, 25);
  EXPECT_EQ(first->ad, 0);
  // 25 pictures of 23: the level cannot be laid and stays empty.
  EXPECT_TRUE(first->mapData.empty());
  // Numbers without a row fall back to the one record. Comparing shared pointers checks that it is
  // the same object, not an equal copy.
  for (int number : {5, 0, -3}) EXPECT_EQ(LevelData::getLevel(number), first) << number;
}

TEST_F(LevelDataTest, LevelByLevelWithAPlayableRowMakesANewMapOnTheSameRecord) {
  GameConfig::GameMode = GameConfig::ClassicMode;
  LevelData::gemNums[0] = 20;
  std::shared_ptr<Level> level = LevelData::getLevel(1);
  // This has to be a copy: the second getLevel call replaces the map inside the same record, and a
  // reference would then compare the new map with itself.
  std::vector<int> firstMap = level->mapData;
  EXPECT_EQ(Counts(firstMap).size(), 20u);
  EXPECT_EQ(LevelData::getLevel(1), level);
  EXPECT_NE(level->mapData, firstMap);
}

TEST_F(LevelDataTest, WithoutInitThereIsNoLevelByLevelRecord) {
  LevelData::Reset();
  EXPECT_EQ(LevelData::getLevel(1), nullptr);
  // The call still creates the list of records; it merely holds none for level 1.
  EXPECT_TRUE(LevelData::levels.has_value());
}

TEST_F(LevelDataTest, ResetRestoresTheStartValues) {
  LevelData::startLevel = 7;
  LevelData::errorTime = 2;
  // Makes the list of records exist, so that Reset has something to drop.
  LevelData::getLevel(1);
  LevelData::Reset();
  EXPECT_EQ(LevelData::startLevel, 1);
  EXPECT_FLOAT_EQ(LevelData::errorTime, 0.4f);
  EXPECT_FALSE(LevelData::levels.has_value());
  EXPECT_TRUE(LevelData::map.empty());
  EXPECT_TRUE(LevelData::gemNums.empty());
  EXPECT_EQ(LevelData::levelNum, 1);
}

}  // namespace

class SolvableDealsTest : public LevelDataTest {
 protected:
  static std::vector<int> FirstDeal(unsigned seed) {
    // Seeding right before the request makes the deal depend on the seed and the solvable-deals
    // setting, not on earlier draws.
    engine::Random::Seed(seed);
    return LevelData::getLevelOfInfinite(9)->mapData;
  }
};

TEST_F(SolvableDealsTest, AnUnclearableDealIsDealtAgainFromTheSameSeededSource) {
  // A seed whose first level-9 deal cannot be cleared, found with the switch off.
  unsigned seed = 1;
  while (seed < 200 && BoardSolver::IsSolvable(FirstDeal(seed))) ++seed;
  // If no such seed turned up, the plain deal could already be clearable and the comparison below
  // would mean nothing.
  ASSERT_LT(seed, 200u);
  const std::vector<int> plain = FirstDeal(seed);

  // Switched on only after the search and the plain deal, both of which need deals left as first
  // drawn.
  engine::Settings::Set(GameSettings::kSolvableDeals, "1");
  const std::vector<int> dealt = FirstDeal(seed);
  EXPECT_NE(dealt, plain);
  EXPECT_TRUE(BoardSolver::IsSolvable(dealt));
  EXPECT_EQ(Counts(dealt).size(), 23u);
  EXPECT_EQ(FirstDeal(seed), dealt) << "the same seed deals the same clearable board";
}
