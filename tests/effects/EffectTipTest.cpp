/*
 * Plays a combo tip through its three phases on 10 ms frames: a bouncing drop-in, a stay timed by
 * a separate timer object, and a shrink with fade that ends in its removal. Samples are taken only
 * after tmp_time has left zero, since an animation's first step just starts its clock and progress
 * is measured from there. Waits for the landing itself use isRunning instead.
 */
#include <vector>

#include "EffectsFixture.h"
#include "effects/ComboTxt.h"
#include "effects/EffectTip.h"
#include "events/IntervalTimer.h"

using namespace engine;

namespace {

class EffectTipTest : public EffectsFixture {
 protected:
  // A tip as its template makes it: a picture, the dismiss timer template and a combo number
  // whose counter sits on the number's own object.
  EffectTip* Make() {
    SceneObject* o = scene.Create("Tip");
    o->AddRenderer();
    auto* tip = o->AddComponent<EffectTip>();
    tip->Timer_link = IntervalTimer::TimerTemplate();
    tip->EffectTxt_link = Template("ComboTxt", [](Scene& s, SceneObject* parent) {
      SceneObject* n = s.Create("ComboTxt", parent);
      n->AddComponent<ComboTxt>()->Txt = MakeCounter(n);
      return n;
    });
    return tip;
  }

  static float Scale(const EffectTip& tip) { return tip.gameObject().localScale().x; }
  // Seconds since the tip's current animation started its clock.
  static double Elapsed(const EffectTip& tip) { return Clock::Now() - tip.tmp_time; }
};

TEST_F(EffectTipTest, DropsInFromThreeTimesItsSizeAlongTheBounce) {
  EffectTip* tip = Make();
  tip->init(7);
  EXPECT_FLOAT_EQ(Scale(*tip), 3);
  EXPECT_FLOAT_EQ(tip->gameObject().localScale().z, 0);
  ComboTxt* number = tip->gameObject().GetComponentInChildren<ComboTxt>();
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(Shown(*number->Txt), "7");

  // Progress 0.1, 0.5 and 0.9 of the 0.3 s drop-in: alpha b and scale 3 - 2 b.
  struct Sample {
    double elapsed;
    float alpha;
  };
  // The first value is 7.5625 * 0.1 * 0.1 = 0.075625; the second, 0.765625, gives a scale of 3 -
  // 1.53125 = 1.46875.
  const std::vector<Sample> samples = {{0.03, 0.075625f}, {0.15, 0.765625f}, {0.27, 0.988125f}};
  while (tip->tmp_time == 0) runner.Frame();
  const double start = tip->tmp_time;
  EXPECT_FLOAT_EQ(Scale(*tip), 3) << "the clock-start step changes nothing";
  for (const Sample& s : samples) {
    RunUntil(start + s.elapsed);
    SCOPED_TRACE(s.elapsed);
    EXPECT_NEAR(tip->alpha(), s.alpha, 1e-4);
    EXPECT_NEAR(Scale(*tip), 3 - 2 * s.alpha, 1e-4);
  }
  // At exactly 0.3 s the drop-in still counts as running; the frame after it sets the final values
  // and starts the timer.
  RunUntil(start + 0.3);
  EXPECT_TRUE(tip->isRunning());
  runner.Frame();
  EXPECT_FLOAT_EQ(tip->alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(*tip), 1);
  EXPECT_FALSE(tip->isRunning());
  EXPECT_TRUE(tip->DimissTime->isRunning());
}

TEST_F(EffectTipTest, StaysHalfASecondThenShrinksAndFadesInATenthAndIsGone) {
  Ref<EffectTip> tip = Make();
  Ref<IntervalTimer> timer;
  tip->init(3);
  // Kept in its own handle because tip->DimissTime can't be read once the tip is gone.
  timer = tip->DimissTime;
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->gameObject().parent(), &tip->gameObject());
  while (tip->isRunning()) runner.Frame();
  const double landed = Clock::Now();

  // The microsecond absorbs rounding in the summed frame times, so the loop doesn't run one frame
  // too many.
  while (Clock::Now() + 1e-6 < landed + 0.5) {
    runner.Frame();
    ASSERT_FLOAT_EQ(tip->alpha(), 1);
    ASSERT_FLOAT_EQ(Scale(*tip), 1);
  }
  EXPECT_FALSE(timer->isRunning()) << "dismissed 0.5 s after the drop-in";
  EXPECT_TRUE(tip->isRunning());
  EXPECT_EQ(tip->UpdateHandle, "UpdateOutAnimhandle");

  while (tip->tmp_time == 0) runner.Frame();
  const double start = tip->tmp_time;
  RunUntil(start + 0.05);
  // Halfway, alpha is 1 - 0.5 and scale is 1 - 0.5 * 0.8 = 0.6; the end scale is 0.2, not zero.
  EXPECT_NEAR(tip->alpha(), 0.5f, 1e-4);
  EXPECT_NEAR(Scale(*tip), 0.6f, 1e-4);
  RunUntil(start + 0.1);
  ASSERT_TRUE(tip);
  EXPECT_NEAR(Scale(*tip), 0.2f, 1e-4);
  runner.Frame();
  EXPECT_FALSE(tip) << "gone just after the 0.1 s fade-out";
  EXPECT_FALSE(timer);
  EXPECT_LT(Clock::Now() - landed, 0.5 + 0.1 + 0.05);
}

TEST_F(EffectTipTest, OnAClippedScreenTheTipMovesDownAndItsNumberUpByTheClip) {
  ScreenAdaptation::clip_height = 0.4706f;
  EffectTip* tip = Make();
  tip->init(12);
  // 3.2 - 0.4706: the tip goes down by the clip.
  EXPECT_NEAR(tip->gameObject().position().y, 2.7294f, 1e-5);
  SceneObject& number = tip->gameObject().GetComponentInChildren<ComboTxt>()->gameObject();
  // The number is a child, so its offset is multiplied by the tip's scale: 1.4118 at scale 3, and
  // 0.4706 once landed.
  EXPECT_NEAR(number.position().y - tip->gameObject().position().y, 0.4706f * 3, 1e-5);
  EXPECT_NEAR(number.position().x, 0, 1e-6);
  while (tip->isRunning()) runner.Frame();
  EXPECT_NEAR(number.position().y - tip->gameObject().position().y, 0.4706f, 1e-5);
}

TEST_F(EffectTipTest, OverlappingTipsRunIndependently) {
  Ref<EffectTip> first = Make();
  first->init(2);
  RunUntil(0.4);
  Ref<EffectTip> second = Make();
  second->init(3);
  EXPECT_NE(first->DimissTime, second->DimissTime);
  // The second tip is 0.7 s old here, inside its stay, which runs from about 0.3 s to 0.8 s.
  RunUntil(1.1);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->alpha(), 1);
  RunUntil(1.6);
  EXPECT_FALSE(second);
}

}  // namespace
