/*
 * Pins the board geometry and the item prices held in GameConfig's mutable statics, so each test
 * calls ResetAllState before it reads them.
 */
#include <gtest/gtest.h>

#include "common/CleanState.h"
#include "data/GameConfig.h"

namespace {

// The board geometry other code derives cell centres from.
TEST(GameConfig, RingCellsLieWhereTheBoardGeometrySaysAndResetRestores) {
  ResetAllState();
  // The column step is 56: from -12, column 1 lies at 44, column 8 at 436 and column 9 at 492.
  EXPECT_FLOAT_EQ(GameConfig::mapX + 0 * GameConfig::tileWidth, -12.0f);
  EXPECT_FLOAT_EQ(GameConfig::mapY + 0 * GameConfig::tileHeigh, 80.0f);
  EXPECT_FLOAT_EQ(GameConfig::mapX + 9 * GameConfig::tileWidth, 492.0f);
  EXPECT_FLOAT_EQ(GameConfig::mapX + 1 * GameConfig::tileWidth, 44.0f);
  EXPECT_FLOAT_EQ(GameConfig::mapX + 8 * GameConfig::tileWidth, 436.0f);

  // A float, a count and a flag are all moved first, so a Reset that skips one of them fails
  // below.
  GameConfig::mapY = 120;
  GameConfig::GEMNUM = 9;
  GameConfig::GemChange = true;
  GameConfig::Reset();
  EXPECT_FLOAT_EQ(GameConfig::mapY, 80.0f);
  EXPECT_EQ(GameConfig::GEMNUM, 0);
  EXPECT_FALSE(GameConfig::GemChange);
}

TEST(GameConfig, PricesAllowOneGemForEverythingButTheShuffle) {
  ResetAllState();
  struct Case {
    const char* name;
    int price;
    bool oneGemBuys;
  };
  const Case cases[] = {{"Frush", GameConfig::Frush_UseNum, false},
                        {"Humber", GameConfig::Humber_UseNum, true},
                        {"Bomb", GameConfig::Bomb_UseNum, true},
                        {"Search", GameConfig::Search_UseNum, true}};
  // Holding one gem is enough when 1 >= price.
  for (const Case& c : cases) EXPECT_EQ(1 >= c.price, c.oneGemBuys) << c.name;
}

}  // namespace
