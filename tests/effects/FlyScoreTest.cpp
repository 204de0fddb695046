/*
 * Launches flying scores and checks when, where and how they end. Make attaches a listener that
 * stores an Arrival while the event is being sent, which is needed because the score is destroyed
 * afterwards and can't be asked later. Some tests let frames drive the flight; others call
 * OnMoveFonting with a chosen Percent to look at a single point of the path or at one flag, and
 * then call Dispose.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "EffectsFixture.h"
#include "display/CoordinateSystem.h"
#include "effects/FlyScore_style.h"
#include "events/CEvent.h"
#include "events/EventHandlerFunction.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"
#include "events/IntervalTimer.h"

using namespace engine;

namespace {

struct Arrival {
  int score;
  double at;
  Vec3 position;
  Vec3 scale;
};

class FlyScoreTest : public EffectsFixture {
 protected:
  // A flying score as its template makes it, with a listener that records each arrival.
  FlyScore_style* Make() {
    SceneObject* o = scene.Create("FlyScore");
    auto* fly = o->AddComponent<FlyScore_style>();
    fly->TimerLink = IntervalTimer::TimerTemplate();
    fly->Txt = MakeCounter(o);
    // The listener keeps a handle of its own to read the object's place and size at the moment of
    // arrival.
    Ref<SceneObject> self(o);
    fly->addEventListener(
        GameEvent::FLY_SCORE_END,
        DataEventHandlerFunction::Free("arrival", [this, self](CEvent& e) {
          FlyEvent* data = e.dataAs<FlyEvent>();
          ASSERT_NE(data, nullptr);
          arrivals.push_back({data->Score, Clock::Now(), self->position(), self->localScale()});
        }));
    return fly;
  }

  std::vector<Arrival> arrivals;
};

struct FlightCase {
  Vec3 from, to;
  // Null leaves maxTime and delay at their defaults.
  ParamsPtr para;
  double arrivalAt;  // engine time of the event, the score launched at 0 between frames
};

// The measurement starts in the first frame (0.01); a delay ends in a frame and the flight is
// measured from the next one.
TEST_F(FlyScoreTest, FlightTimeIsClampedBetweenAFloorAndMaxTimeAndEachScoreArrivesOnce) {
  // The times fit distance / 4 * maxTime, held between 0.4 and maxTime, with 1 as the default
  // maxTime: 2 units take 0.5 s, while 5 units would take 1.25 s and are cut to 1.0 s. The fifth
  // case differs by 10 in z but takes the 0.4 s floor, so z doesn't count. With a delay of 0.3 s
  // the sum is 0.82 s.
  const std::vector<FlightCase> cases = {
      {{0, 0, 0}, {1, 0, 0}, Params::Make({{"maxTime", 1.2f}}), 0.01 + 0.4},
      {{0, -2, 0}, {0, 2, 0}, Params::Make({{"maxTime", 1.2f}}), 0.01 + 1.2},
      {{0, -3, 0}, {0, 3, 0}, Params::Make({{"maxTime", 1.2f}}), 0.01 + 1.2},
      {{-1, 1, 0}, {1, 1, 0}, nullptr, 0.01 + 0.5},
      {{0.5f, 0.5f, 7}, {0.5f, 0, -3}, nullptr, 0.01 + 0.4},
      {{-1.5f, -2, 0}, {1.5f, 2, 0}, nullptr, 0.01 + 1.0},
      {{-1, 1, 0}, {1, 1, 0}, Params::Make({{"delay", 0.3f}}), 0.01 + 0.3 + 0.01 + 0.5},
  };
  std::vector<Ref<FlyScore_style>> flights;
  for (size_t i = 0; i < cases.size(); ++i) {
    FlyScore_style* fly = Make();
    // The score doubles as the case number, since short flights overtake long ones.
    fly->init(100 + static_cast<int>(i), cases[i].from, cases[i].to, cases[i].para);
    EXPECT_EQ(Shown(*fly->Txt), std::to_string(100 + i));
    const Vec3 at = fly->gameObject().position();
    EXPECT_FLOAT_EQ(at.x, cases[i].from.x);
    EXPECT_FLOAT_EQ(at.y, cases[i].from.y);
    EXPECT_FLOAT_EQ(at.z, 0);
    flights.push_back(fly);
  }
  RunUntil(2.5);

  ASSERT_EQ(arrivals.size(), cases.size());
  for (const Arrival& a : arrivals) {
    // A score below 100 would wrap to a huge index and fail the next assertion.
    const size_t i = static_cast<size_t>(a.score - 100);
    ASSERT_LT(i, cases.size());
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_NEAR(a.at, cases[i].arrivalAt, 1e-6);
    EXPECT_NEAR(a.position.x, cases[i].to.x, 1e-5);
    EXPECT_NEAR(a.position.y, cases[i].to.y, 1e-5);
    EXPECT_EQ(a.position.z, 0);
    // The last step, at progress 1, leaves the scale at 1 - 1 * 0.2.
    EXPECT_FLOAT_EQ(a.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(a.scale.y, 0.8f);
    EXPECT_FLOAT_EQ(a.scale.z, 0.8f);
  }
  for (auto& f : flights) EXPECT_FALSE(f) << "a score outlived its arrival";
  EXPECT_EQ(scene.Find("FlyScore"), nullptr);
}

TEST_F(FlyScoreTest, AScoreStaysAtItsStartUntilTheDelayIsOver) {
  FlyScore_style* fly = Make();
  fly->init(5, {-1, -1, 0}, {1, 3, 0}, Params::Make({{"delay", 0.2f}}));
  RunUntil(0.2);
  EXPECT_FLOAT_EQ(fly->gameObject().position().x, -1);
  EXPECT_FLOAT_EQ(fly->gameObject().position().y, -1);
  RunUntil(0.25);
  EXPECT_NE(fly->gameObject().position().x, -1);
  EXPECT_NE(fly->gameObject().position().y, -1);
}

// The curve's middle key is the point at progress 0.5: measured from the end it lies at 0.82
// to 1.22 of the start's offset in x and 0.84 to 1.24 in y, drawn independently per flight.
TEST_F(FlyScoreTest, EachFlightBendsDifferentlyWithinTheRandomRange) {
  const Vec3 from{-2, -3, 0}, to{1.5f, 3.5f, 0};
  const float bx = CoordinateSystem::WorldXToFlashX(from.x * 100);
  const float by = CoordinateSystem::WorldYToFlashY(from.y * 100);
  const float ex = CoordinateSystem::WorldXToFlashX(to.x * 100);
  const float ey = CoordinateSystem::WorldYToFlashY(to.y * 100);
  float minX = 9, maxX = -9, minY = 9, maxY = -9;
  int sameRatio = 0;
  for (int seed = 0; seed < 60; ++seed) {
    Random::Seed(seed);
    FlyScore_style* fly = Make();
    fly->init(1, from, to);
    fly->OnMoveFonting(Params::Make({{"Percent", 0.5f}}));
    const Vec3 mid = fly->gameObject().position();
    // A ratio of 1 means the point is level with the start and 0 level with the end; above 1 it
    // lies behind the start.
    const float rx = (CoordinateSystem::WorldXToFlashX(mid.x * 100) - ex) / (bx - ex);
    const float ry = (CoordinateSystem::WorldYToFlashY(mid.y * 100) - ey) / (by - ey);
    EXPECT_GE(rx, 0.82f - 1e-4f);
    EXPECT_LE(rx, 1.22f + 1e-4f);
    EXPECT_GE(ry, 0.84f - 1e-4f);
    EXPECT_LE(ry, 1.24f + 1e-4f);
    // 1.02 and 1.04 are the middles of the two ranges, so equal distances from them mean that x
    // and y shared one draw; a couple of chance matches are allowed.
    if (std::fabs((rx - 1.02f) - (ry - 1.04f)) < 1e-4f) ++sameRatio;
    minX = std::min(minX, rx), maxX = std::max(maxX, rx);
    minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    fly->Dispose();
  }
  EXPECT_GT(maxX - minX, 0.3f);
  EXPECT_GT(maxY - minY, 0.3f);
  EXPECT_LT(sameRatio, 3) << "x and y bend by the same draw";
}

TEST_F(FlyScoreTest, InFlightTheScoreKeepsItsSizeOpacityAndRotation) {
  Ref<FlyScore_style> fly = Make();
  fly->init(40, {-2, -3, 0}, {2, 3.5f, 0});
  // The points are about 7.6 units apart, a flight of 1 s, so 60 frames (0.6 s) stay inside it.
  for (int i = 0; i < 60; ++i) {
    runner.Frame();
    ASSERT_TRUE(fly);
    EXPECT_FLOAT_EQ(fly->gameObject().localScale().x, 1);
    EXPECT_FLOAT_EQ(fly->alpha(), 1);
    EXPECT_FLOAT_EQ(fly->gameObject().rotation(), 0);
  }
}

struct StepFlags {
  bool size, alpha, rotation;
  float wantScale, wantAlpha, wantRotation;
};

TEST_F(FlyScoreTest, StepFlagsShrinkFadeAndTurnTheScore) {
  // At progress 0.5 with angle 0.25: scale 1 - 0.5 * 0.2, rotation 0.5 * (1 - 0.5) * 90.
  const std::vector<StepFlags> cases = {
      {false, false, false, 1, 1, 0},     {true, false, false, 0.9f, 1, 0},
      {true, true, false, 0.9f, 0.9f, 0}, {false, true, false, 1, 1, 0},
      {false, false, true, 1, 1, 22.5f},
  };
  // Size takes 0.5 * 0.2 off the scale. The fade needs the size flag too: c_alpha alone leaves
  // alpha at 1.
  for (const StepFlags& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << c.alpha << c.rotation);
    FlyScore_style* fly = Make();
    fly->init(3, {0, 0, 0}, {1, 1, 0});
    fly->OnMoveFonting(Params::Make({{"Percent", 0.5f},
                                     {"angle", 0.25f},
                                     {"c_size", c.size},
                                     {"c_alpha", c.alpha},
                                     {"c_rotation", c.rotation}}));
    EXPECT_FLOAT_EQ(fly->gameObject().localScale().x, c.wantScale);
    EXPECT_FLOAT_EQ(fly->alpha(), c.wantAlpha);
    EXPECT_FLOAT_EQ(fly->gameObject().rotation(), c.wantRotation);
    fly->Dispose();
  }
}

TEST_F(FlyScoreTest, AScoreDestroyedInFlightTakesItsTimerAndReportsNothing) {
  FlyScore_style* fly = Make();
  fly->init(77, {0, -3, 0}, {0, 3, 0});
  runner.Frames(10);
  // Taken now, because fly is a plain pointer and mustn't be used once its object is destroyed.
  Ref<IntervalTimer> timer = fly->moving2;
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->gameObject().parent(), &fly->gameObject());
  EXPECT_EQ(timer->gameObject().name().rfind("Timer_", 0), 0u);
  fly->gameObject().Destroy();
  runner.Frame();
  EXPECT_FALSE(timer);
  // The flight would have landed at about 1.01 s, so by 2 s a stray event would have shown up.
  RunUntil(2);
  EXPECT_TRUE(arrivals.empty());
}

}  // namespace
