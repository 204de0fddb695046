/*
 * Runs BaseSpriteAnim on one scene object in 10 ms frames and judges it by the motion it produces.
 * Type 1 moves the object up and down, type 3 changes its scale, type 4 starts shake tweens, and
 * type 2 does nothing. The bob and pulse tests record height and scale after each frame and then
 * search the recording for peaks, rests and the first movement. The shake tests watch the number
 * of tweens on the object instead. Options reach the component through init, and each test calls
 * it before recording.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "DisplayFixture.h"
#include "common/SettingOn.h"
#include "display/BaseSpriteAnim.h"
#include "display/Motion.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct Frame {
  double at;
  float y, scale;
};

class BaseSpriteAnimTest : public DisplayFixture {
 protected:
  // The base SetUp comes first because it resets the global state that the objects created here
  // depend on. The object gets a height other than zero so that a bob that ignores the starting
  // position shows up.
  void SetUp() override {
    DisplayFixture::SetUp();
    object = scene.Create("banner");
    object->SetLocalPosition({0.3f, 1.5f, 0});
    anim = object->AddComponent<BaseSpriteAnim>();
    runner.Frame();  // start from a running clock
  }

  // Runs the frames of the given seconds and records the object after each.
  std::vector<Frame> Record(double seconds) {
    std::vector<Frame> out;
    // Rounded rather than truncated, since a quotient that lands just below a whole number would
    // lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / runner.step()));
    for (int i = 0; i < frames; ++i) {
      runner.Frame();
      out.push_back({Clock::Now(), object->localPosition().y, object->localScale().x});
    }
    return out;
  }
  // The first recorded time whose value differs from the one before it, that one at or after from.
  static double FirstChange(const std::vector<Frame>& frames, double from, float Frame::*field) {
    // Compares neighbouring frames exactly and returns the time of the later one. The result is -1
    // when nothing moved, which is why callers that measure a delay first assert that it is
    // positive.
    for (size_t i = 1; i < frames.size(); ++i)
      if (frames[i - 1].at >= from && frames[i].*field != frames[i - 1].*field) return frames[i].at;
    return -1;
  }

  SceneObject* object = nullptr;
  BaseSpriteAnim* anim = nullptr;
};

// init replaces the name given at creation with a number from a counter shared by all instances,
// whatever the type. Base_Id holds the next number, so it is 2 after numbers 0 and 1.
TEST_F(BaseSpriteAnimTest, InitNamesObjectsBySerialNumber) {
  anim->init(Params::Make({{"Type", 3}}));
  SceneObject* second = scene.Create("other");
  second->AddComponent<BaseSpriteAnim>()->init(Params::Make({{"Type", 1}}));
  EXPECT_EQ(object->name(), "BaseSprite0");
  EXPECT_EQ(second->name(), "BaseSprite1");
  EXPECT_EQ(BaseSpriteAnim::Base_Id, 2);
}

TEST_F(BaseSpriteAnimTest, AnUnknownTypeLeavesTheObjectStill) {
  anim->init(Params::Make({{"Type", 2}}));
  EXPECT_FALSE(anim->isRunning());
  auto frames = Record(1);
  EXPECT_EQ(frames.back().y, 1.5f);
  EXPECT_EQ(frames.back().scale, 1);
}

// The expected times follow from the speed: 0.08 at 0.002 per 0.02 s takes 40 steps, or 0.8 s. The
// top is therefore due at 0.8 s and the bottom, twice as far down, at 2.4 s.
TEST_F(BaseSpriteAnimTest, BobRisesFallsSinksRisesAndRests) {
  anim->init(Params::Make({{"Type", 1}, {"CenterPaused", 1.0f}}));
  auto frames = Record(5);
  const float Y0 = 1.5f;
  auto top = std::max_element(frames.begin(), frames.end(),
                              [](const Frame& a, const Frame& b) { return a.y < b.y; });
  auto bottom = std::min_element(frames.begin(), frames.end(),
                                 [](const Frame& a, const Frame& b) { return a.y < b.y; });
  // One step of 0.02 s moves the object 0.002; each phase ends a couple of steps late.
  EXPECT_NEAR(top->y, Y0 + 0.08f, 0.0025f);
  // Reaching the limit a little short is accepted, but going past it is not, apart from float
  // rounding.
  EXPECT_LE(top->y, Y0 + 0.08f + 1e-6f);
  EXPECT_NEAR(top->at, 0.8, 0.06);
  EXPECT_NEAR(bottom->y, Y0 - 0.08f, 0.0025f);
  EXPECT_GE(bottom->y, Y0 - 0.08f - 1e-6f);
  // The tolerance is wider than for the top because the late steps of several phases have added up
  // by now.
  EXPECT_NEAR(bottom->at, 2.4, 0.15);
  // Back near the rest height after the fourth phase, then still for CenterPaused seconds.
  // A rest is the first run of a tenth of a second without motion after the bottom.
  auto restStart = std::find_if(bottom, frames.end() - 10, [](const Frame& f) {
    // A step comes only every second frame, so two equal frames do not prove a rest; ten equal
    // frames do. The search stops ten frames before the end so that this window stays inside the
    // vector.
    return std::all_of(&f, &f + 10, [&](const Frame& g) { return g.y == f.y; });
  });
  ASSERT_NE(restStart, frames.end() - 10);
  EXPECT_NEAR(restStart->y, Y0, 0.0025f);
  const double moves = FirstChange(frames, restStart->at, &Frame::y);
  EXPECT_NEAR(moves - restStart->at, 1.0, 0.1);
  EXPECT_EQ(object->localPosition().x, 0.3f);
}

// The base height is 0.08, so each draw must lie between 0.08 - 0.04 and 0.08 + 0.04.
TEST_F(BaseSpriteAnimTest, RandomisedBobKeepsEachCycleWithinHalfTheBaseHeight) {
  anim->init(Params::Make({{"Type", 1}, {"RanPos", 1}, {"UpTime", 0.1f}, {"DownTime", 0.1f}}));
  std::vector<float> heights;
  for (int cycle = 0; cycle < 8; ++cycle) {
    Record(0.6);
    heights.push_back(anim->UpDis);
    EXPECT_GE(anim->UpDis, 0.04f);
    EXPECT_LE(anim->UpDis, 0.12f);
    EXPECT_GE(anim->DownDis, 0.04f);
    EXPECT_LE(anim->DownDis, 0.12f);
  }
  // The base value has to stay untouched; if draws were made from the previous result, the range
  // would drift from cycle to cycle.
  EXPECT_EQ(anim->S_UpDis, 0.08f);
  // After sorting, front below back means that at least two samples differ, so the height really
  // is drawn again.
  std::sort(heights.begin(), heights.end());
  EXPECT_LT(heights.front(), heights.back());
}

// Starting from scale 2, the amounts are added and not multiplied: the peak is 2 + 0.2 = 2.2 and
// the low point 2 - 0.4 = 1.6.
TEST_F(BaseSpriteAnimTest, PulseGrowsShrinksAndComesBack) {
  object->SetLocalScale({2, 2, 1});
  anim->init(Params::Make({{"Type", 3}, {"ScaleBig", 0.2f}, {"ScaleSmall", 0.4f}}));
  auto frames = Record(1.6);
  auto [low, high] =
      std::minmax_element(frames.begin(), frames.end(),
                          [](const Frame& a, const Frame& b) { return a.scale < b.scale; });
  EXPECT_NEAR(high->scale, 2.2f, 0.011f);
  EXPECT_NEAR(high->at, 0.4, 0.06);
  EXPECT_NEAR(low->scale, 1.6f, 0.03f);
  EXPECT_NEAR(frames.back().scale, 2, 0.03f);
  EXPECT_EQ(object->localScale().z, 0);
}

TEST_F(BaseSpriteAnimTest, PauseInThePulseFinishesTheCycleThenResumeWaits) {
  anim->init(Params::Make({{"Type", 3}}));
  while (anim->Move_Direct != 1) runner.Frame();
  // The pause is requested in the middle of a cycle. The object must still return to scale 1
  // before RealPause is set.
  anim->PauseAnim();
  auto frames = Record(2);
  EXPECT_TRUE(anim->RealPause);
  EXPECT_TRUE(anim->PauseRuning);
  EXPECT_NEAR(frames.back().scale, 1, 0.006f);
  // Two seconds are 200 frames, so this compares frame 150 with the last one, half a second later.
  EXPECT_EQ(frames[frames.size() - 50].scale, frames.back().scale);

  anim->ResumeAnim();
  const double resumedAt = Clock::Now();
  frames = Record(1);
  EXPECT_FALSE(anim->RealPause);
  const double moves = FirstChange(frames, 0, &Frame::scale);
  ASSERT_GT(moves, 0);
  // No CenterPaused was given, and the wait after resuming is still 0.3 s. With a rest of 0.7 s,
  // as in the next test, the wait is 0.7 s.
  EXPECT_GE(moves - resumedAt, 0.3);
  EXPECT_LT(moves - resumedAt, 0.4);
}

// With Pause in the options the animation is held from the start, so the object has not moved
// after a second and no cycle has to finish first.
TEST_F(BaseSpriteAnimTest, ResumeWaitsAtLeastTheRestBetweenCycles) {
  anim->init(Params::Make({{"Type", 1}, {"CenterPaused", 0.7f}, {"Pause", true}}));
  auto frames = Record(1);
  EXPECT_EQ(frames.back().y, 1.5f);
  EXPECT_TRUE(anim->RealPause);
  anim->ResumeAnim();
  const double resumedAt = Clock::Now();
  frames = Record(1.5);
  const double moves = FirstChange(frames, 0, &Frame::y);
  ASSERT_GT(moves, 0);
  EXPECT_GE(moves - resumedAt, 0.7);
  EXPECT_LT(moves - resumedAt, 0.8);
}

// The request is withdrawn while the cycle is still running, so two more seconds must not bring a
// late stop.
TEST_F(BaseSpriteAnimTest, ResumeBeforeTheCycleEndsCancelsThePause) {
  anim->init(Params::Make({{"Type", 3}}));
  Record(0.2);
  anim->PauseAnim();
  anim->ResumeAnim();
  Record(2);
  EXPECT_FALSE(anim->RealPause);
  EXPECT_FALSE(anim->PauseRuning);
}

// A shake leaves no fixed position to compare, so these tests time the tweens it creates.
class ShakeTest : public BaseSpriteAnimTest {
 protected:
  // Clock times of the frames in which a new shake tween appeared.
  std::vector<double> ShakeStarts(double seconds) {
    std::vector<double> out;
    int before = Tween::Count(*object);
    const int frames = static_cast<int>(std::lround(seconds / runner.step()));
    for (int i = 0; i < frames; ++i) {
      runner.Frame();
      const int now = Tween::Count(*object);
      // Only the change from no tween to some tween counts as a start. A shake lasting several
      // frames is thus recorded once, and one already running when the call begins is not
      // recorded.
      if (now > 0 && before == 0) out.push_back(Clock::Now());
      before = now;
    }
    return out;
  }
};

TEST_F(ShakeTest, ShakesEveryHalfToWholeRestPlusTwoSteps) {
  anim->init(Params::Make({{"Type", 4}, {"CenterPaused", 1.0f}}));
  auto starts = ShakeStarts(8);
  // Even at the longest allowed gap of 1.07 s, eight seconds leave room for at least six starts.
  // The assertion also keeps the loop below from passing on an empty list.
  ASSERT_GE(starts.size(), 6u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 0.5) << i;
    EXPECT_LE(starts[i] - starts[i - 1], 1.0 + 0.07) << i;
  }
}

TEST_F(ShakeTest, WithoutARestItShakesAboutEveryThirdOfASecond) {
  anim->init(Params::Make({{"Type", 4}}));
  auto starts = ShakeStarts(3);
  ASSERT_GE(starts.size(), 7u);
  for (size_t i = 1; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i] - starts[i - 1], 0.34, 0.025) << i;
}

TEST_F(ShakeTest, PauseStopsAtTheNextStepAndResumeStartsAgain) {
  anim->init(Params::Make({{"Type", 4}}));
  ShakeStarts(0.5);
  anim->PauseAnim();
  // These few frames give the animation time to reach its next step, where the pause takes effect;
  // the result is not needed.
  ShakeStarts(0.05);
  EXPECT_TRUE(anim->RealPause);
  EXPECT_TRUE(ShakeStarts(2).empty());
  anim->ResumeAnim();
  EXPECT_FALSE(ShakeStarts(1).empty());
}

TEST_F(ShakeTest, ReducedMotionNeverShakes) {
  // A named local, so it lives until the end of the test and covers init as well as all the
  // frames.
  SettingOn reduced(Motion::kSetting);
  anim->init(Params::Make({{"Type", 4}}));
  EXPECT_TRUE(ShakeStarts(3).empty());
  EXPECT_NEAR(object->localPosition().x, 0.3f, 1e-6);
  EXPECT_NEAR(object->localPosition().y, 1.5f, 1e-6);
}

}  // namespace
