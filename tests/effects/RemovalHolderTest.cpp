/*
 * Checks components that destroy their own object after a fixed life. Each case attaches one to a
 * fresh holder with a child, optionally keeps the holder inactive for a while, then looks one
 * frame before the end of its life and again at the end.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "effects/RemoveExplision.h"
#include "effects/clearAnim.h"

using namespace engine;

namespace {

struct HolderCase {
  std::string name;
  std::function<void(SceneObject&)> attach;
  double life;
  double activateAt;  // 0: active from the start
  // Without this, a failing case would be printed as raw bytes instead of its name.
  friend void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }
};

class RemovalHolderTest : public EffectsFixture,
                          public ::testing::WithParamInterface<HolderCase> {};

// Made between frames at time t, the holder first becomes active in the next frame (t + 0.01)
// and is destroyed `life` seconds later.
TEST_P(RemovalHolderTest, DestroysItsObjectItsLifeAfterFirstBecomingActive) {
  const HolderCase& c = GetParam();
  SceneObject* o = scene.Create("holder");
  c.attach(*o);
  SceneObject* burst = scene.Create("burst", o);
  // These refs turn null on destruction, which the raw pointers would not show.
  Ref<SceneObject> holder(o), child(burst);
  if (c.activateAt > 0) {
    o->SetActive(false);
    RunUntil(c.activateAt);
    o->SetActive(true);
  }
  // For the late case: activated at 2, active from 2.01, still there at 2.50 and gone at 2.51. A
  // life counted from creation would have ended long before.
  const double active = Clock::Now() + 0.01;
  RunUntil(active + c.life - 0.01);
  EXPECT_TRUE(holder) << "too early";
  runner.Frame();
  EXPECT_FALSE(holder);
  EXPECT_FALSE(child) << "its animation goes with it";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, RemovalHolderTest,
    ::testing::Values(HolderCase{"clearAnim", [](SceneObject& o) { o.AddComponent<clearAnim>(); },
                                 0.5, 0},
                      HolderCase{"RemoveExplision",
                                 [](SceneObject& o) { o.AddComponent<RemoveExplision>(); }, 1.5, 0},
                      HolderCase{"clearAnimActivatedLater",
                                 [](SceneObject& o) { o.AddComponent<clearAnim>(); }, 0.5, 2}),
    [](const ::testing::TestParamInfo<HolderCase>& info) { return info.param.name; });

}  // namespace
