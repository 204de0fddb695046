/*
 * Checks how EventDispatcher registers, calls and removes handlers, and what a handler finds in
 * its event. Listeners append "label.handler" to the global g_calls, so a test dispatches an event
 * and compares the list with the expected calls in order. Handlers that take event data and plain
 * ones are kept in separate tables; a dispatch goes through the data handlers first and then the
 * plain ones, and a stop made in the first phase carries over to the second. Destroyed objects
 * need a frame before the dispatcher treats them as gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "events/BaseEvent.h"
#include "events/DEvent.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"
#include "events/UEvent.h"

using namespace engine;

namespace {

// Shared by the listeners of a test. SetUp clears it, and a test that dispatches more than once
// clears it in between to see one dispatch alone.
std::vector<std::string> g_calls;

// A listening object: its handlers record "<label>.<handler>".
class Listener : public Component {
 public:
  explicit Listener(std::string label) : label(std::move(label)) {}
  void PlayHandle() { g_calls.push_back(label + ".plain"); }
  void OtherHandle() { g_calls.push_back(label + ".other"); }
  void DataHandle(CEvent& e) {
    g_calls.push_back(label + ".data");
    // Keeps a copy, so the event can be inspected after the dispatch has returned.
    last = e;
  }
  std::string label;
  std::optional<CEvent> last;
};

class EventsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    g_calls.clear();
    source = scene.Create("source")->AddComponent<EventDispatcher>();
    a = scene.Create("a")->AddComponent<Listener>("a");
    b = scene.Create("b")->AddComponent<Listener>("b");
  }
  // Builds a new handler value at each call. A removal therefore works by comparing object and
  // method, and not because the same value was kept.
  EventHandlerFunction Plain(Listener* l) {
    return EventHandlerFunction::Of(l, &Listener::PlayHandle);
  }
  DataEventHandlerFunction Data(Listener* l) {
    return DataEventHandlerFunction::Of(l, &Listener::DataHandle);
  }
  // A handler of l's that runs fn; key names it for removal.
  EventHandlerFunction PlainDoing(Listener* l, const std::string& key, std::function<void()> fn) {
    // Key, function and listener pointer are captured by value, because the handler is stored and
    // called after this helper has returned. The call is recorded before fn runs, so the order in
    // g_calls holds even if fn dispatches or changes registrations.
    return EventHandlerFunction::Of(l, key, [l, key, fn] {
      g_calls.push_back(l->label + "." + key);
      fn();
    });
  }
  DataEventHandlerFunction DataDoing(Listener* l, const std::string& key,
                                     std::function<void(CEvent&)> fn) {
    return DataEventHandlerFunction::Of(l, key, [l, key, fn](CEvent& e) {
      g_calls.push_back(l->label + "." + key);
      fn(e);
    });
  }
  // Counts plain handlers only; those with data are in DataListners(). A name without an entry
  // counts as 0.
  size_t Registrations(const std::string& name) const {
    auto it = source->Listners().find(EventDispatcher::NameKey(name));
    return it == source->Listners().end() ? 0 : it->second.size();
  }
  // Tells a removed entry from one left behind with an empty list, which Registrations would both
  // report as 0.
  bool HasKey(const std::string& name) const {
    return source->Listners().count(EventDispatcher::NameKey(name)) != 0;
  }

  Scene scene;
  HeadlessRunner runner{scene, 0.01};
  EventDispatcher* source = nullptr;
  Listener* a = nullptr;
  Listener* b = nullptr;
};

using Calls = std::vector<std::string>;

// The keys are compared with the published FNV-1a values. For "a" the start value 0x811c9dc5 is
// combined by XOR with 0x61 and multiplied by 0x01000193, keeping 32 bits: 0xe40c292c. The cast is
// there because keys are ints, and a value with the top bit set is negative as an int.
TEST(NameKey, IsThirtyTwoBitFnv1a) {
  EXPECT_EQ(static_cast<uint32_t>(EventDispatcher::NameKey("")), 0x811c9dc5u);
  EXPECT_EQ(static_cast<uint32_t>(EventDispatcher::NameKey("a")), 0xe40c292cu);
  EXPECT_EQ(static_cast<uint32_t>(EventDispatcher::NameKey("foobar")), 0xbf9cf968u);
}

TEST_F(EventsFixture, DuplicateRegistrationsAreCalledEachAndRemovedOneAtATime) {
  source->addEventListener(Event::EVENT_MOUSE_UP, Plain(a));
  source->addEventListener(Event::EVENT_MOUSE_UP, Plain(a));
  source->dispatchEvent(Event::EVENT_MOUSE_UP);
  EXPECT_EQ(g_calls, (Calls{"a.plain", "a.plain"}));

  // One removal takes away one of the two equal registrations, so the handler is still called
  // once.
  source->removeEventListener(Event::EVENT_MOUSE_UP, Plain(a));
  EXPECT_EQ(Registrations(Event::EVENT_MOUSE_UP), 1u);
  g_calls.clear();
  source->dispatchEvent(Event::EVENT_MOUSE_UP);
  EXPECT_EQ(g_calls, (Calls{"a.plain"}));

  source->removeEventListener(Event::EVENT_MOUSE_UP, Plain(a));
  // Removing the last handler also removes the entry for the name, so the table does not collect
  // empty lists.
  EXPECT_FALSE(HasKey(Event::EVENT_MOUSE_UP));
  // Removing what is no longer there, or was never registered, has no effect and needs no check by
  // the caller.
  source->removeEventListener(Event::EVENT_MOUSE_UP, Plain(a));
  source->removeEventListener("never_registered", Plain(a));
  g_calls.clear();
  source->dispatchEvent(Event::EVENT_MOUSE_UP);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventsFixture, RemovalNeedsTheSameObjectAndTheSameMethod) {
  source->addEventListener("e", Plain(a));
  source->removeEventListener("e", Plain(b));
  source->removeEventListener("e", EventHandlerFunction::Of(a, &Listener::OtherHandle));
  // The text equals the method's name, but a handler identified by a key does not match one
  // identified by a method pointer, even on the same object.
  source->removeEventListener("e", EventHandlerFunction::Of(a, "PlayHandle", [] {}));
  source->removeEventListener("e", EventHandlerFunction::Free("PlayHandle", [] {}));
  source->removeEventListener("other", Plain(a));
  EXPECT_EQ(Registrations("e"), 1u);
  source->removeEventListener("e", Plain(a));
  EXPECT_FALSE(HasKey("e"));
}

TEST_F(EventsFixture, FreeFunctionsAreIdentifiedByTheirKey) {
  int calls = 0;
  source->addEventListener("e", EventHandlerFunction::Free("count", [&] { ++calls; }));
  source->removeEventListener("e", EventHandlerFunction::Free("other", [] {}));
  source->dispatch("e");
  EXPECT_EQ(calls, 1);
  // The function given here is a different, empty one: only the key decides, so a caller need not
  // keep the original to remove it.
  source->removeEventListener("e", EventHandlerFunction::Free("count", [] {}));
  EXPECT_FALSE(HasKey("e"));
}

TEST_F(EventsFixture, DataHandlersRunBeforePlainOnesWhateverTheOrderOfRegistration) {
  // Both plain handlers are registered first, so their place at the end of the result can only
  // come from the phase. Inside a phase the order of registration holds, b before a for the data
  // handlers and a before b for the plain ones.
  source->addEventListener("e", Plain(a));
  source->addEventListener("e", Plain(b));
  source->addEventListener("e", Data(b));
  source->addEventListener("e", Data(a));
  source->dispatchEvent("e");
  EXPECT_EQ(g_calls, (Calls{"b.data", "a.data", "a.plain", "b.plain"}));
}

TEST_F(EventsFixture, ARemovalDuringTheDispatchCountsFromTheNextOne) {
  source->addEventListener(
      "e", PlainDoing(a, "remover", [&] { source->removeEventListener("e", Plain(b)); }));
  source->addEventListener("e", Plain(b));
  source->dispatchEvent("e");
  // The plain handler of b was removed before its turn but is still called, since a phase works
  // through the handlers it started with.
  EXPECT_EQ(g_calls, (Calls{"a.remover", "b.plain"}));
  g_calls.clear();
  source->dispatchEvent("e");
  EXPECT_EQ(g_calls, (Calls{"a.remover"}));
}

TEST_F(EventsFixture, AnAdditionDuringAPhaseWaitsButADataHandlerCanAddToThePlainPhase) {
  // In the first dispatch the data phase is already running, so b's new data handler waits, while
  // the plain phase has not begun and picks up the new plain one.
  source->addEventListener("e", DataDoing(a, "adder", [&](CEvent&) {
                             source->addEventListener("e", Data(b));
                             source->addEventListener("e", Plain(b));
                           }));
  source->dispatchEvent("e");
  EXPECT_EQ(g_calls, (Calls{"a.adder", "b.plain"}));
  g_calls.clear();
  source->dispatchEvent("e");
  // The adder runs a second time and adds one more of each. The data handler seen here comes from
  // the first dispatch; the two plain calls are the one from the first dispatch and the one just
  // added.
  EXPECT_EQ(g_calls, (Calls{"a.adder", "b.data", "b.plain", "b.plain"}));
}

struct StopCase {
  const char* label;
  // Null means that the event is not stopped.
  void (CEvent::*stop)();
  Calls expected;
};

class StopPropagation : public EventsFixture, public ::testing::WithParamInterface<StopCase> {};

// The stopper belongs to a. After stopPropagation the remaining handlers of a still run in both
// phases and those of b are skipped; after stopImmediatePropagation nothing more runs.
TEST_P(StopPropagation, AStopByADataHandlerAlsoHoldsForThePlainPhase) {
  const StopCase& c = GetParam();
  source->addEventListener("e", DataDoing(a, "stopper", [&](CEvent& e) {
                             if (c.stop) (e.*c.stop)();
                           }));
  // b stands before a in both phases, so the result shows that a stop skips b and goes on to a
  // instead of ending the loop at b.
  source->addEventListener("e", Data(b));
  source->addEventListener("e", Data(a));
  source->addEventListener("e", Plain(b));
  source->addEventListener("e", Plain(a));
  source->dispatchEvent("e");
  EXPECT_EQ(g_calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StopPropagation,
    ::testing::Values(
        StopCase{"none", nullptr, {"a.stopper", "b.data", "a.data", "b.plain", "a.plain"}},
        StopCase{"stop", &CEvent::stopPropagation, {"a.stopper", "a.data", "a.plain"}},
        StopCase{"immediate", &CEvent::stopImmediatePropagation, {"a.stopper"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventsFixture, NamesAndIdsShareOneKeySpace) {
  // A name is turned into its hash before it is used as a key, so registering by name and by this
  // number reach the same entry.
  const int key = EventDispatcher::NameKey("flyscoreend");
  source->addEventListener(GameEvent::FLY_SCORE_END, Data(a));
  source->addEventListener(key, Data(b));

  source->dispatch(key, std::make_shared<FlyEvent>(40));
  EXPECT_EQ(g_calls, (Calls{"a.data", "b.data"}));
  ASSERT_TRUE(a->last);
  EXPECT_EQ(a->last->id(), key);
  // A dispatch by id has no name to give, because the hash cannot be turned back into the text.
  EXPECT_EQ(a->last->name(), "");
  ASSERT_NE(a->last->dataAs<FlyEvent>(), nullptr);
  EXPECT_EQ(a->last->dataAs<FlyEvent>()->Score, 40);

  g_calls.clear();
  source->dispatchEvent(GameEvent::FLY_SCORE_END);
  EXPECT_EQ(g_calls, (Calls{"a.data", "b.data"}));
  EXPECT_EQ(b->last->name(), "flyscoreend");
  // Dispatched without data: data() is null and so is the typed access, which a handler has to
  // check before use.
  EXPECT_EQ(b->last->data(), nullptr);
  EXPECT_EQ(b->last->dataAs<FlyEvent>(), nullptr);

  // Each handler is removed by the other form than it was registered with, and the table still
  // ends up empty.
  source->removeEventListener(key, Data(a));
  source->removeEventListener(GameEvent::FLY_SCORE_END, Data(b));
  EXPECT_TRUE(source->DataListners().empty());
}

TEST_F(EventsFixture, TheRecordNamesTheDispatcherAndTheHandlersObject) {
  source->addEventListener("e", Data(a));
  source->dispatchEvent("e", std::make_shared<DEvent>(1.5f, -2.0f));
  ASSERT_TRUE(a->last);
  // The cast gives both pointers the same base type for the comparison.
  EXPECT_EQ(a->last->dispatcher(), static_cast<IDispatcher*>(source));
  EXPECT_EQ(a->last->target(), a->last->dispatcher());
  // The dispatcher is the target, while the current target is the object whose handler is being
  // called.
  EXPECT_EQ(a->last->currentTarget(), static_cast<Object*>(a));
  EXPECT_FALSE(a->last->isStoped());
  EXPECT_FALSE(a->last->isLocked());
  ASSERT_NE(a->last->dataAs<DEvent>(), nullptr);
  EXPECT_FLOAT_EQ(a->last->dataAs<DEvent>()->xx, 1.5f);
  EXPECT_FLOAT_EQ(a->last->dataAs<DEvent>()->yy, -2.0f);
}

TEST_F(EventsFixture, ButtonReleaseNameReachesMouseUpListeners) {
  source->addEventListener(Event::EVENT_MOUSE_UP, Plain(a));
  // The constants come from different classes but lead to the same key, whereas the drag constant
  // below has to stay distinct.
  source->dispatchEvent(UEvent::EVENT_MOUSE_UP);
  EXPECT_EQ(g_calls, (Calls{"a.plain"}));
  EXPECT_NE(DEvent::EVENT_MOUSE_DRAG_UP, Event::EVENT_MOUSE_UP);
  EXPECT_EQ(BaseEvent::CLOSED, "close");
}

TEST_F(EventsFixture, AHandlerOfADestroyedObjectIsSkipped) {
  source->addEventListener("e", Data(b));
  source->addEventListener("e", Plain(b));
  source->addEventListener("e", Plain(a));
  b->gameObject().Destroy();
  // Destroy only marks the object; the frame carries it out. The registrations are left in place
  // on purpose, so the dispatch itself has to skip them.
  runner.Frame();
  source->dispatchEvent("e");
  EXPECT_EQ(g_calls, (Calls{"a.plain"}));
}

TEST_F(EventsFixture, ADestroyedHandlerDoesNotBecomeTheObjectAStopRefersTo) {
  source->addEventListener("e", DataDoing(a, "stopper", [](CEvent& e) { e.stopPropagation(); }));
  // b sits between the stopper and a's plain handler. The stop lets the handlers of the stopping
  // object a continue; if the skipped handler of b took its place as that object, a.plain would be
  // held back as well.
  source->addEventListener("e", Plain(b));
  source->addEventListener("e", Plain(a));
  b->gameObject().Destroy();
  runner.Frame();
  source->dispatchEvent("e");
  EXPECT_EQ(g_calls, (Calls{"a.stopper", "a.plain"}));
}

// Looks at its own tables when the engine reports the destruction.
class WatchedDispatcher : public EventDispatcher {
 public:
  explicit WatchedDispatcher(bool callBase, size_t* left) : callBase_(callBase), left_(left) {}

 protected:
  void OnDestroy() override {
    // Must come before the tables are counted, since the base version is what empties them.
    if (callBase_) EventDispatcher::OnDestroy();
    *left_ = listners.size() + dataListners.size();
  }

 private:
  bool callBase_;
  // Points to a variable of the test, which has to live until the frame that destroys the object
  // has run.
  size_t* left_;
};

TEST_F(EventsFixture, DestructionClearsTheTablesUnlessASubclassReplacesTheNotification) {
  for (bool callBase : {true, false}) {
    // Neither expected result is 99, so a notification that does not arrive fails the test.
    size_t left = 99;
    auto* d = scene.Create("d")->AddComponent<WatchedDispatcher>(callBase, &left);
    d->addEventListener("e", Plain(a));
    d->addEventListener("e", Data(a));
    d->gameObject().Destroy();
    runner.Frame();
    // The sizes count names, not handlers: without the base call one entry for "e" remains in each
    // table, 2 in all.
    EXPECT_EQ(left, callBase ? 0u : 2u) << "callBase " << callBase;
  }
}

}  // namespace
