/*
 * Tests the animated score counters: ChangeTweenNum, which counts up in steps, and SaleTweenNum,
 * which shows the new value at once and then pulses the scale. MakeAnimatedCounter links an effect
 * template to a GameScoreScript, and TweenToNumber hands the amount and the parameters to that
 * effect. Watch and Scales then step frames and sample the counter after each one. The expected
 * times depend on the frame length, because the enter-frame clock starts one frame after a change
 * or after its delay.
 */
#include "WidgetsFixture.h"
#include "display/ChangeTweenNum.h"
#include "display/NumEffect.h"
#include "display/SaleTweenNum.h"

using namespace engine;

namespace {

// Receives the callback of a change counter by name.
class CountDone : public Component {
 public:
  void OnCountDone() { calls.push_back(Clock::Now()); }
  std::vector<double> calls;
  // Maps the method name to a call, which is how the effect reaches OnCountDone from the string in
  // its parameters. The table is a function-local static, so it is built once and shared by the
  // instances.
  static const MethodTable& Methods() {
    static const MethodTable table = MethodTable::Of<CountDone>(
        nullptr, {{"OnCountDone", [](CountDone& c, const Value&) { c.OnCountDone(); }}});
    return table;
  }
  const MethodTable* methodTable() const override { return &Methods(); }
};

template <class Effect>
Template EffectTemplate(const std::string& name) {
  // The name is captured by value because the template creates its object later, after this
  // function has returned.
  return Template(name, [name](Scene& s, SceneObject* parent) {
    SceneObject* o = s.Create(name, parent);
    o->AddComponent<Effect>();
    return o;
  });
}

class NumEffectTest : public WidgetsFixture {
 protected:
  template <class Effect>
  GameScoreScript* MakeAnimatedCounter(int start = 0) {
    GameScoreScript* c = MakeCounter({0, 0, 0}, 5);
    c->Effect_Link = EffectTemplate<Effect>("effect");
    // The start value is set before init, so the counter comes up showing it.
    c->crrrentScore = start;
    c->init();
    return c;
  }

  // Runs frames for the given seconds, noting the clock whenever the shown value changes.
  std::vector<std::pair<double, int>> Watch(GameScoreScript* c, double seconds) {
    std::vector<std::pair<double, int>> steps;
    int last = c->crrrentScore;
    // The small epsilon keeps rounding in the summed frame times from letting one extra frame run.
    double end = Clock::Now() + seconds - kTimeEpsilon;
    while (Clock::Now() < end) {
      runner.Frame();
      // Sampling happens once per frame, so two changes within a single frame would be recorded as
      // one step. The assignment inside the braces also updates last.
      if (c->crrrentScore != last) steps.push_back({Clock::Now(), last = c->crrrentScore});
    }
    return steps;
  }

  ParamsPtr Add(int step, CountDone* done = nullptr) {
    auto p = Params::Make({{"addNum", step}});
    if (done) {
      p->Set("callback", "OnCountDone");
      // Passed as a Ref, which turns false once its object is destroyed, so a target that has gone
      // can be recognised.
      p->Set("callbackTarget", Ref<SceneObject>(&done->gameObject()));
    }
    return p;
  }

  CountDone* done = scene.Create("receiver")->AddComponent<CountDone>();
};

struct CountCase {
  std::string label;
  int amount;
  int step;
  double interval;
  // The amount divided by the step, rounded up: 29 in steps of 10 takes three.
  int steps;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.label; }

class ChangeCountTest : public NumEffectTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ChangeCountTest, CountsUpInEvenStepsThenCallsBackOneStepLater) {
  const CountCase& c = GetParam();
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>(100);
  double start = Clock::Now();
  counter->TweenToNumber(c.amount, Add(c.step, done));

  // The three extra intervals leave room for the frame that starts the clock and for the callback
  // after the last step.
  auto steps = Watch(counter, c.interval * (c.steps + 3));
  ASSERT_EQ(steps.size(), static_cast<size_t>(c.steps));
  // The enter-frame clock starts in the first frame after the change.
  double clockStart = start + runner.step();
  int shown = 100;
  for (int i = 0; i < c.steps; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    // The last step is cut to the target: 29 in steps of 10 from 100 shows 110, 120 and 129. A
    // step of 0 counts as 5.
    shown = std::min(shown + (c.step == 0 ? 5 : c.step), 100 + c.amount);
    EXPECT_NEAR(steps[i].first, clockStart + c.interval * (i + 1), 1e-6);
    EXPECT_EQ(steps[i].second, shown);
  }
  ASSERT_EQ(done->calls.size(), 1u);
  // The callback does not come with the final value but on the next tick, which finds nothing left
  // to add.
  EXPECT_NEAR(done->calls[0], steps.back().first + c.interval, 1e-6);
  auto* effect = dynamic_cast<ChangeTweenNum*>(counter->NumTween.get());
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->isRunning());
  EXPECT_EQ(effect->AddScore, 0);
}

