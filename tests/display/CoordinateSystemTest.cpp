/*
 * Checks the conversions between a 480 by 800 design area, with its origin at the top left and y
 * pointing down, and coordinates centred on that area with y pointing up. The corners, the centre
 * and one ordinary point are converted in both directions.
 */
#include <gtest/gtest.h>

#include "common/CleanState.h"
#include "display/CoordinateSystem.h"

namespace {

class CoordinateSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

TEST_F(CoordinateSystemTest, FlashAndCentredPositionsConvertBothWays) {
  struct Case {
    float flashX, flashY, centredX, centredY;
  };
  for (const Case& c : {Case{240, 400, 0, 0}, Case{0, 0, -240, 400}, Case{480, 800, 240, -400},
                        Case{100, 700, -140, -300}}) {
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashXToWorldX(c.flashX), c.centredX);
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToWorldY(c.flashY), c.centredY);
    EXPECT_FLOAT_EQ(CoordinateSystem::WorldXToFlashX(c.centredX), c.flashX);
    EXPECT_FLOAT_EQ(CoordinateSystem::WorldYToFlashY(c.centredY), c.flashY);
    // The y conversion is its own inverse.
    EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToWorldY(CoordinateSystem::FlashYToWorldY(c.flashY)),
                    c.flashY);
  }
  EXPECT_FLOAT_EQ(CoordinateSystem::getRealPos(240), 2.4f);
}

// A clip height of 750 gives a ratio of 800 / 750, so 75 becomes 80. The flash conversion must not
// follow the clip size: y = 0 still maps to 400, half the design height, and not to 375.
TEST_F(CoordinateSystemTest, ReinitKeepsTheDesignConversionsFixed) {
  CoordinateSystem::Reinit(480, 750);
  EXPECT_FLOAT_EQ(CoordinateSystem::Clip_width, 480);
  EXPECT_FLOAT_EQ(CoordinateSystem::Clip_height, 750);
  EXPECT_FLOAT_EQ(CoordinateSystem::XRatio, 1);
  EXPECT_FLOAT_EQ(CoordinateSystem::YRatio, 800.0f / 750.0f);
  EXPECT_FLOAT_EQ(CoordinateSystem::DesignToRealY(75), 80);
  EXPECT_FLOAT_EQ(CoordinateSystem::FlashYToWorldY(0), 400);
}

}  // namespace
