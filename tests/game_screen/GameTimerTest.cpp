/*
 * Tests the level countdown by itself, in a bare scene that is stepped frame by frame. GameTimer
 * takes one unit off the remaining time per tick, and the first tick that finds nothing left calls
 * timeOutHandle on its host, here a fake that records the calls. Meanwhile the mask's x scale
 * moves towards the remaining share of the full time and carries the heart along. Most tests call
 * init, then start with the time, the tick length in milliseconds and the full time, and then run
 * frames; times are in units, and only the tick length ties them to seconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/TimerHost.h"

using namespace engine;

namespace {

// Records when the countdown reports the time-out.
class FakeTimerHost : public Component, public TimerHost {
 public:
  void timeOutHandle() override { timeOuts.push_back(Clock::Now()); }
  // One entry for each report, so a second time-out shows up as a longer list.
  std::vector<double> timeOuts;
};

// A bar at world y 3.2 with its mask's left end at x -2.295 and a heart, like the game's, and a
// game screen that records time-outs.
class GameTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the clock is shared by the whole process and would otherwise go on from
    // the previous test.
    ResetAllState();
    SceneObject* screen = scene.Create("screen");
    host = screen->AddComponent<FakeTimerHost>();
    SceneObject* bar = scene.Create("bar", screen);
    bar->SetPosition({0, 3.2f, 0});
    mask = scene.Create("mask", bar);
    mask->SetLocalPosition({-2.295f, 0, 0});
    heart = scene.Create("heart", bar);
    timer = bar->AddComponent<GameTimer>();
    // The host, mask and heart are linked up before a test calls init, which already places the
    // heart.
    timer->Game = host;
    timer->MaskObject = mask;
    timer->Heart = heart;
  }

  // Runs frames until the remaining time changes or a time-out comes; answers the clock then.
  double NextEvent(double limit = 400) {
    // The values are taken before the first frame, so a change made by the test itself before the
    // call does not count as an event. The limit is a reading of the clock and not a span, and the
    // answer can be up to one frame later than the moment the event was due.
    const float before = timer->timer();
    const size_t outs = host->timeOuts.size();
    while (Clock::Now() < limit) {
      runner.Frame();
      if (timer->timer() != before || host->timeOuts.size() != outs) return Clock::Now();
    }
    ADD_FAILURE() << "nothing happened before " << limit << " s";
    return Clock::Now();
  }

  Scene scene;
  // Steps of 0.01 s, which sets the tolerance in the timing checks. It has to be declared after
  // the scene it is built with.
  HeadlessRunner runner{scene, 0.01};
  FakeTimerHost* host = nullptr;
  SceneObject* mask = nullptr;
  SceneObject* heart = nullptr;
  GameTimer* timer = nullptr;
};

// Each level up to 11 is 166.6667 ms faster than the one before: level 10 has 1833.3333 - 9 *
// 166.6667 = 333.3333 ms.
TEST(GameTimerSpeed, TickLengthPerLevel) {
  struct Case {
    int level;
    float ms;
  };
  // Level 11 keeps its own speed; every later level runs like level 10.
  for (Case c : {Case{1, 1833.3333f}, Case{2, 1666.6667f}, Case{10, 333.3333f}, Case{11, 166.6667f},
                 Case{12, 333.3333f}, Case{40, 333.3333f}})
    EXPECT_NEAR(GameTimer::TimeSpeedOfLevel(c.level), c.ms, 1e-3) << "level " << c.level;
}

class GameTimerLevelRun : public GameTimerTest, public ::testing::WithParamInterface<int> {};

// 150 units tick away one per tick length, the time reads exactly 0 after the 150th, and the
// tick after that ends the level, once.
TEST_P(GameTimerLevelRun, RunsOutAfterOneFiftyTicksAndEndsAtTheNext) {
  const int level = GetParam();
  const double step = GameTimer::TimeSpeedOfLevel(level) / 1000.0;
  timer->init();
  timer->start(150, GameTimer::TimeSpeedOfLevel(level), 150);
  runner.Frame();
  const double begun = Clock::Now();  // the tick's measurement starts in this frame
  double last = begun;
  for (int k = 1; k <= 150; ++k) {
    const double at = NextEvent();
    ASSERT_EQ(timer->timer(), 150.0f - k) << "tick " << k;
    // No tick may come early, even after a late one, so a tick is measured from the frame in which
    // the last one fired. At level 12 the 0.3333 s are reached in the 34th frame, at 0.34 s, and
    // the spare time is not carried over.
    ASSERT_GE(at - last, step - 1e-6) << "tick " << k;
    ASSERT_LE(at - last, step + runner.step() + 1e-6) << "tick " << k;
    last = at;
  }
  EXPECT_TRUE(host->timeOuts.empty());
  EXPECT_GE(last - begun, 150 * step - 1e-6);
  // The remaining time is already 0, so the event that ends this wait is the time-out.
  const double end = NextEvent();
  ASSERT_EQ(host->timeOuts.size(), 1u);
  EXPECT_NEAR(end - last, step, runner.step() + 1e-6);
  // Room for three more ticks, none of which may report again.
  runner.RunFor(3 * step);
  EXPECT_EQ(host->timeOuts.size(), 1u) << "the tick goes on after the time-out";
}

// Level 1: about 275 s in all; level 12: about 50 s.
INSTANTIATE_TEST_SUITE_P(Levels, GameTimerLevelRun, ::testing::Values(1, 12));

TEST_F(GameTimerTest, FractionalTimeTicksBelowZeroThenEnds) {
  timer->init();
  // A tick takes a whole unit with no lower bound: 0.6 becomes -0.4, which getLefTime shows as 0.
  // The level ends only at the following tick.
  timer->start(0.6f, 1000, 150);
  NextEvent();
  EXPECT_NEAR(timer->timer(), -0.4f, 1e-6);
  EXPECT_EQ(timer->getLefTime(), 0);
  EXPECT_TRUE(host->timeOuts.empty());
  NextEvent();
  EXPECT_EQ(host->timeOuts.size(), 1u);
}

TEST_F(GameTimerTest, PenaltyToZeroEndsAtTheNextTick) {
  timer->init();
  timer->start(0.3f, 1000, 150);
  // A penalty, unlike a tick, stops at 0: 0.3 - 0.4 gives 0. It does not end the level itself but
  // leaves that to the next tick.
  timer->subTime(0.4f);
  EXPECT_EQ(timer->timer(), 0.0f);
  NextEvent();
  EXPECT_EQ(host->timeOuts.size(), 1u);
  EXPECT_EQ(timer->timer(), 0.0f);
}

TEST_F(GameTimerTest, BonusesAndPenaltiesStayOnTheBar) {
  struct Case {
    float start;
    float add;  // positive: addTime, negative: subTime of its size
    float want;
  };
  // A bonus adds at most 3 units, so 100 + 5 gives 103, and the sum stops at the full time: 149.8
  // + 1 gives 150. The calls do this at once, which is why no init and no frames are needed.
  for (Case c :
       {Case{149.8f, 1, 150}, Case{150, 3, 150}, Case{100, 5, 103}, Case{100, 0.5f, 100.5f},
        Case{0.3f, -0.4f, 0}, Case{5, -0.4f, 4.6f}, Case{0, -1, 0}}) {
    timer->start(c.start, 1000, 150);
    if (c.add >= 0)
      timer->addTime(c.add);
    else
      timer->subTime(-c.add);
    EXPECT_NEAR(timer->timer(), c.want, 1e-4) << c.start << " " << c.add;
  }
}

TEST_F(GameTimerTest, PausedSpanDoesNotCount) {
  timer->init();
  timer->start(120, 1000, 150);
  runner.Frame();
  const double begun = Clock::Now();
  runner.RunFor(0.5);
  timer->pause();
  // Half a second after the start the bar is still on its way to 120 / 150 = 0.8, so it would
  // visibly move if the pause did not hold it.
  const float shown = mask->localScale().x;
  runner.RunFor(10);
  EXPECT_EQ(timer->timer(), 120.0f);
  EXPECT_EQ(mask->localScale().x, shown) << "the bar moves while paused";
  const double resumed = Clock::Now();
  timer->unPause();
  const double at = NextEvent();
  EXPECT_EQ(timer->timer(), 119.0f);
  // Taking out the paused span leaves the half second before the pause plus the time since the
  // resume, which together must make one tick of 1 s. The tick therefore comes about 0.5 s after
  // unPause.
  EXPECT_NEAR(at - begun - (resumed - begun - 0.5), 1.0, runner.step() * 2 + 1e-6);
  EXPECT_GT(at - resumed, 0.4);
  EXPECT_NE(mask->localScale().x, shown) << "the bar stays still after unPause";
}

TEST_F(GameTimerTest, PauseInTheStartingFrameDoesNotFireEarly) {
  timer->init();
  runner.RunFor(20);  // a clock well past the tick length
  timer->start(150, 1000, 150);
  // No frame runs between start and pause, so the tick has not begun to be measured. With the
  // clock already at 20 s, a start taken as 0 would make the tick due at once; a full second must
  // pass after the resume.
  timer->pause();
  runner.RunFor(10);
  const double resumed = Clock::Now();
  timer->unPause();
  const double at = NextEvent(100);
  EXPECT_GE(at - resumed, 1.0 - 1e-6);
}

TEST_F(GameTimerTest, PauseBeforeInitDoesNothing) {
  timer->pause();
  EXPECT_FALSE(timer->_isPause);
  timer->unPause();
  EXPECT_FALSE(timer->_isPause);
}

TEST_F(GameTimerTest, StartAgainMeasuresFromTheNewStart) {
  timer->init();
  timer->start(150, 1000, 150);
  runner.RunFor(0.7);
  // The 0.7 s already run are dropped: the next tick comes a full second from here and not after
  // 0.3 s.
  timer->start(80, 1000, 150);
  const double restarted = Clock::Now();
  const double at = NextEvent();
  EXPECT_EQ(timer->timer(), 79.0f);
  EXPECT_GE(at - restarted, 1.0 - 1e-6);
}

TEST_F(GameTimerTest, StopTimeStopsTickAndBar) {
  timer->init();
  timer->start(40, 100, 150);
  runner.RunFor(0.5);
  // Sets the remaining time to 0 without reporting a time-out, although about 35 units were left.
  timer->stopTime();
  const float shown = mask->localScale().x;
  runner.RunFor(5);
  EXPECT_EQ(timer->timer(), 0.0f);
  EXPECT_TRUE(host->timeOuts.empty());
  EXPECT_EQ(mask->localScale().x, shown);
}

TEST_F(GameTimerTest, HeartStartsAtTheEndOfAFullBar) {
  timer->init();
  // 4.59 is the width of the full bar, so the heart begins at its right end, x 2.295.
  EXPECT_NEAR(heart->position().x, -2.295f + 4.59f, 1e-5);
  EXPECT_NEAR(heart->position().y, 3.2f, 1e-6);
}

TEST_F(GameTimerTest, BarClosesATenthOfTheGapPerFrame) {
  runner.SetStep(0.02);  // above the 0.018 s enter-frame interval: one bar step per frame
  timer->init();
  // 75 of 150 gives the bar a target of 0.5 to close in on.
  timer->start(75, 100000, 150);  // no tick during the test
  runner.Frame();                 // the enter-frame clock starts
  EXPECT_EQ(mask->localScale().x, 1.0f);
  float want = 1;
  for (int frame = 0; frame < 30; ++frame) {
    runner.Frame();
    // The first steps go from 1 to 0.95 and then 0.905. At 0.95 the heart stands at -2.295 + 0.95
    // * 4.59 = 2.0655.
    want += (0.5f - want) * 0.1f;
    ASSERT_NEAR(mask->localScale().x, want, 1e-5) << "frame " << frame;
    ASSERT_EQ(mask->localScale().y, 1.0f);
    ASSERT_NEAR(heart->position().x, -2.295f + want * 4.59f, 1e-4) << "frame " << frame;
    ASSERT_NEAR(heart->position().y, 3.2f, 1e-6);
  }
  // After 30 steps the gap is still about 0.02; a hundred more bring it far below the tolerance.
  runner.Frames(100);
  EXPECT_NEAR(mask->localScale().x, 0.5f, 1e-4) << "the bar settles on the true fraction";
}

}  // namespace