// The amount picks the interval: 0.2 s up to 29, 0.02 s from 30 to 99, and 0.01 s in the case
// above 100. Cases at 29, 30 and 99 pin the borders.
INSTANTIATE_TEST_SUITE_P(Amounts, ChangeCountTest,
                         ::testing::Values(CountCase{"small_is_slow", 20, 5, 0.2, 4},
                                           CountCase{"up_to_29_is_slow", 29, 10, 0.2, 3},
                                           CountCase{"from_30_is_quicker", 30, 5, 0.02, 6},
                                           CountCase{"up_to_99", 99, 50, 0.02, 2},
                                           CountCase{"from_100_is_quickest", 120, 5, 0.01, 24},
                                           CountCase{"step_zero_means_five", 20, 0, 0.2, 4}),
                         [](const auto& info) { return info.param.label; });

TEST_F(NumEffectTest, AtMostOneStepPerFrame) {
  // At 120 the interval is 0.01 s, so a frame of 0.025 s spans two and a half intervals. It still
  // makes one step, and the missed ones are not caught up.
  runner.SetStep(0.025);
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  counter->TweenToNumber(120, Add(5));
  // Ten frames: the first starts the enter-frame clock, each later one makes one step.
  auto steps = Watch(counter, 0.25);
  ASSERT_EQ(steps.size(), 9u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].second, 5 * int(i + 1));
    EXPECT_NEAR(steps[i].first, 0.025 * (i + 2), 1e-6);
  }
}

TEST_F(NumEffectTest, ChangesInOneFrameAddUpAndKeepTheirInterval) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  counter->TweenToNumber(10, Add(5, done));
  counter->TweenToNumber(10, Add(5));
  auto steps = Watch(counter, 1.2);
  // The two tens merge into 20, counted in four steps of 5 at 0.21, 0.41, 0.61 and 0.81. The
  // single callback follows at 1.01, inside the watched 1.2 s.
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_NEAR(steps[0].first, 0.01 + 0.2, 1e-6);
  EXPECT_NEAR(steps[3].first, 0.01 + 0.8, 1e-6);
  EXPECT_EQ(steps[3].second, 20);
  EXPECT_EQ(done->calls.size(), 1u);
}

TEST_F(NumEffectTest, TheCallbackIsTakenFromTheFirstChangeOnly) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  counter->TweenToNumber(5, Add(5));
  CountDone* other = scene.Create("other")->AddComponent<CountDone>();
  // The effect already exists from the first change, which named no callback, so the one passed
  // here is not taken up.
  counter->TweenToNumber(5, Add(5, other));
  Watch(counter, 1);
  EXPECT_EQ(counter->crrrentScore, 10);
  EXPECT_TRUE(other->calls.empty());
  EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(NumEffectTest, ADelayWaitsBeforeCountingAndIsKeptForLaterChanges) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  auto first = Add(5, done);
  first->Set("delay", 0.5f);
  counter->TweenToNumber(10, first);
  auto steps = Watch(counter, 1.5);
  ASSERT_EQ(steps.size(), 2u);
  // The delay routine wakes at 0.5 s, the enter-frame clock starts one frame later.
  EXPECT_NEAR(steps[0].first, 0.5 + 0.01 + 0.2, 1e-6);
  EXPECT_NEAR(steps[1].first, 0.5 + 0.01 + 0.4, 1e-6);
  EXPECT_NEAR(done->calls.at(0), 0.5 + 0.01 + 0.6, 1e-6);

  double again = Clock::Now();
  // No delay is passed this time, yet the first step again comes 0.71 s after the change: the
  // effect has kept the 0.5.
  counter->TweenToNumber(5, Add(5));
  steps = Watch(counter, 1);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_NEAR(steps[0].first, again + 0.5 + 0.01 + 0.2, 1e-6);
}

TEST_F(NumEffectTest, ANewChangeDuringTheDelayRestartsIt) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  auto p = Add(5);
  p->Set("delay", 0.5f);
  counter->TweenToNumber(5, p);
  runner.RunFor(0.3);
  // Arrives 0.3 s into the first wait and starts a new one of 0.5 s. Counting then covers both
  // fives, with the first step at 1.01 instead of 0.71.
  counter->TweenToNumber(5, Add(5));
  auto steps = Watch(counter, 1.5);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NEAR(steps[0].first, 0.3 + 0.5 + 0.01 + 0.2, 1e-6);
}

