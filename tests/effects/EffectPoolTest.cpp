#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "content/templates/EffectTemplates.h"
#include "effects/EffectPool.h"
#include "effects/FlyScore_style.h"
#include "events/CEvent.h"
#include "events/EventHandlerFunction.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"

using namespace engine;

namespace {

using EffectPoolTest = EffectsFixture;

// Where a flight is at a few moments, and what it shows.
struct Flight {
  std::vector<Vec3> at;
  std::vector<Vec3> scale;
  std::vector<float> alpha;
  int shown = 0;
  bool operator==(const Flight&) const = default;
};

TEST_F(EffectPoolTest, AFlyingScoreUsedAgainFliesAsANewOneAndIsCountedOnce) {
  SceneObject* screen = scene.Create("screen");
  const Template fly = templates::FlyScore_link();
  EffectPool pool;
  std::vector<int> got;
  auto launch = [&](int score) {
    bool fresh = true;
    SceneObject* o = pool.Take(fly, screen, fresh);
    FlyScore_style* f = o->GetComponent<FlyScore_style>();
    f->parking = pool.parking();
    if (fresh)
      f->addEventListener(GameEvent::FLY_SCORE_END,
                          DataEventHandlerFunction::Free("got", [&got](CEvent& e) {
                            got.push_back(e.dataAs<FlyEvent>()->Score);
                          }));
    else
      f->Reuse();
    Random::Seed(5);  // the same draws for every flight
    f->init(score, {-1, -2, 0}, {0, 3.4f, 0}, Params::Make({{"maxTime", 1.2f}, {"delay", 0.1f}}));
    return std::make_pair(o, fresh);
  };
  auto follow = [&](SceneObject* o, int score) {
    Flight flight;
    const double start = Clock::Now();
    for (double t : {0.05, 0.4, 0.8, 1.1}) {
      RunUntil(start + t);
      flight.at.push_back(o->position());
      flight.scale.push_back(o->localScale());
      flight.alpha.push_back(o->GetComponent<FlyScore_style>()->alpha());
    }
    for (auto& pos : o->GetComponent<FlyScore_style>()->Txt->NumList) flight.shown += pos->visible;
    RunUntil(start + 2);
    EXPECT_FALSE(o->activeSelf()) << score << " is parked once it has landed";
    return flight;
  };

  auto [first, fresh1] = launch(60);
  EXPECT_TRUE(fresh1);
  const Flight a = follow(first, 60);
  EXPECT_EQ(pool.kept(), 1u);
  const size_t objects = screen->childCount();

  // Something made in between: the reused score must still sort and list as the newest.
  SceneObject* between = scene.Create("between", screen);
  auto [second, fresh2] = launch(40);
  EXPECT_FALSE(fresh2);
  EXPECT_EQ(second, first) << "the same tree, not a new one";
  EXPECT_GT(second->order(), between->order());
  EXPECT_EQ(screen->child(screen->childCount() - 1), second);
  const Flight b = follow(second, 40);
  EXPECT_EQ(b, a) << "placement, size and fading are those of a new score";
  EXPECT_EQ(got, (std::vector<int>{60, 40})) << "one arrival per flight";
  EXPECT_EQ(screen->childCount(), objects + 1) << "no second digit tree";

  // Without its pool the score is destroyed as before.
  auto [third, fresh3] = launch(20);
  EXPECT_FALSE(fresh3);
  pool = EffectPool();
  RunUntil(Clock::Now() + 2);
  EXPECT_EQ(screen->childCount(), objects) << "only 'between' and what was there";
}

}  // namespace
