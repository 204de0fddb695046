/*
 * These tests drive tweens frame by frame and check where the object is, when the completion
 * method is called, and what happens when tweens, callbacks and objects get in each other's way.
 * The fixture's runner advances the clock by 0.01 s a frame, so a time in seconds turns directly
 * into a number of frames. A Listener component on an object receives completions by method name,
 * records them with their frame and can run an action inside the call. The TweenEnds, TweenDelay
 * and similar names are aliases of one fixture and only group the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// One completion as it arrived; the frame number lets a test check the exact moment and not just
// that the call came.
struct Received {
  std::string method;
  Value arg;
  int64_t frame;
};

// Receives tween completions by name and can run an action inside them.
class Listener : public Component {
 public:
  std::vector<Received> calls;
  std::function<void(const Value&)> action;
  // The table links the names given as "oncomplete" to code. It is static, so it is built once and
  // the returned pointer stays valid.
  const MethodTable* methodTable() const override {
    static const MethodTable table = MethodTable::Of<Listener>(
        nullptr, {{"Done", [](Listener& l, const Value& v) { l.Record("Done", v); }},
                  {"Again", [](Listener& l, const Value& v) { l.Record("Again", v); }}});
    return &table;
  }
  void Record(const std::string& m, const Value& v) {
    // The call is recorded before the action runs, so an action can look at calls.size() and
    // already finds itself counted.
    calls.push_back({m, v, Clock::Frame()});
    if (action) action(v);
  }
};

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // A fixed seed makes the random offsets of the shake the same in each run.
    Random::Seed(7);
    obj = scene.Create("obj");
    obj->SetPosition({1, 2, 0});
  }
  Scene scene;
  // The step of 0.01 s is what the frame counts below rest on: 0.25 s is 25 frames. The runner
  // refers to the scene, so it is declared after it and destroyed first.
  HeadlessRunner runner{scene, 0.01};
  SceneObject* obj = nullptr;
};

// The tolerance allows for float rounding over many small steps.
void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

using TweenEnds = TweenFixture;

// One row of the table: a way to start a tween, what is expected straight after the call, and what
// is expected once it has ended. A "from" tween differs from its rest position already at the
// start.
struct EndCase {
  const char* label;
  Tween* (*start)(SceneObject&, const Params&);
  Params params;
  Vec3 startPosition, startScale;  // right after the call
  Vec3 endPosition, endScale;
};

TEST_F(TweenEnds, EachKindStartsAndLandsOnItsValues) {
  Vec3 one{1, 1, 1}, home{1, 2, 0};
  std::vector<EndCase> cases = {
      {"move-to one axis keeps the others",
       Tween::MoveTo,
       {{"x", -3.0f}, {"time", 0.5f}},
       home,
       one,
       {-3, 2, 0},
       one},
      {"move-to a whole position",
       Tween::MoveTo,
       {{"position", Vec3{0, -1, 0}}, {"time", 0.5f}},
       home,
       one,
       {0, -1, 0},
       one},
      {"move-from jumps there and comes back",
       Tween::MoveFrom,
       {{"x", 4.8f}, {"time", 0.5f}},
       {4.8f, 2, 0},
       one,
       home,
       one},
      {"scale-to a vector",
       Tween::ScaleTo,
       {{"scale", Vec3{0, 0, 0}}, {"time", 0.4f}},
       home,
       one,
       home,
       {0, 0, 0}},
      {"scale-from a number",
       Tween::ScaleFrom,
       {{"scale", 0.1f}, {"time", 0.6f}},
       home,
       {0.1f, 0.1f, 0.1f},
       home,
       one},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    // All rows share one object, so position and scale go back to the same base before each.
    obj->SetPosition(home);
    obj->SetLocalScale(one);
    Tween* t = c.start(*obj, c.params);
    ExpectNear(obj->position(), c.startPosition);
    ExpectNear(obj->localScale(), c.startScale);
    // 0.1 s is shorter than the shortest tween (0.4 s), and 0.7 s in all is longer than the
    // longest (0.6 s), so both checks hold for every row.
    runner.RunFor(0.1);
    EXPECT_TRUE(t->running());
    runner.RunFor(0.6);
    ExpectNear(obj->position(), c.endPosition);
    ExpectNear(obj->localScale(), c.endScale);
    EXPECT_EQ(Tween::Count(*obj), 0);
  }
}

TEST_F(TweenEnds, CompletesInTheFrameItsTimeIsReached) {
  auto* l = obj->AddComponent<Listener>();
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.25f}, {"oncomplete", "Done"}});
  // 24 frames make 0.24 s, just short of the end; frame 25 reaches 0.25 s and has to bring the
  // call in that same frame.
  runner.Frames(24);
  EXPECT_TRUE(l->calls.empty());
  runner.Frame();
  ASSERT_EQ(l->calls.size(), 1u);
  EXPECT_EQ(l->calls[0].frame, 25);
  // More frames must not repeat the call.
  runner.Frames(5);
  EXPECT_EQ(l->calls.size(), 1u);
}

TEST_F(TweenEnds, ZeroTimeLandsOnTheFirstUpdate) {
  Tween::ScaleTo(*obj, {{"scale", 2.0f}, {"time", 0.0f}});
  runner.Frame();
  ExpectNear(obj->localScale(), {2, 2, 2});
}

TEST_F(TweenEnds, TheDestroyedComponentIsGoneAfterTheFrame) {
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.05f}});
  runner.RunFor(0.1);
  EXPECT_EQ(obj->GetComponent<Tween>(), nullptr);
}

TEST_F(TweenEnds, LocalMovesWorkInTheParentsSpace) {
  SceneObject* parent = scene.Create("parent");
  parent->SetPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  SceneObject* child = scene.Create("child", parent);
  child->SetLocalPosition({1, 0, 0});
  // With "islocal" the 3 is in the parent's space, which is world x = 10 + 2 * 3 = 16. The second
  // move names world x = 3, which is local (3 - 10) / 2 = -3.5, so mixing up the two spaces cannot
  // pass.
  Tween::MoveTo(*child, {{"x", 3.0f}, {"islocal", true}, {"time", 0.1f}});
  runner.RunFor(0.2);
  ExpectNear(child->localPosition(), {3, 0, 0});
  Tween::MoveTo(*child, {{"x", 3.0f}, {"time", 0.1f}});
  runner.RunFor(0.2);
  ExpectNear(child->position(), {3, 0, 0});
}

using TweenDelay = TweenFixture;

TEST_F(TweenDelay, NothingMovesDuringTheDelayAndTheStartIsReadWhenItEnds) {
  Easing::Register("linear2", [](float s, float e, float t) { return s + (e - s) * t; });
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.5f}, {"delay", 0.2f}, {"easeType", "linear2"}});
  runner.RunFor(0.1);
  ExpectNear(obj->position(), {1, 2, 0});
  obj->SetPosition({2, 2, 0});  // moved by someone else before the tween starts
  runner.RunFor(0.1);
  ExpectNear(obj->position(), {2, 2, 0});
  // 0.45 s have passed, 0.25 s of them after the delay. Half-way from 2 to 0 is 1; a start read at
  // the time of the call would give 0.5 instead.
  runner.RunFor(0.25);  // half-way through the 0.5 s
  ExpectNear(obj->position(), {1, 2, 0});
  runner.RunFor(0.25);
  ExpectNear(obj->position(), {0, 2, 0});
}

TEST_F(TweenDelay, DelayAndTimeAddUpToTheCompletionFrame) {
  auto* l = obj->AddComponent<Listener>();
  Tween::ScaleTo(
      *obj, {{"scale", Vec3{0, 0, 0}}, {"time", 0.6f}, {"delay", 0.2f}, {"oncomplete", "Done"}});
  // Delay and time make 0.8 s, or 80 frames, so after 79 nothing may have been called.
  runner.Frames(79);
  EXPECT_TRUE(l->calls.empty());
  runner.Frame();
  ASSERT_EQ(l->calls.size(), 1u);
}

TEST_F(TweenDelay, AFromTweenShowsItsStartDuringTheDelay) {
  Tween::ScaleFrom(*obj, {{"scale", Vec3{0, 0, 0}}, {"time", 0.4f}, {"delay", 0.3f}});
  // The delay of 0.3 s is not over, yet the object already shows the scale the tween will start
  // from.
  runner.RunFor(0.2);
  ExpectNear(obj->localScale(), {0, 0, 0});
}

TEST_F(TweenDelay, APausedClockHoldsTheTween) {
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.2f}, {"easeType", "linear"}});
  runner.RunFor(0.1);
  float x = obj->position().x;
  scene.ApplicationPause(true);
  // 30 frames would be 0.3 s, longer than the whole tween, so any progress during the pause would
  // show. Afterwards only the remaining 0.1 s is needed.
  runner.Frames(30);
  EXPECT_FLOAT_EQ(obj->position().x, x);
  scene.ApplicationPause(false);
  runner.RunFor(0.1);
  EXPECT_FLOAT_EQ(obj->position().x, 0);
}

using TweenEasing = TweenFixture;

TEST_F(TweenEasing, CurvesAreFoundByName) {
  // A curve that jumps to the end at half time shows which curve ran.
  Easing::Register("jump", [](float s, float e, float t) { return t < 0.5f ? s : e; });
  Tween::MoveTo(*obj, {{"x", 3.0f}, {"time", 1.0f}, {"easeType", "jump"}});
  runner.RunFor(0.4);
  EXPECT_FLOAT_EQ(obj->position().x, 1);
  runner.RunFor(0.2);
  EXPECT_FLOAT_EQ(obj->position().x, 3);
}

TEST_F(TweenEasing, TheEngineShipsLinearOnly) {
  // This also needs curves registered by earlier tests in the same run to be gone after
  // ResetAllState.
  EXPECT_EQ(Easing::Names(), std::vector<std::string>{"linear"});
  const Easing::Curve* linear = Easing::Find("linear");
  ASSERT_NE(linear, nullptr);
  EXPECT_FLOAT_EQ((*linear)(2, 4, 0.25f), 2.5f);
  // Progress outside 0 to 1 is held at the ends: 1.5 gives the end value 4 and -1 the start value
  // 2.
  EXPECT_FLOAT_EQ((*linear)(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ((*linear)(2, 4, -1), 2);
  EXPECT_EQ(Easing::Find("easeOutExpo"), nullptr);
}

TEST_F(TweenEasing, NoOrAnUnknownEaseTypeUsesTheDefaultCurve) {
  // This curve gives three quarters of the way at any time, so x = 3 on the way from 0 to 4 proves
  // that it ran. The final 4 shows that a tween lands on its exact end and not on what the curve
  // returns.
  Easing::Register(Tween::kDefaultEase,
                   [](float s, float e, float t) { return s + (e - s) * 0.75f; });
  for (Value ease : {Value(), Value("noSuchCurve")}) {
    SCOPED_TRACE(ease.ToString());
    obj->SetPosition({0, 0, 0});
    Params p{{"x", 4.0f}, {"time", 1.0f}};
    if (!ease.IsNone()) p.Set("easeType", ease);
    // Emptying the log here leaves only lines about this turn's tween: none for a missing name,
    // one for an unknown one.
    Log::Take();
    Tween::MoveTo(*obj, p);
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(obj->position().x, 3);
    runner.RunFor(0.8);
    EXPECT_FLOAT_EQ(obj->position().x, 4);
    auto log = Log::Take();
    EXPECT_EQ(log.size(), ease.IsNone() ? 0u : 1u);
  }
}

TEST_F(TweenEasing, WithoutTheDefaultCurveLinearIsUsed) {
  Tween::MoveTo(*obj, {{"x", 3.0f}, {"time", 1.0f}});
  // The default curve is not registered here, so half the time gives half the way from 1 to 3.
  runner.RunFor(0.5);
  EXPECT_FLOAT_EQ(obj->position().x, 2);
}

using TweenCompletion = TweenFixture;

TEST_F(TweenCompletion, CallsTheMethodOnTheTweenedObjectByDefault) {
  auto* l = obj->AddComponent<Listener>();
  auto table = Params::Make({{"reason", 3}});
  Tween::ScaleTo(
      *obj, {{"scale", 0.0f}, {"time", 0.1f}, {"oncomplete", "Done"}, {"oncompleteparams", table}});
  runner.RunFor(0.2);
  ASSERT_EQ(l->calls.size(), 1u);
  EXPECT_EQ(l->calls[0].method, "Done");
  EXPECT_EQ(l->calls[0].arg.AsParams(), table);
  // The object has reached its end before the callback runs.
  ExpectNear(obj->localScale(), {0, 0, 0});
}

TEST_F(TweenCompletion, CallsTheMethodOnTheGivenTargetWithAnObjectParameter) {
  SceneObject* screen = scene.Create("screen");
  auto* l = screen->AddComponent<Listener>();
  // The tweened object has a listener with the same method, to show that a given target replaces
  // it and is not called in addition.
  auto* own = obj->AddComponent<Listener>();
  Tween::ScaleFrom(*obj, {{"scale", 0.1f},
                          {"time", 0.6f},
                          {"easeType", "linear"},
                          {"oncomplete", "Done"},
                          {"oncompletetarget", Ref<SceneObject>(screen)},
                          {"oncompleteparams", Ref<SceneObject>(obj)}});
  runner.RunFor(0.7);
  ASSERT_EQ(l->calls.size(), 1u);
  EXPECT_EQ(l->calls[0].arg.AsObject().get(), obj);
  EXPECT_TRUE(own->calls.empty());
}

TEST_F(TweenCompletion, AGoneTargetIsLoggedNotCalled) {
  SceneObject* other = scene.Create("other");
  Tween::MoveTo(*obj, {{"x", 0.0f},
                       {"time", 0.1f},
                       {"oncomplete", "Done"},
                       {"oncompletetarget", Ref<SceneObject>(other)}});
  // The target goes while the tween still runs. The tween holds it by Ref, so it can tell at the
  // end that the target is gone, and it logs the method's name.
  other->Destroy();
  runner.RunFor(0.2);
  auto log = Log::Take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Done"), std::string::npos);
}

TEST_F(TweenCompletion, TheCallbackMayDestroyTheTweenedObject) {
  auto* l = obj->AddComponent<Listener>();
  Ref<SceneObject> ref(obj);
  // After this action the object and its listener are gone, so from then on the test may look only
  // at ref and not at obj or l.
  l->action = [&](const Value&) { ref->Destroy(); };
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.1f}, {"oncomplete", "Done"}});
  // A second tween on the same object is still waiting when the object goes.
  Tween::ScaleTo(*obj, {{"scale", 0.0f}, {"time", 0.1f}, {"delay", 0.5f}, {"oncomplete", "Done"}});
  runner.RunFor(0.2);
  EXPECT_TRUE(ref.empty());
  // The second tween would have ended at 0.6 s. Running on to 1.2 s passes that moment and shows
  // that it does not act on the destroyed object.
  runner.RunFor(1.0);
}

TEST_F(TweenCompletion, TheCallbackMayClearTheWholeScene) {
  auto* l = obj->AddComponent<Listener>();
  // Clearing the scene from inside a callback removes every object in the middle of a frame, which
  // the running frame has to survive.
  l->action = [&](const Value&) { scene.Clear(); };
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.1f}, {"oncomplete", "Done"}});
  runner.RunFor(0.2);
  EXPECT_EQ(scene.rootCount(), 0u);
}

TEST_F(TweenCompletion, TheCallbackMayChainANewTweenOnTheSameObject) {
  auto* l = obj->AddComponent<Listener>();
  l->action = [&](const Value&) {
    // Only the first call starts a new tween; without this check "Again" would start another one
    // each time and the chain would not end.
    if (l->calls.size() == 1)
      Tween::ScaleTo(*obj,
                     {{"scale", 0.0f}, {"delay", 0.2f}, {"time", 0.6f}, {"oncomplete", "Again"}});
  };
  Tween::ScaleFrom(*obj, {{"scale", 0.1f}, {"time", 0.6f}, {"oncomplete", "Done"}});
  runner.RunFor(0.6);
  ASSERT_EQ(l->calls.size(), 1u);
  // The scale is back at 1 although the chained tween already exists, because that one is still in
  // its delay.
  ExpectNear(obj->localScale(), {1, 1, 1});
  runner.RunFor(0.8);
  ASSERT_EQ(l->calls.size(), 2u);
  EXPECT_EQ(l->calls[1].method, "Again");
  // Delay and time of the chained tween are 0.2 + 0.6 s, so exactly 80 frames lie between the two
  // calls and none is lost in between.
  EXPECT_EQ(l->calls[1].frame - l->calls[0].frame, 80);
  ExpectNear(obj->localScale(), {0, 0, 0});
}

TEST_F(TweenCompletion, StopCallsNothingAndLeavesTheObjectWhereItIs) {
  auto* l = obj->AddComponent<Listener>();
  Tween::MoveTo(*obj,
                {{"x", 0.0f}, {"time", 0.5f}, {"easeType", "linear"}, {"oncomplete", "Done"}});
  runner.RunFor(0.25);
  // Half of the 0.5 s has passed, so x is half-way from 1 to 0. Stop leaves it at 0.5, neither
  // finishing the move nor going back.
  Tween::Stop(*obj);
  EXPECT_EQ(Tween::Count(*obj), 0);
  runner.RunFor(1.0);
  EXPECT_NEAR(obj->position().x, 0.5f, 1e-5f);
  EXPECT_TRUE(l->calls.empty());
}

using TweenConflicts = TweenFixture;

TEST_F(TweenConflicts, ANewerMoveReplacesARunningOneWhenItStarts) {
  auto* l = obj->AddComponent<Listener>();
  Tween::MoveFrom(*obj, {{"x", 4.8f}, {"time", 0.5f}, {"oncomplete", "Done"}});
  runner.RunFor(0.2);
  Tween::MoveTo(*obj, {{"x", -4.8f}, {"time", 0.4f}, {"delay", 0.1f}, {"oncomplete", "Again"}});
  runner.RunFor(0.05);
  EXPECT_EQ(Tween::Count(*obj), 2);  // the older still runs during the newer one's delay
  // The newer move starts at 0.3 s, before the older would end at 0.5 s, and takes over. The older
  // one is dropped without its "Done" call, and the newer ends at 0.7 s, within the 0.85 s run.
  runner.RunFor(0.6);
  ASSERT_EQ(l->calls.size(), 1u);
  EXPECT_EQ(l->calls[0].method, "Again");
  EXPECT_NEAR(obj->position().x, -4.8f, 1e-5f);
}

// Only tweens of the same kind replace each other; a move and a scale change different things and
// both reach their ends.
TEST_F(TweenConflicts, MoveAndScaleRunSideBySide) {
  Tween::MoveTo(*obj, {{"x", 0.0f}, {"time", 0.3f}});
  Tween::ScaleTo(*obj, {{"scale", 2.0f}, {"time", 0.3f}});
  runner.RunFor(0.4);
  EXPECT_NEAR(obj->position().x, 0, 1e-5f);
  ExpectNear(obj->localScale(), {2, 2, 2});
}

using TweenShake = TweenFixture;

TEST_F(TweenShake, StaysWithinTheAmountShrinksAndEndsWhereItBegan) {
  obj->SetPosition({1, 2, 0});
  Tween::ShakePosition(*obj, {{"amount", Vec3{0.25f, 0.25f, 0}}, {"time", 0.2f}});
  bool moved = false;
  float maxLate = 0;
  // 0.2 s is 20 frames. The loop looks at the first 19, while the object still shakes, and the
  // frame after it is the one that must bring it back.
  for (int i = 0; i < 19; ++i) {
    runner.Frame();
    Vec3 p = obj->position();
    EXPECT_LE(std::abs(p.x - 1), 0.25f);
    EXPECT_LE(std::abs(p.y - 2), 0.25f);
    EXPECT_EQ(p.z, 0);
    if (p.x != 1 || p.y != 2) moved = true;
    // From i = 15 on at least 0.16 of the 0.2 s has passed. By then the shake must be down to a
    // quarter of its amount, 0.0625, so a shake of constant strength would not do.
    if (i >= 15) maxLate = std::max(maxLate, std::abs(p.x - 1));
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(maxLate, 0.25f * 0.25f);
  runner.Frame();
  ExpectNear(obj->position(), {1, 2, 0});
}

}  // namespace