TEST_F(NumEffectTest, ReInitDropsWhatIsLeftAndTheNextStepCallsBack) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  counter->TweenToNumber(20, Add(5, done));
  // Just long enough for one step: one frame of 0.01 starts the clock and one interval of 0.2
  // follows.
  runner.RunFor(0.21);
  ASSERT_EQ(counter->crrrentScore, 5);
  counter->ReInit(3);
  EXPECT_EQ(counter->crrrentScore, 3);
  auto* effect = dynamic_cast<ChangeTweenNum*>(counter->NumTween.get());
  EXPECT_EQ(effect->score, 3);
  // ReInit changes the shown value and drops the remaining amount, but the step size stays as it
  // was.
  EXPECT_EQ(effect->tmp_add, 5);
  // The tick at 0.41 finds nothing left to add, so it ends the count and calls back without
  // changing the value.
  runner.RunFor(0.2);
  EXPECT_EQ(counter->crrrentScore, 3);
  EXPECT_EQ(done->calls.size(), 1u);
  // Counting on goes from the new value.
  counter->TweenToNumber(5, Add(5));
  runner.RunFor(0.21);
  EXPECT_EQ(counter->crrrentScore, 8);
}

TEST_F(NumEffectTest, ReInitWithoutAnEffectShowsAtOnce) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>(50);
  // No change has been made yet, so no effect exists and the counter sets the value itself without
  // creating one.
  counter->ReInit(7);
  EXPECT_EQ(counter->crrrentScore, 7);
  EXPECT_FALSE(counter->NumTween);
  ASSERT_EQ(Shown(*counter).size(), 1u);
}

TEST_F(NumEffectTest, ACallbackTargetThatIsGoneIsSkipped) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  counter->TweenToNumber(5, Add(5, done));
  // The target goes before the callback is due at about 0.41. The count still finishes and nothing
  // is logged.
  done->gameObject().Destroy();
  runner.RunFor(0.5);
  EXPECT_EQ(counter->crrrentScore, 5);
  EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(NumEffectTest, AnEffectOfAnotherKindOnlyLogs) {
  // NumEffect itself does not animate: both init and change only log, and the shown value stays at
  // 4. The strings are compared exactly, so their spelling matters.
  GameScoreScript* counter = MakeAnimatedCounter<NumEffect>(4);
  counter->TweenToNumber(5, Add(5));
  EXPECT_EQ(Log::Take(), (std::vector<std::string>{"eroor=====init=========================",
                                                   "eroor=====cahnge========================="}));
  runner.RunFor(0.5);
  EXPECT_EQ(counter->crrrentScore, 4);
}

TEST_F(NumEffectTest, DisposeEndsTheCounterAndItsEffect) {
  GameScoreScript* counter = MakeAnimatedCounter<ChangeTweenNum>();
  counter->TweenToNumber(50, Add(5, done));
  // Both references are taken before Dispose, because the raw counter pointer must not be used
  // once its object is gone. They turn false when the objects are destroyed.
  Ref<NumEffect> effect = counter->NumTween;
  Ref<GameScoreScript> held(counter);
  counter->Dispose();
  runner.RunFor(1);
  EXPECT_FALSE(held);
  EXPECT_FALSE(effect);
  EXPECT_TRUE(done->calls.empty());
}

class SalePulseTest : public NumEffectTest {
 protected:
  // The counter's scale sampled at the end of every frame for the given seconds.
  std::vector<float> Scales(GameScoreScript* c, double seconds) {
    std::vector<float> out;
    double end = Clock::Now() + seconds - kTimeEpsilon;
    while (Clock::Now() < end) {
      runner.Frame();
      out.push_back(c->gameObject().localScale().x);
    }
    return out;
  }
};

