/*
 * Plays one score popup from `init` until it destroys itself, sampling it after each frame. A
 * change of `frame` marks a new drift step, so the loop collects one record a step, and the checks
 * afterwards compare those records with the expected timing, heights and flicker ranges. The clock
 * has to start at 0, because the first step is checked against an absolute time.
 */
#include <algorithm>
#include <vector>

#include "EffectsFixture.h"
#include "effects/PopScore_style.h"

using namespace engine;

namespace {

class PopScoreTest : public EffectsFixture {
 protected:
  PopScore_style* Make(Vec3 at) {
    SceneObject* o = scene.Create("PopScore");
    o->SetPosition(at);
    auto* pop = o->AddComponent<PopScore_style>();
    pop->Txt = MakeCounter(o);
    return pop;
  }
};

struct DriftStep {
  double at;
  float y, alpha, scale;
};

TEST_F(PopScoreTest, GrowsDriftsTwelveStepsFlickersOnNineToElevenThenShrinksAway) {
  Ref<PopScore_style> pop = Make({0.3f, -0.5f, 0});
  pop->init(250);
  EXPECT_EQ(pop->gameObject().localScale(), (Vec3{0, 0, 0}));

  float biggest = 0;
  std::vector<DriftStep> steps;
  int seen = 0;
  double shrinkFrom = 0;
  // The 3 s limit only stops a popup that never goes; the check after the loop tells the two
  // endings apart.
  while (pop && Clock::Now() < 3) {
    runner.Frame();
    if (!pop) break;
    const float s = pop->gameObject().localScale().x;
    // Only the grow phase counts here: once a step is recorded, the flicker could also raise the
    // scale.
    if (steps.empty()) biggest = std::max(biggest, s);
    if (pop->frame != seen) {
      seen = pop->frame;
      steps.push_back({Clock::Now(), pop->gameObject().position().y, pop->alpha(), s});
      if (seen == 1) {
        EXPECT_EQ(Shown(*pop->Txt), "250");
      }
      if (seen == 12) shrinkFrom = Clock::Now();
    }
  }
  EXPECT_FALSE(pop);
  EXPECT_GT(biggest, 1.05f) << "the grow overshoots (easeOutBack)";

  ASSERT_EQ(steps.size(), 12u);
  EXPECT_GE(steps[0].at, 0.3 + 0.05 - 1e-6) << "drift starts after the 0.3 s grow";
  float y = -0.5f;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    if (i > 0) {
      EXPECT_GE(steps[i].at - steps[i - 1].at, 0.05 - 1e-6);
    }
    // The rise slows by 0.0004 a step: 0.0146 for step 1, 0.0102 for step 12, 0.1488 in all.
    y += 0.015f - 0.0004f * static_cast<float>(i + 1);
    EXPECT_NEAR(steps[i].y, y, 1e-5);
    EXPECT_GE(steps[i].alpha, 0.9f);
    EXPECT_LE(steps[i].alpha, 1.0f);
    const int frame = static_cast<int>(i) + 1;
    if (frame >= 9 && frame <= 11) {
      EXPECT_GE(steps[i].scale, 0.9f);
      EXPECT_LE(steps[i].scale, 1.05f);
    } else if (frame < 9) {
      EXPECT_FLOAT_EQ(steps[i].scale, 1);
      EXPECT_FLOAT_EQ(steps[i].alpha, 1);
    }
  }
  EXPECT_NEAR(steps[0].y - (-0.5f), 0.0146f, 1e-6);
  // The flicker draws new values on each of its three steps.
  EXPECT_FALSE(steps[8].scale == steps[9].scale && steps[9].scale == steps[10].scale);
  EXPECT_NEAR(Clock::Now() - shrinkFrom, 0.3, 0.011) << "shrinks away in 0.3 s";
}

}  // namespace
