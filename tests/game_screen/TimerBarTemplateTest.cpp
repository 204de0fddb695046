/*
 * Builds the timer bar from its template and checks the geometry and motion shared by the mask,
 * the frame and the heart. Each test starts with a new bar at world y 3.1 and steps it through a
 * headless runner at 0.02 s a frame. The fill is measured from the mask's sprite, pivot and scale,
 * so a wrong pivot or texture size shows up as a misplaced end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/CleanState.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtScale.h"
#include "content/templates/TimerBarTemplates.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"

using namespace engine;

namespace {

// World x of the right end of the mask's fill as it is drawn.
float DrawnRightEnd(const SceneObject& mask) {
  const SpriteRenderer* r = mask.renderer();
  const float width = r->sprite.texture->width / r->sprite.pixelsPerUnit;
  // The pivot is the share of the width lying left of the position: with pivot x 0 the whole
  // scaled width lies to the right, with 0.5 half of it.
  return mask.position().x + (1 - r->sprite.pivot.x) * width * mask.lossyScale().x;
}

class TimerBarTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SceneObject* bar = templates::TimerBarTemplate(art::Art()).Instantiate(nullptr, {0, 3.1f, 0});
    timer = bar->GetComponent<GameTimer>();
  }
  Scene scene;
  HeadlessRunner runner{scene, 0.02};
  GameTimer* timer = nullptr;
};

TEST_F(TimerBarTemplateTest, FullFillIsTheBarLengthInsideTheFrame) {
  ASSERT_TRUE(timer && timer->MaskObject && timer->Heart);
  const SceneObject& mask = *timer->MaskObject;
  EXPECT_EQ(mask.renderer()->sprite.pivot, (Vec2{0, 0.5f}));
  EXPECT_NEAR(DrawnRightEnd(mask) - mask.position().x, GameTimer::kBarLength, 1e-4);
  // The frame is centred on the bar: the fill sits in it with the same margin on both sides.
  const SpriteRenderer* frame = timer->gameObject().renderer();
  // The bar stands at x 0, so the frame's edges are at -half and +half.
  const float half = frame->sprite.texture->width / frame->sprite.pixelsPerUnit / 2;
  EXPECT_NEAR(mask.position().x - (-half), half - DrawnRightEnd(mask), 1e-4);
  EXPECT_GT(mask.position().x, -half);
}

TEST_F(TimerBarTemplateTest, HeartRidesAtTheEndOfTheDrawnFill) {
  timer->init();
  EXPECT_NEAR(timer->Heart->position().x, DrawnRightEnd(*timer->MaskObject), 1e-4);
  timer->start(45, 100000, 150);
  // At 100000 ms a unit, 40 frames (0.8 s) take off under a hundredth of a unit, so the countdown
  // hardly moves the fill.
  runner.Frames(40);
  EXPECT_LT(timer->MaskObject->localScale().x, 0.5f);
  EXPECT_NEAR(timer->Heart->position().x, DrawnRightEnd(*timer->MaskObject), 1e-4);
  EXPECT_NEAR(timer->Heart->position().y, 3.1f, 1e-5);
}

}  // namespace

namespace {

TEST_F(TimerBarTemplateTest, TheHeartBeatsAtMostThreeTimesASecond) {
  ASSERT_TRUE(timer && timer->Heart);
  timer->init();
  timer->start(150, 100, 150);
  SceneObject& heart = *timer->Heart;
  const float rest = heart.localScale().x;
  // A beat is the swell crossing half its height; the times between beats are the flash rate.
  std::vector<double> beats;
  bool high = false;
  // 500 frames are 10 s, in which units of 100 ms use up 100 of the 150.
  for (int k = 0; k < 500; ++k) {
    runner.Frame();
    const bool now = heart.localScale().x > rest * 1.09f;
    // Counts the rise alone: a swell that stays high for several frames is one beat.
    if (now && !high) beats.push_back(Clock::Now());
    high = now;
  }
  // Three beats give at least two gaps to compare; with fewer than two the loop below would check
  // nothing.
  ASSERT_GE(beats.size(), 3u) << "the heart should beat";
  for (size_t k = 1; k < beats.size(); ++k) EXPECT_GE(beats[k] - beats[k - 1], 1.0 / 3);
}

TEST_F(TimerBarTemplateTest, TheHeartStandsStillWhileTheGameIsPaused) {
  timer->init();
  timer->start(45, 100, 150);
  runner.Frames(10);
  timer->pause();
  const Vec3 paused = timer->Heart->localScale();
  for (int k = 0; k < 30; ++k) {
    runner.Frame();
    ASSERT_EQ(timer->Heart->localScale(), paused) << "frame " << k << " of the pause";
  }
  timer->unPause();
  bool beats = false;
  for (int k = 0; k < 30 && !beats; ++k) {
    runner.Frame();
    beats = !(timer->Heart->localScale() == paused);
  }
  EXPECT_TRUE(beats) << "and beats again once the game goes on";
}

}  // namespace
