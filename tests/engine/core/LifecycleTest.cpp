/*
 * Runs small scenes frame by frame and checks which component hooks fire, in what order and in
 * which frame. Test components append to the shared g_events log, or to fields of their own, and
 * the tests compare these with the expected sequence. Teardown and routines are carried out while
 * a frame runs, so a test must step the runner before it looks for their effect. The tests at the
 * end call methods by name through static method tables and read typed values out of Params.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/driver/HeadlessRunner.h"

using namespace engine;

namespace {

// Shared by the recording components below. Tests clear it after their setup frame so that a
// comparison covers just the step under test.
std::vector<std::string> g_events;

// Records every hook it receives, tagged with its label.
class Recorder : public Component {
 public:
  explicit Recorder(std::string label) : label_(std::move(label)) {}
  void Start() override { g_events.push_back(label_ + ".Start"); }
  void OnEnable() override { g_events.push_back(label_ + ".OnEnable"); }
  void OnDisable() override { g_events.push_back(label_ + ".OnDisable"); }
  void Update() override { g_events.push_back(label_ + ".Update"); }
  void LateUpdate() override { g_events.push_back(label_ + ".LateUpdate"); }
  void OnDestroy() override { g_events.push_back(label_ + ".OnDestroy"); }
  std::string label_;
};

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // The log is a plain global of this test program, so it has to be emptied here or events from
    // the previous test would lead the next comparison.
    g_events.clear();
  }
  Scene scene;
  // Must stay declared after scene, since members are initialised in declaration order and the
  // runner is built from it. Each frame advances the clock by 0.01 s, which the timing tests count
  // on.
  HeadlessRunner runner{scene, 0.01};
};

using Lifecycle = EngineFixture;

TEST_F(Lifecycle, StartComesBeforeFirstUpdateAndLateUpdateAfterAllUpdates) {
  SceneObject* a = scene.Create("a");
  a->AddComponent<Recorder>("a");
  SceneObject* b = scene.Create("b");
  b->AddComponent<Recorder>("b");
  runner.Frame();
  // Each phase runs over all components before the next begins, in creation order within the
  // phase. Grouping the hooks by object instead would break this list.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a.OnEnable", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                                      "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  g_events.clear();
  runner.Frame();
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// Adds a new object with a recorder during its own Update.
class Spawner : public Component {
 public:
  void Update() override {
    // Without this guard every later frame would spawn another object, and the second frame's log
    // would hold a further s.OnEnable.
    if (done_) return;
    done_ = true;
    scene().Create("spawned")->AddComponent<Recorder>("s");
  }
  bool done_ = false;
};

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsNextFrame) {
  scene.Create("spawner")->AddComponent<Spawner>();
  runner.Frame();
  // The new component is enabled in the frame that creates it but gets nothing else there, not
  // even the LateUpdate that follows the spawning Update.
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.OnEnable"}));
  g_events.clear();
  runner.Frame();
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndTakesChildren) {
  SceneObject* parent = scene.Create("parent");
  parent->AddComponent<Recorder>("p");
  SceneObject* child = scene.Create("child", parent);
  child->AddComponent<Recorder>("c");
  // Raw pointers would dangle after the flush. A Ref can still be asked, and turns false once its
  // object is gone.
  Ref<SceneObject> parentRef(parent), childRef(child);
  runner.Frame();
  g_events.clear();

  // Dooming the parent dooms the child with it. Teardown then goes parent first, and each
  // component gets OnDisable directly before its OnDestroy.
  parent->Destroy();
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  EXPECT_TRUE(childRef);
  runner.Frame();
  // Marked objects get no more updates; OnDestroy comes in the flush.
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(scene.rootCount(), 0u);
}

// The flush works from what was asked for, not from a walk of the tree: each way of asking must
// still tear every doomed object down exactly once and leave the rest alone.
TEST_F(Lifecycle, EveryWayOfDoomingAnObjectEndsItOnce) {
  enum class How {
    ChildThenParent,
    ParentThenChild,
    ChildMovedOutOfDoomedParent,
    ChildMovedIntoDoomedParent
  };
  for (How how : {How::ChildThenParent, How::ParentThenChild, How::ChildMovedOutOfDoomedParent,
                  How::ChildMovedIntoDoomedParent}) {
    SCOPED_TRACE(static_cast<int>(how));
    // The keeper outlives each case, so the scene is emptied here before the next one builds its
    // own three objects.
    scene.Clear();
    SceneObject* keeper = scene.Create("keeper");
    SceneObject* parent = scene.Create("parent");
    SceneObject* child =
        scene.Create("child", how == How::ChildMovedIntoDoomedParent ? keeper : parent);
    child->AddComponent<Recorder>("c");
    Ref<SceneObject> parentRef(parent), childRef(child), keeperRef(keeper);
    runner.Frame();
    // Drops the hooks of the setup frame, along with whatever clearing the scene recorded.
    g_events.clear();
    switch (how) {
      case How::ChildThenParent:
        child->Destroy();
        parent->Destroy();
        break;
      case How::ParentThenChild:
        parent->Destroy();
        child->Destroy();
        break;
      case How::ChildMovedOutOfDoomedParent:
        parent->Destroy();
        // The child was already marked when its parent was destroyed, so moving it to a living
        // parent does not save it.
        child->SetParent(keeper);
        break;
      case How::ChildMovedIntoDoomedParent:
        parent->Destroy();
        child->SetParent(parent);
        break;
    }
    runner.Frame();
    // A child moved in after the parent was doomed is not marked, so it still had this frame.
    ASSERT_GE(g_events.size(), 2u);
    // In that last case the log reads c.Update, c.LateUpdate, c.OnDisable, c.OnDestroy, so only
    // the final two events are the same in all four cases. The size check above keeps end() - 2
    // inside the vector.
    EXPECT_EQ(std::vector<std::string>(g_events.end() - 2, g_events.end()),
              (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c.OnDestroy"), 1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(keeperRef);
    g_events.clear();
    runner.Frame();
    EXPECT_TRUE(g_events.empty()) << "nothing is torn down twice";
  }
}

TEST_F(Lifecycle, RemovedComponentGoesAloneAndOnlyOnce) {
  SceneObject* o = scene.Create("o");
  Recorder* gone = o->AddComponent<Recorder>("gone");
  o->AddComponent<Recorder>("kept");
  runner.Frame();
  g_events.clear();
  o->RemoveComponent(gone);
  // The component lives until the flush, so the pointer is still valid for this second call, which
  // must not queue a second teardown.
  o->RemoveComponent(gone);
  runner.Frame();
  // The removed component already misses this frame's updates, but its teardown waits until the
  // kept one has had its LateUpdate.
  EXPECT_EQ(g_events, (std::vector<std::string>{"kept.Update", "kept.LateUpdate", "gone.OnDisable",
                                                "gone.OnDestroy"}));
  EXPECT_EQ(o->components().size(), 1u);
}
TEST_F(Lifecycle, HandleOfDestroyedObjectStaysEmptyWhenItsSlotIsReused) {
  Ref<SceneObject> old(scene.Create("old"));
  old->Destroy();
  runner.Frame();
  // Created after the flush, so the new object can take the place the old one left. The old handle
  // must not begin to point at it.
  SceneObject* fresh = scene.Create("fresh");
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(fresh));
}

// Only reacts to LateUpdate: the scene stops offering it Update, never LateUpdate.
class LateOnly : public Component {
 public:
  void LateUpdate() override { g_events.push_back("late"); }
};

TEST_F(Lifecycle, ComponentsWaitingToStartOrWithoutUpdateStillGetTheirHooks) {
  SceneObject* sleeper = scene.Create("sleeper");
  // Deactivated before the component is added, so the recorder is neither enabled nor started
  // while the object sleeps.
  sleeper->SetActive(false);
  sleeper->AddComponent<Recorder>("s");
  scene.Create("late")->AddComponent<LateOnly>();
  runner.Frames(5);
  // Five frames give exactly five entries, which also shows that the sleeper recorded nothing.
  EXPECT_EQ(g_events, std::vector<std::string>(5, "late"));
  g_events.clear();

  sleeper->SetActive(true);
  runner.Frame();
  // Waking runs the whole sequence from OnEnable to LateUpdate within one frame. The sleeper was
  // created first, so its LateUpdate comes before "late".
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.OnEnable", "s.Start", "s.Update", "s.LateUpdate",
                                                "late"}));
}

TEST_F(Lifecycle, ActivationCallsEnableAndDisableOnTheSubtree) {
  SceneObject* parent = scene.Create("parent");
  SceneObject* child = scene.Create("child", parent);
  child->AddComponent<Recorder>("c");
  runner.Frame();
  g_events.clear();
  parent->SetActive(false);
  // Only the parent's own flag was changed; the child reads as inactive through its parent.
  EXPECT_FALSE(child->activeInHierarchy());
  runner.Frame();
  parent->SetActive(true);
  // The frame spent inactive adds no updates. Start is not repeated either, and no frame runs
  // after the reactivation, so the list ends at OnEnable.
  EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, TemplateEnablesComponentsOnlyAfterTheTreeIsBuilt) {
  struct Wired : Component {
    Ref<SceneObject> part;
    bool partSetAtEnable = false;
    // Notes whether the reference was already filled when the hook ran, which the test cannot find
    // out afterwards.
    void OnEnable() override { partSetAtEnable = static_cast<bool>(part); }
  };
  Template t("wired", [](Scene& s, SceneObject* parent) {
    SceneObject* root = s.Create("root", parent);
    auto* w = root->AddComponent<Wired>();
    // The reference is set after AddComponent has returned. If OnEnable ran inside that call it
    // would see an empty part, so Instantiate has to hold the hook back until this builder
    // function is done.
    w->part = s.Create("part", root);
    return root;
  });
  SceneObject* root = t.Instantiate();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->GetComponent<Wired>()->partSetAtEnable);
}

TEST_F(Lifecycle, ClockStandsStillWhilePaused) {
  runner.Frames(10);
  double before = Clock::Now();
  EXPECT_NEAR(before, 0.1, 1e-9);
  scene.ApplicationPause(true);
  runner.Frames(100);
  // Exact equality is right here: a paused clock adds nothing, while the sums around it need a
  // tolerance for floating-point steps.
  EXPECT_EQ(Clock::Now(), before);
  scene.ApplicationPause(false);
  runner.Frame();
  // One step after resuming gives 0.10 + 0.01 = 0.11. The hundred paused frames, 1 s in all, are
  // not caught up.
  EXPECT_NEAR(Clock::Now(), 0.11, 1e-9);
}

// Keeps the results of its routines in the order they ran. It publishes no method table, which the
// call-by-name test also uses.
class RoutineOwner : public Component {
 public:
  std::vector<std::string> ran;
};

TEST_F(Lifecycle, RoutinesWaitStopByNameAndDieWithTheirOwner) {
  SceneObject* obj = scene.Create("owner");
  auto* owner = obj->AddComponent<RoutineOwner>();
  owner->StartRoutine("a", 0.05, [owner] { owner->ran.push_back("a"); });
  owner->StartRoutine("b", 0.05, [owner] { owner->ran.push_back("b"); });
  // Both routines have the same wait, so if the stop failed, "b" would show up beside "a" in the
  // fifth frame.
  owner->StopRoutine("b");
  // Four frames make 0.04 s, just short of the 0.05 s wait.
  runner.Frames(4);
  EXPECT_TRUE(owner->ran.empty());
  runner.Frame();  // 0.05 s
  EXPECT_EQ(owner->ran, (std::vector<std::string>{"a"}));

  // Kept outside the owner, because the owner is gone after the next frame and its list could no
  // longer be read.
  bool ranAfterDeath = false;
  owner->StartRoutine("late", 0.02, [&] { ranAfterDeath = true; });
  obj->Destroy();
  // The owner dies at the end of the first frame, at 0.01 s, before the 0.02 s wait is over. The
  // other frames leave time for a surviving routine to show itself.
  runner.Frames(5);
  EXPECT_FALSE(ranAfterDeath);
}

TEST_F(Lifecycle, RoutineWithNoWaitRunsInTheNextFrame) {
  auto* owner = scene.Create("owner")->AddComponent<RoutineOwner>();
  owner->StartRoutine("now", 0, [owner] { owner->ran.push_back("now"); });
  // A zero wait must not run the callback inside StartRoutine itself.
  EXPECT_TRUE(owner->ran.empty());
  runner.Frame();
  EXPECT_EQ(owner->ran.size(), 1u);
}

// Publishes two methods for calls by name.
class Callee : public Component {
 public:
  static const MethodTable& Methods() {
    // A function-local static is built once, on first use, and keeps its address, so methodTable()
    // and derived classes can hand out pointers to it.
    static const MethodTable t = MethodTable::Of<Callee>(
        nullptr, {{"Ping", [](Callee& c, const Value&) { c.pings++; }},
                  {"Take", [](Callee& c, const Value& v) { c.got = v.AsParams(); }}});
    return t;
  }
  const MethodTable* methodTable() const override { return &Methods(); }
  int pings = 0;
  ParamsPtr got;
};

class DerivedCallee : public Callee {
 public:
  static const MethodTable& Methods() {
    // Lists only what this class adds. A name not found here, such as "Ping", is looked up in the
    // base table passed first.
    static const MethodTable t = MethodTable::Of<DerivedCallee>(
        &Callee::Methods(), {{"Extra", [](DerivedCallee& c, const Value&) { c.extras++; }}});
    return t;
  }
  // Needed as well as the static function: without this override a DerivedCallee would present the
  // base table and "Extra" would not be found.
  const MethodTable* methodTable() const override { return &Methods(); }
  int extras = 0;
};

using CallByName = EngineFixture;

TEST_F(CallByName, ReachesEveryComponentThatHasTheMethod) {
  SceneObject* obj = scene.Create("target");
  auto* a = obj->AddComponent<Callee>();
  auto* b = obj->AddComponent<DerivedCallee>();
  obj->AddComponent<RoutineOwner>();  // has no table at all
  // True means that at least one component had the method. Components without it are passed over,
  // so "Extra" below succeeds although only b has it.
  EXPECT_TRUE(obj->Call("Ping"));
  EXPECT_EQ(a->pings, 1);
  EXPECT_EQ(b->pings, 1) << "inherited from the base table";
  EXPECT_TRUE(obj->Call("Extra"));
  EXPECT_EQ(b->extras, 1);

  auto table = Params::Make({{"Percent", 0.5f}});
  obj->Call("Take", table);
  EXPECT_EQ(a->got, table) << "the same shared table, not a copy";
}

TEST_F(CallByName, UnknownNameIsLoggedNotFatal) {
  SceneObject* obj = scene.Create("target");
  obj->AddComponent<Callee>();
  EXPECT_FALSE(obj->Call("Nope"));
  auto lines = Log::Take();
  // The exact count works because SetUp has emptied the log. The single line must name both the
  // method and the object.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Nope"), std::string::npos);
  EXPECT_NE(lines[0].find("target"), std::string::npos);
}

TEST_F(CallByName, MethodThatDestroysItsObjectIsSafe) {
  struct SelfDestruct : Component {
    static const MethodTable& Methods() {
      static const MethodTable t = MethodTable::Of<SelfDestruct>(
          nullptr, {{"Go", [](SelfDestruct& c, const Value&) { c.gameObject().Destroy(); }}});
      return t;
    }
    const MethodTable* methodTable() const override { return &Methods(); }
  };
  SceneObject* obj = scene.Create("x");
  obj->AddComponent<SelfDestruct>();
  // With two of these, the first call dooms the object while the second component is still to be
  // visited. Since destruction waits for the flush, that second call still runs on a live object.
  obj->AddComponent<SelfDestruct>();
  Ref<SceneObject> ref(obj);
  EXPECT_TRUE(obj->Call("Go"));
  runner.Frame();
  EXPECT_FALSE(ref);
}

TEST(ParamsTable, MissingKeysReadAsAbsentWithFallbacks) {
  Params p{{"time", 0.5f}, {"name", "Timer_3"}, {"count", 4}};
  EXPECT_FALSE(p.Has("delay"));
  EXPECT_TRUE(p.Get("delay").IsNone());
  EXPECT_EQ(p.GetFloat("delay", 7.0f), 7.0f);
  EXPECT_EQ(p.GetInt("count"), 4);
  EXPECT_EQ(p.GetFloat("count"), 4.0f) << "ints read as floats";
  // The key is there and holds a number, so 0.5 is cut to 0 and the fallback of -1 is not used.
  EXPECT_EQ(p.GetInt("time", -1), 0) << "floats truncate to ints";
  EXPECT_EQ(p.GetString("name"), "Timer_3");
  // The fallback serves a value of the wrong kind too, not just a missing key.
  EXPECT_EQ(p.GetString("time", "fallback"), "fallback") << "no number-to-string guessing";
  EXPECT_EQ(p.Get("name").AsParams(), nullptr);
}

}  // namespace
