/*
 * Runs the star ring frame by frame and works out its steps from outside, by watching its radius
 * and the alpha of its centre star. The ring first shrinks, then its centre fades and the ring
 * destroys itself. One test follows that whole course; the other stops after the first and second
 * steps to look at the names, parents and angles of the stars.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Star_Small.h"

using namespace engine;

namespace {

class StarRadiusTest : public EffectsFixture {
 protected:
  Effect_StarRadius* Make(Vec3 at) {
    SceneObject* o = scene.Create("StarRadius");
    o->SetPosition(at);
    auto* ring = o->AddComponent<Effect_StarRadius>();
    // The ring makes its stars from this object, so it has to be set before the first step runs.
    ring->StarObj = WithComponent<Star_Small>("star");
    return ring;
  }

  // The ring stars by name, the centre left out.
  static std::vector<SceneObject*> RingStars(Effect_StarRadius& ring) {
    std::vector<SceneObject*> out;
    for (size_t i = 0; i < ring.gameObject().childCount(); ++i) {
      SceneObject* c = ring.gameObject().child(i);
      // Until the centre exists, every child counts as a ring star.
      if (!ring.center || c != &ring.center->gameObject()) out.push_back(c);
    }
    return out;
  }
};

// One observed step: which phase ran and what the ring looked like after it.
struct RingStep {
  bool begin;
  double at;
  float radius;
  float centreAlpha;
};

TEST_F(StarRadiusTest, SpiralsInForEighteenStepsFadesOutInFourAndRemovesItself) {
  Ref<Effect_StarRadius> ring = Make({0.5f, -1, 0});
  ring->init();
  std::vector<RingStep> steps;
  float lastRadius = ring->radius;
  // 2 lies outside the alpha range and stands for "no centre yet", so frames before the first step
  // record nothing.
  float lastCentre = 2;
  for (int i = 0; i < 200 && ring; ++i) {
    runner.Frame();
    if (!ring) {
      // The last end step disposes of the ring in its own frame.
      steps.push_back({false, Clock::Now(), 0, -1});
      break;
    }
    const float centre = ring->center ? ring->center->alpha() : 2;
    // The radius is tested first because a shrinking step can change the centre's alpha as well;
    // an alpha change alone means a fading step.
    if (ring->radius != lastRadius) {
      steps.push_back({true, Clock::Now(), ring->radius, centre});
    } else if (centre != lastCentre) {
      steps.push_back({false, Clock::Now(), ring->radius, centre});
    }
    lastRadius = ring->radius;
    lastCentre = centre;

    // Comparing the time limits these checks to the frame in which a shrinking step was recorded.
    // The first step is left out because its stars still sit at the origin.
    if (steps.size() >= 2 && steps.back().begin && steps.back().at == Clock::Now()) {
      // From the second step on, every ring star is on the circle of the current radius.
      std::vector<SceneObject*> stars = RingStars(*ring);
      ASSERT_EQ(stars.size(), 16u);
      for (SceneObject* s : stars) {
        const Vec3 p = s->localPosition();
        EXPECT_NEAR(std::hypot(p.x, p.y), ring->radius, 1e-5) << s->name();
        EXPECT_NEAR(s->GetComponent<Star_Small>()->alpha(), ring->radius / 2.5f, 1e-6);
        EXPECT_FLOAT_EQ(s->localScale().x, 0.3f);
        EXPECT_EQ(s->renderer()->sortingLayer, "Effect");
      }
    }
  }
  EXPECT_FALSE(ring) << "the ring removes itself";

  ASSERT_EQ(steps.size(), 22u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].begin, i < 18) << "step " << i;
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].at - steps[i - 1].at, 0.03 - 1e-6);
  // Step k takes 0.03 + 0.006k off the radius: 1.8 - 0.036 = 1.764, then - 0.042 = 1.722, and
  // 0.234 after 18 steps.
  EXPECT_NEAR(steps[0].radius, 1.764f, 1e-5);
  EXPECT_NEAR(steps[1].radius, 1.722f, 1e-5);
  EXPECT_NEAR(steps[17].radius, 0.234f, 1e-4);
  // The centre's alpha is 0.6 minus the radius, 0.6 - 0.234 = 0.366. Each fading step then takes
  // 0.1, so the third leaves 0.066 and the fourth falls below 0.
  EXPECT_NEAR(steps[17].centreAlpha, 0.366f, 1e-4);
  EXPECT_NEAR(steps[20].centreAlpha, 0.066f, 1e-4);
}

TEST_F(StarRadiusTest, TheFirstStepMakesSixteenNamedStarsAndTheCentreTheSecondPlacesThem) {
  Effect_StarRadius* ring = Make({1, 2, 0});
  ring->init();
  while (ring->radius == 1.8f) runner.Frame();

  std::set<std::string> names;
  for (SceneObject* s : RingStars(*ring)) {
    names.insert(s->name());
    EXPECT_EQ(s->localPosition(), (Vec3{0, 0, 0})) << "placed only from the next step";
    // Two stars sharing a name would fail here, since the table can hold only one of them.
    EXPECT_EQ(ring->NameTable->Get(s->name()).AsObject().get(), s);
  }
  std::set<std::string> want;
  for (int k = 1; k <= 16; ++k) want.insert("obj_" + std::to_string(k));
  EXPECT_EQ(names, want);

  ASSERT_TRUE(ring->center);
  SceneObject& centre = ring->center->gameObject();
  EXPECT_EQ(centre.parent(), &ring->gameObject());
  EXPECT_EQ(centre.position(), (Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(centre.localScale().x, 0.5f);
  EXPECT_EQ(centre.renderer()->sortingLayer, "Effect");
  EXPECT_LT(ring->center->alpha(), 0) << "hidden until the ring is inside 0.6";

  const float r = ring->radius;
  while (ring->radius == r) runner.Frame();
  // The second step turns the ring by 2 x 18 degrees; obj_1 sits at that angle.
  const Vec3 first = ring->gameObject().Find("obj_1")->localPosition();
  // 2 x 18 degrees is 36 degrees, or 2 pi / 10. Neighbouring stars are 360 / 16 = 22.5 degrees
  // apart (0.3926991 rad), so obj_5 is four places on, at 126 degrees.
  const float a = 2 * 3.1415927f / 10;
  EXPECT_NEAR(first.x, ring->radius * std::cos(a), 1e-5);
  EXPECT_NEAR(first.y, ring->radius * std::sin(a), 1e-5);
  const Vec3 fifth = ring->gameObject().Find("obj_5")->localPosition();
  EXPECT_NEAR(fifth.x, ring->radius * std::cos(a + 4 * 0.3926991f), 1e-5);
  EXPECT_NEAR(fifth.y, ring->radius * std::sin(a + 4 * 0.3926991f), 1e-5);
}

}  // namespace
