/*
 * Steps a tile frame by frame and checks that its hop (type 1) and pulse (type 3) give back the
 * resting position and scale, also when stopped or replaced midway. Tests start a movement with
 * runAnim, advance the runner, then compare with the rest values, mostly by exact equality so that
 * even small drift fails.
 */
#include <algorithm>
#include <vector>

#include "DisplayFixture.h"
#include "display/BaseBg.h"

using namespace engine;

namespace {

class BaseBgTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    tile = scene.Create("tile")->AddComponent<BaseBg>();
    // Away from the origin, so a landing at zero instead of the old place would fail.
    tile->gameObject().SetLocalPosition({0.7f, -1.2f, 0});
    runner.Frame();
  }
  // Runs the frames of the given seconds and gives the local scale x after each.
  std::vector<float> Scales(double seconds) {
    std::vector<float> out;
    // The small margin keeps rounding in the summed steps from adding a frame.
    for (double t = 0; t + 1e-9 < seconds; t += runner.step()) {
      runner.Frame();
      out.push_back(tile->gameObject().localScale().x);
    }
    return out;
  }

  BaseBg* tile = nullptr;
};

TEST_F(BaseBgTest, HopJumpsUpAndLandsExactlyWhereItWas) {
  tile->runAnim(1);
  EXPECT_EQ(tile->DalayTime, 0.008f);
  float top = -10;
  // 25 frames end inside the second phase, past the top but before the landing; ten more finish
  // the hop.
  for (int i = 0; i < 25; ++i) {
    runner.Frame();
    top = std::max(top, tile->gameObject().localPosition().y);
  }
  // Two phases of 0.15 s, one step of 0.01 s each, and a step to restart the clock between.
  EXPECT_NEAR(top, -1.2f + 0.12f, 0.009f);
  EXPECT_TRUE(tile->isAnim);
  for (int i = 0; i < 10; ++i) runner.Frame();
  EXPECT_FALSE(tile->isAnim);
  EXPECT_FALSE(tile->isRunning());
  EXPECT_EQ(tile->gameObject().localPosition(), (Vec3{0.7f, -1.2f, 0}));
}

TEST_F(BaseBgTest, PulseLoopsBetweenGrowthAndShrinkWithoutRest) {
  tile->runAnim(3);
  // At 0.01 s a frame this gives 280 scales, and indexes 150 to 199 cover 1.5 to 2 s, inside the
  // second cycle.
  auto scales = Scales(2.8);
  auto [low, high] = std::minmax_element(scales.begin(), scales.end());
  EXPECT_NEAR(*high, 1.05f, 0.003f);
  EXPECT_NEAR(*low, 0.78f, 0.005f);
  // Two cycles of about 1.4 s: the scale comes back near the rest value twice and keeps going.
  const float secondCycle = *std::max_element(scales.begin() + 150, scales.begin() + 200);
  EXPECT_NEAR(secondCycle, 1.05f, 0.003f);
  EXPECT_TRUE(tile->isRunning());
}

TEST_F(BaseBgTest, StoppingInTheShrinkPutsTheRestScaleBackAtOnce) {
  // A rest scale other than 1 shows that stopping returns to the tile's own scale, not to a
  // constant.
  tile->gameObject().SetLocalScale({1.5f, 1.5f, 1});
  tile->runAnim(3);
  while (tile->Move_Direct != 2) runner.Frame();
  runner.Frames(20);
  ASSERT_LT(tile->gameObject().localScale().x, 1.45f);
  tile->StopAnim();
  EXPECT_EQ(tile->gameObject().localScale(), (Vec3{1.5f, 1.5f, 0}));
  EXPECT_FALSE(tile->isRunning());
  EXPECT_EQ(tile->Move_Direct, 0);
  runner.Frames(10);
  EXPECT_EQ(tile->gameObject().localScale().x, 1.5f);
}

TEST_F(BaseBgTest, RestartingThePulseNeverDriftsTheRestScale) {
  tile->runAnim(3);
  for (int restart = 0; restart < 12; ++restart) {
    // Waits of 7 to 62 frames interrupt the pulse at different sizes. Taking the current size as
    // the new rest scale would add up over the restarts.
    runner.Frames(7 + restart * 5);
    tile->runAnim(3);
    EXPECT_EQ(tile->Source_Loc_Scale, 1) << restart;
  }
  tile->StopAnim();
  EXPECT_EQ(tile->gameObject().localScale().x, 1);
}

TEST_F(BaseBgTest, AHopStartedDuringAPulseKeepsTheRestScale) {
  tile->runAnim(3);
  runner.Frames(15);
  tile->runAnim(1);
  // Checked before any frame runs: runAnim itself must restore the scale.
  EXPECT_EQ(tile->gameObject().localScale().x, 1);
  runner.Frames(40);
  EXPECT_EQ(tile->gameObject().localPosition().y, -1.2f);
  EXPECT_EQ(tile->gameObject().localScale().x, 1);
}

TEST_F(BaseBgTest, AnotherTypeOnlyStopsWhatRan) {
  tile->runAnim(1);
  runner.Frames(5);
  // The tile is in mid-air here, and type 2 must put it down at once, with no frame in between.
  tile->runAnim(2);
  EXPECT_FALSE(tile->isAnim);
  EXPECT_FALSE(tile->isRunning());
  EXPECT_EQ(tile->gameObject().localPosition().y, -1.2f);
}

}  // namespace
