/*
 * Checks when IntervalTimer calls a method by name, on which object and with which argument table.
 * The runner advances the clock by 0.01 seconds a frame, the timer takes its step in that frame,
 * and Receiver stores each named call with the clock time in g_received, from which the tests read
 * the times. A timer starts measuring at its first step and not when it is started, so with a
 * first step at 0.01 a wait of 0.2 ends at 0.21. Pausing, clearing and restarting are tested
 * through the way they move that starting point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "events/IntervalTimer.h"

using namespace engine;

namespace {

struct Received {
  std::string who;
  std::string method;
  double at;
  Value arg;
};

// Global because the receivers of a test write to one list, which keeps the order of calls across
// objects.
std::vector<Received> g_received;

// Publishes "Tick" and "Done" for calls by name and records every call with the clock.
class Receiver : public Component {
 public:
  explicit Receiver(std::string label, bool logUpdates = false)
      : label(std::move(label)), logUpdates(logUpdates) {}
  const MethodTable* methodTable() const override {
    // Built once, at the first call, and then shared by the receivers: the entries take the object
    // as a parameter and hold nothing of their own.
    static const MethodTable table = MethodTable::Of<Receiver>(
        nullptr, {{"Tick", [](Receiver& r, const Value& v) { r.Record("Tick", v); }},
                  {"Done", [](Receiver& r, const Value& v) { r.Record("Done", v); }}});
    return &table;
  }
  void Update() override {
    if (logUpdates) Record("Update", {});
  }
  void Record(const std::string& method, const Value& v) {
    g_received.push_back({label, method, Clock::Now(), v});
    // Runs after the call is stored, so a callback that counts the calls of "Done" already finds
    // the present one among them.
    if (method == "Done" && onDone) onDone();
  }
  std::string label;
  bool logUpdates;
  std::function<void()> onDone;
};

class TimerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    g_received.clear();
    owner = scene.Create("owner");
    receiver = owner->AddComponent<Receiver>("owner");
    timer = IntervalTimer::Create(owner);
  }
  // Clock times of the calls of one method, in order.
  static std::vector<double> TimesOf(const std::string& method) {
    std::vector<double> out;
    for (const auto& r : g_received)
      if (r.method == method) out.push_back(r.at);
    return out;
  }
  static void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // Stops here when the counts differ, because the loop below would otherwise read past the end
    // of the shorter list.
    ASSERT_EQ(got.size(), want.size());
    // Clock times are sums of 0.01, which binary numbers cannot hold exactly, so they are compared
    // with a small tolerance.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "call " << i;
  }

  Scene scene;
  HeadlessRunner runner{scene, 0.01};
  SceneObject* owner = nullptr;
  Receiver* receiver = nullptr;
  IntervalTimer* timer = nullptr;
};

TEST_F(TimerFixture, CreateMakesAClearedTimerObjectNamedAfterTheCounter) {
  // SetUp has created the first timer after the reset, so the counter stands at 1.
  EXPECT_EQ(IntervalTimer::ID, 1);
  EXPECT_EQ(timer->gameObject().name(), "Timer_1");
  EXPECT_EQ(timer->gameObject().parent(), owner);
  EXPECT_FALSE(timer->isRunning());
  EXPECT_EQ(timer->loopType, 0.0f);
  IntervalTimer* second = IntervalTimer::Create(owner);
  EXPECT_EQ(second->gameObject().name(), "Timer_2");

  // The reference shows when the object is gone; the plain pointer second must not be used after
  // the frame below.
  Ref<SceneObject> object(&second->gameObject());
  second->StartIntervalLoop("Tick", nullptr, owner, 0, 0);
  second->Dispose();
  // The timer stops at once, while its object is only removed by the next frame.
  EXPECT_FALSE(second->isRunning());
  runner.Frame();
  EXPECT_TRUE(object.empty());
  EXPECT_TRUE(TimesOf("Tick").empty());
}

TEST_F(TimerFixture, OneTimeFiresOnceWhenItsTimeHasPassedSinceItsFirstStep) {
  timer->StartIntervalOneTime("Done", nullptr, owner, 0.2, 0);
  runner.Frames(40);
  // First step at 0.01; 0.21 - 0.01 is a hair below 0.2 in binary and still counts.
  ExpectTimes(TimesOf("Done"), {0.21});
  EXPECT_TRUE(g_received[0].arg.IsNone());
  EXPECT_FALSE(timer->isRunning());
}

TEST_F(TimerFixture, TheStepComesAfterEveryOrdinaryUpdateOfTheFrame) {
  timer->StartIntervalOneTime("Done", nullptr, owner, 0, 0);
  // Created after the timer, so its Update would come second if the timer took its step among the
  // ordinary updates.
  scene.Create("later")->AddComponent<Receiver>("later", true);
  runner.Frame();
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[0].method, "Update");
  EXPECT_EQ(g_received[1].method, "Done");
}

struct LoopCase {
  const char* label;
  double interval;
  std::vector<double> firstCalls;
};

class LoopTimer : public TimerFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTimer, MeasuresEachIntervalFromTheFrameOfTheLastCall) {
  timer->StartIntervalLoop("Tick", nullptr, owner, GetParam().interval, 0);
  // Sixteen frames bring the clock to 0.16, just enough for the third call of the two slower
  // cases.
  runner.Frames(16);
  std::vector<double> times = TimesOf("Tick");
  // The timer that fires in each frame has made sixteen calls, of which only the first four are
  // compared. The shorter size is taken so that missing calls are not filled up with zeros.
  times.resize(std::min(times.size(), GetParam().firstCalls.size()));
  ExpectTimes(times, GetParam().firstCalls);
  EXPECT_TRUE(timer->isRunning());
}

// With 0.045 the first interval ends at 0.055 and is noticed in the frame at 0.06. The next is
// measured from 0.06 and not from 0.055, so it ends at 0.105 and fires at 0.11. The calls thus
// fall on the same frames as with 0.05.
INSTANTIATE_TEST_SUITE_P(Intervals, LoopTimer,
                         ::testing::Values(LoopCase{"EveryFrame", 0, {0.01, 0.02, 0.03, 0.04}},
                                           LoopCase{"FiveFrames", 0.05, {0.06, 0.11, 0.16}},
                                           LoopCase{"DriftsToFrames", 0.045, {0.06, 0.11, 0.16}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TimerFixture, ADelayRunsBeforeTheMeasurementWhichStartsOneFrameLater) {
  timer->StartIntervalOneTime("Done", nullptr, owner, 0.5, 1);
  runner.Frames(200);
  // The 0.5 seconds are counted from 1.02, after the delay of one second has run out.
  ExpectTimes(TimesOf("Done"), {1.52});
}

TEST_F(TimerFixture, LoopInTimerReportsPercentEveryFrameThenCompletesWithTheSameTable) {
  ParamsPtr table = Params::Make({{"tile", 7}});
  timer->StartIntervalLoopInTimer("Tick", table, owner, "Done", nullptr, 1, 0);
  std::vector<float> percents;
  for (int i = 0; i < 120; ++i) {
    size_t before = g_received.size();
    runner.Frame();
    // The table is shared and overwritten at each step, so the percentage has to be read right
    // after its frame; afterwards only the last value would be left.
    for (size_t k = before; k < g_received.size(); ++k)
      if (g_received[k].method == "Tick") percents.push_back(table->GetFloat("Percent", -1));
  }
  // Steps run from 0.01 to 1.00. The first reports 0 and the last 0.99; the frame at 1.01
  // completes the timer and makes no further update call.
  ASSERT_EQ(percents.size(), 100u);
  EXPECT_EQ(percents.front(), 0.0f);
  for (size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);
  EXPECT_NEAR(percents.back(), 0.99f, 1e-5);

  ExpectTimes(TimesOf("Done"), {1.01});
  const Received& done = g_received.back();
  // No completion table was given, so the update table is passed on, with its own entries still in
  // it.
  EXPECT_EQ(done.arg.AsParams(), table);
  EXPECT_EQ(table->GetInt("tile"), 7);
  EXPECT_FALSE(timer->isRunning());
}

TEST_F(TimerFixture, LoopInTimerWithItsOwnCompletionTableAndNoUpdateTable) {
  ParamsPtr completion = Params::Make({{"end", true}});
  timer->StartIntervalLoopInTimer("Tick", nullptr, owner, "Done", completion, 0.05, 0);
  runner.Frames(10);
  // Updates come at 0.01 to 0.05, and the completion follows at 0.06.
  ASSERT_EQ(TimesOf("Tick").size(), 5u);
  ParamsPtr updates = g_received.front().arg.AsParams();
  // Without an update table the timer makes one itself, since the percentage needs a place to go.
  ASSERT_NE(updates, nullptr);
  EXPECT_TRUE(updates->Has("Percent"));
  ASSERT_EQ(TimesOf("Done").size(), 1u);
  EXPECT_EQ(g_received.back().arg.AsParams(), completion);
  // The caller's completion table is passed on without the percentage being written to it.
  EXPECT_FALSE(completion->Has("Percent"));
}

TEST_F(TimerFixture, ChangeCompleteParaEditsTheTableOfTheOneTimeCall) {
  ParamsPtr table = Params::Make({{"score", 10}});
  timer->StartIntervalOneTime("Done", table, owner, 0.05, 0);
  // Changed after the start and before the call at 0.06: an existing entry is replaced and a
  // missing one is added.
  timer->ChangeCompletePara("score", 30);
  timer->ChangeCompletePara("bonus", true);
  runner.Frames(10);
  ASSERT_EQ(TimesOf("Done").size(), 1u);
  ParamsPtr got = g_received[0].arg.AsParams();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->GetInt("score"), 30);
  EXPECT_TRUE(got->GetBool("bonus"));

  IntervalTimer* bare = IntervalTimer::Create(owner);
  bare->StartIntervalOneTime("Done", nullptr, owner, 1, 0);
  // Empties the log first, so the single line counted below comes from the call that follows.
  Log::Take();
  bare->ChangeCompletePara("score", 1);
  // With no table to edit, none is created; the call leaves one line in the log.
  EXPECT_EQ(bare->updatePara, nullptr);
  EXPECT_EQ(Log::Take().size(), 1u);
}

TEST_F(TimerFixture, PausingMovesTheMeasurementByThePausedTime) {
  timer->StartIntervalOneTime("Done", nullptr, owner, 5, 0);
  runner.Frames(101);  // first step at 0.01, now 1.01
  timer->PauseTimer();
  runner.Frames(300);  // now 4.01
  EXPECT_TRUE(TimesOf("Done").empty());
  timer->ResumeTimer();
  // One of the five seconds has passed, from 0.01 to 1.01. The three paused seconds move the
  // starting point to 3.01, which leaves 4.0 at the clock time 4.01 and puts the call at 8.01.
  EXPECT_NEAR(timer->GetOnTimeLeftTime(), 4.0, 1e-9);
  runner.Frames(500);
  ExpectTimes(TimesOf("Done"), {8.01});
}

TEST_F(TimerFixture, PausingBeforeTheFirstStepDoesNotStartTheMeasurement) {
  timer->StartIntervalOneTime("Done", nullptr, owner, 0.2, 0);
  timer->PauseTimer();
  runner.Frames(100);
  timer->ResumeTimer();
  // LastTime is still 0, the value of a timer that has not taken a step, so the pause must not be
  // added to it. The first step then comes at 1.01 and the call at 1.21.
  EXPECT_EQ(timer->LastTime, 0.0);
  EXPECT_NEAR(timer->GetOnTimeLeftTime(), 0.2, 1e-12);
  runner.Frames(100);
  ExpectTimes(TimesOf("Done"), {1.21});
}

TEST_F(TimerFixture, StartingAFinishedTimerAgainCountsFromTheOldStartUnlessCleared) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "cleared" : "not cleared");
    // Puts both rounds on the same clock times, so they can share the expected values.
    Clock::Reset();
    g_received.clear();
    timer->ClearInterval();
    timer->StartIntervalOneTime("Done", nullptr, owner, 0.2, 0);
    runner.Frames(50);  // fired at 0.21, now 0.5
    if (clear) timer->ClearInterval();
    timer->StartIntervalOneTime("Done", nullptr, owner, 0.2, 0);
    runner.Frames(50);
    // Uncleared, the timer still measures from 0.01; at 0.51 half a second has passed, so it fires
    // in its first frame. Cleared, it measures anew from 0.51 and fires at 0.71.
    ExpectTimes(TimesOf("Done"), {0.21, clear ? 0.71 : 0.51});
  }
}

TEST_F(TimerFixture, TheCalledMethodMayStartTheTimerAgain) {
  receiver->onDone = [&] {
    // The limit ends the chain after three calls. The restart happens while the timer is still
    // inside its own call, so it must not mark itself as finished afterwards.
    if (TimesOf("Done").size() < 3) timer->StartIntervalOneTime("Done", nullptr, owner, 0.1, 0);
  };
  timer->StartIntervalOneTime("Done", nullptr, owner, 0.1, 0);
  runner.Frames(60);
  // The restart keeps LastTime from the first step, so each later call is one frame apart.
  ExpectTimes(TimesOf("Done"), {0.11, 0.12, 0.13});
}

TEST_F(TimerFixture, ADestroyedTargetFallsBackToTheTimersOwnObject) {
  // This receiver on the timer's own object is what the fallback finds; its label differs so that
  // the two can be told apart.
  timer->gameObject().AddComponent<Receiver>("own");
  SceneObject* target = scene.Create("target");
  target->AddComponent<Receiver>("target");
  timer->StartIntervalLoop("Tick", nullptr, target, 0.05, 0);
  runner.Frames(6);  // first call at 0.06
  target->Destroy();
  runner.Frames(5);  // the next at 0.11
  ASSERT_EQ(g_received.size(), 2u);
  EXPECT_EQ(g_received[0].who, "target");
  // The loop goes on after its target is gone, and the interval is still measured from the last
  // call at 0.06.
  EXPECT_EQ(g_received[1].who, "own");

  timer->ClearInterval();
  g_received.clear();
  // A null target leads to the same fallback as a destroyed one, and the table still arrives with
  // the call.
  timer->StartIntervalOneTime("Tick", Params::Make({{"k", 1}}), nullptr, 0, 0);
  runner.Frame();
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].who, "own");
  EXPECT_EQ(g_received[0].arg.AsParams()->GetInt("k"), 1);
}

}  // namespace