TEST_F(SalePulseTest, ShowsAtOnceWaitsThenGrowsAndShrinksBack) {
  GameScoreScript* counter = MakeAnimatedCounter<SaleTweenNum>(3);
  counter->TweenToNumber(42, Params::Make({{"SaleDelay", 0.2f}}));
  EXPECT_EQ(counter->crrrentScore, 42);

  auto scales = Scales(counter, 1.0);
  // Frames are 10 ms: index i is the frame ending at (i + 1) * 10 ms. The first frame starts
  // the enter-frame clock, the first step (0.02) starts the wait, which ends at 0.22; the way
  // out starts at 0.23, reaches 1 + 0.5 * 0.29 / 0.3 and turns at 0.53, the way back ends at 0.84.
  for (int i = 0; i <= 22; ++i) EXPECT_EQ(scales[i], 1) << i;
  // Index 37 is the frame ending at 0.38, which is 0.15 s into a way out of 0.3 s: 1 + 0.5 * 0.15
  // / 0.3 = 1.25.
  EXPECT_FLOAT_EQ(scales[22 + 15], 1.25f);
  EXPECT_FLOAT_EQ(scales[22 + 29], 1 + 0.5f * 0.29f / 0.3f);
  // The frame at the turn leaves the scale alone, so two samples are equal before the way back
  // sets 1.5 in the next one.
  EXPECT_FLOAT_EQ(scales[22 + 30], scales[22 + 29]);
  EXPECT_FLOAT_EQ(scales[53], 1.5f);
  EXPECT_FLOAT_EQ(scales[53 + 15], 1.25f);
  EXPECT_FLOAT_EQ(scales[53 + 29], 1 + 0.5f * 0.01f / 0.3f);
  EXPECT_EQ(scales[53 + 30], 1);
  EXPECT_EQ(*std::max_element(scales.begin(), scales.end()), 1.5f);
  EXPECT_EQ(scales.back(), 1);
  auto* effect = dynamic_cast<SaleTweenNum*>(counter->NumTween.get());
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->isRunning());
  // The wait is cleared after use, which is why later pulses start without one.
  EXPECT_EQ(effect->SaleDelay, 0);
}

TEST_F(SalePulseTest, OnlyTheFirstPulseWaits) {
  GameScoreScript* counter = MakeAnimatedCounter<SaleTweenNum>();
  counter->TweenToNumber(1, Params::Make({{"SaleDelay", 0.2f}}));
  Scales(counter, 1.0);
  counter->TweenToNumber(2);
  EXPECT_EQ(counter->crrrentScore, 2);
  auto scales = Scales(counter, 0.1);
  // By now the pulse has been growing for about 0.07 s. A repeated wait of 0.2 s would still show
  // a scale of 1.
  EXPECT_GT(scales.back(), 1.1f);
}

TEST_F(SalePulseTest, ANewChangeRestartsThePulseOnItsWayOut) {
  GameScoreScript* counter = MakeAnimatedCounter<SaleTweenNum>();
  counter->TweenToNumber(1, Params::Make({{"SaleDelay", 0.0f}}));
  Scales(counter, 0.45);  // on the way back
  counter->TweenToNumber(2);
  auto* effect = dynamic_cast<SaleTweenNum*>(counter->NumTween.get());
  // The flag is cleared by the change itself, before another frame runs, so the next step already
  // grows.
  EXPECT_FALSE(effect->DoBack);
  auto scales = Scales(counter, 0.25);
  EXPECT_LT(scales[1], scales.back());  // growing again
}

TEST_F(SalePulseTest, WithoutADelayKeyTheFirstWaitIsRandomUpTo0_8) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    // Fixed seeds make the random waits repeatable from run to run.
    Random::Seed(seed);
    GameScoreScript* counter = MakeAnimatedCounter<SaleTweenNum>();
    counter->TweenToNumber(9);
    auto* effect = dynamic_cast<SaleTweenNum*>(counter->NumTween.get());
    float wait = effect->SaleDelay;
    EXPECT_GE(wait, 0);
    EXPECT_LE(wait, 0.8f);
    // Still at scale 1 shortly before the wait ends, pulsing shortly after it.
    double start = Clock::Now();
    // Two frames pass before the wait begins, so it really ends near wait + 0.02. Stopping at wait
    // - 0.02 keeps a margin, and the 0.1 s that follows reaches well into the growth.
    while (Clock::Now() < start + wait - 0.02) {
      runner.Frame();
      ASSERT_EQ(counter->gameObject().localScale().x, 1);
    }
    runner.RunFor(0.1);
    EXPECT_GT(counter->gameObject().localScale().x, 1);
    // Removes this counter and its effect before the next seed creates a new pair.
    counter->Dispose();
    runner.Frame();
  }
}

TEST(SaleTweenNumLinear, ClampsItsProgress) {
  EXPECT_FLOAT_EQ(SaleTweenNum::linear(0, 0.5f, 0.5f), 0.25f);
  // Also runs downwards: one fifth of the way from 0.5 to 0 is 0.4. Progress above 1 or below 0
  // stops at the nearer end.
  EXPECT_FLOAT_EQ(SaleTweenNum::linear(0.5f, 0, 0.2f), 0.4f);
  EXPECT_FLOAT_EQ(SaleTweenNum::linear(0, 0.5f, 1.7f), 0.5f);
  EXPECT_FLOAT_EQ(SaleTweenNum::linear(0, 0.5f, -1), 0);
}

}  // namespace
