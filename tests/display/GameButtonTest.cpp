/*
 * Drives a GameButton with simulated touches and checks what its listener hears and how the button
 * looks and behaves afterwards. MakeButton builds the button and registers the shared Screen
 * component for mouse-up and drag events. The runner then presses, drags or releases at world
 * points and steps frames, and the tests read the clicks and points that Screen has collected.
 * Press feedback, drag reports, the one-click lock and the state during destruction are covered in
 * turn. Presses, drags and releases made one by one are followed by a frame before their effect is
 * checked.
 */
#include "WidgetsFixture.h"
#include "display/GameButton.h"
#include "events/CEvent.h"
#include "events/DEvent.h"
#include "events/Event.h"

using namespace engine;

namespace {

// A screen that listens to a button the way pages do.
class Screen : public Component {
 public:
  void PlayHandle() {
    ++clicks;
    // This deactivates the button while it is still dispatching the click, the situation the
    // hidden-by-listener test needs.
    if (hideOnClick) button->gameObject().SetActive(false);
  }
  void DragHandle(CEvent& e) {
    auto* d = e.dataAs<DEvent>();
    drags.push_back({d->xx, d->yy});
  }
  int clicks = 0;
  bool hideOnClick = false;
  GameButton* button = nullptr;
  std::vector<Vec2> drags;
};

class GameButtonTest : public WidgetsFixture {
 protected:
  // A 1 x 0.5 button with a picture at `at`, heard by the screen.
  GameButton* MakeButton(Vec3 at = {0, 1, 0}, bool picture = true) {
    SceneObject* o = scene.Create("button");
    o->SetPosition(at);
    if (picture) o->AddRenderer();
    o->AddCollider({1, 0.5f});
    GameButton* b = o->AddComponent<GameButton>();
    // PlayHandle dereferences this pointer when hideOnClick is set, so it must be in place before
    // the first tap.
    screen->button = b;
    b->addEventListener(Event::EVENT_MOUSE_UP,
                        EventHandlerFunction::Of(screen, &Screen::PlayHandle));
    b->addEventListener(DEvent::EVENT_MOUSE_DRAG_UP,
                        DataEventHandlerFunction::Of(screen, &Screen::DragHandle));
    return b;
  }
  void Tap(GameButton* b) {
    // Aims at where the button is now, so a button made at another position is still hit.
    runner.Tap({b->gameObject().position().x, b->gameObject().position().y});
  }

  Screen* screen = scene.Create("screen")->AddComponent<Screen>();
};

TEST_F(GameButtonTest, AReleaseDispatchesMouseUpToTheScreen) {
  GameButton* b = MakeButton();
  // The button covers x from -0.5 to 0.5 and y from 0.75 to 1.25, so this point is off centre but
  // inside.
  runner.Press({0.2f, 1.1f});
  runner.Frame();
  EXPECT_EQ(screen->clicks, 0);
  EXPECT_TRUE(b->Draging);
  // Lifted far outside the button, it still counts.
  runner.Release({2, -3});
  runner.Frame();
  EXPECT_EQ(screen->clicks, 1);
  EXPECT_FALSE(b->Draging);
  Tap(b);
  EXPECT_EQ(screen->clicks, 2);
}

TEST_F(GameButtonTest, ATouchBesideTheButtonIsNotAClick) {
  MakeButton();
  // The right edge is at x 0.5, so this tap misses by 0.2 although its y is level with the
  // button's centre.
  runner.Tap({0.7f, 1});
  EXPECT_EQ(screen->clicks, 0);
}

TEST_F(GameButtonTest, KindZeroTurnsThePictureSlightlyTransparentWhilePressed) {
  GameButton* b = MakeButton();
  b->PressAlpha = 0.6f;
  runner.Frame();
  ASSERT_EQ(b->sr, b->gameObject().renderer());
  runner.Press({0, 1});
  runner.Frame();
  // The press replaces the alpha with PressAlpha and leaves the colour channels and the position
  // as they were.
  EXPECT_EQ(b->sr->color, (Color{1, 1, 1, 0.6f}));
  EXPECT_EQ(b->gameObject().position().y, 1);
  runner.Release({0, 1});
  runner.Frame();
  EXPECT_EQ(b->sr->color, (Color{1, 1, 1, 1}));
}

TEST_F(GameButtonTest, ABlankButtonStillClicks) {
  GameButton* b = MakeButton({0, 1, 0}, false);
  Tap(b);
  EXPECT_EQ(b->sr, nullptr);
  EXPECT_EQ(screen->clicks, 1);
}

TEST_F(GameButtonTest, KindOneSinksAndComesBackToWhereThePressFoundIt) {
  GameButton* b = MakeButton({0.5f, 2, 0});
  b->Anim_type = 1;
  runner.Press({0.5f, 2});
  runner.Frame();
  // The resting height is recorded when the press arrives; the way back ends at this value, not at
  // a fixed height.
  EXPECT_FLOAT_EQ(b->source_y, 2);
  runner.RunFor(0.1);
  // Sampled in the middle of the movement: the strict bounds 1.9 and 2 show that the button slides
  // down instead of jumping.
  float halfway = b->gameObject().position().y;
  EXPECT_LT(halfway, 2);
  EXPECT_GT(halfway, 1.9f);
  // A little over 0.25 s after the press the full sink of 0.1 is reached, from 2 to 1.9.
  runner.RunFor(0.15);
  EXPECT_NEAR(b->gameObject().position().y, 1.9f, 1e-5);
  EXPECT_FLOAT_EQ(b->gameObject().position().x, 0.5f);
  EXPECT_EQ(b->sr->color, (Color{1, 1, 1, 1}));

  runner.Release({0.5f, 1.9f});
  runner.RunFor(0.25);
  EXPECT_NEAR(b->gameObject().position().y, 2, 1e-5);
  EXPECT_EQ(screen->clicks, 1);
}

TEST_F(GameButtonTest, KindsBeyondOneGiveNoFeedback) {
  GameButton* b = MakeButton();
  b->Anim_type = 2;
  runner.Press({0, 1});
  runner.RunFor(0.3);
  EXPECT_EQ(b->sr->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(b->gameObject().position().y, 1);
}

struct DragCase {
  std::string label;
  bool lookDraging;
  size_t reports;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.label; }

class ButtonDragTest : public GameButtonTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ButtonDragTest, DragsAreReportedOnlyDuringAPressAndWhenAskedFor) {
  GameButton* b = MakeButton();
  b->LookDraging = GetParam().lookDraging;
  // Of the four drags in this test, this one and the last fall outside the press, so a watched
  // button reports two.
  runner.Drag({0.1f, 1});  // no press yet
  runner.Frame();
  runner.Press({0, 1});
  runner.Frame();
  runner.Drag({0.3f, 1.2f});
  runner.Frame();
  runner.Drag({1.5f, -0.5f});  // off the button still counts
  runner.Frame();
  runner.Release({1.5f, -0.5f});
  runner.Frame();
  runner.Drag({0.2f, 1});  // after the release
  runner.Frame();
  ASSERT_EQ(screen->drags.size(), GetParam().reports);
  // The unwatched case leaves the list empty, and indexing it would be undefined.
  if (GetParam().reports) {
    EXPECT_EQ(screen->drags[0], (Vec2{0.3f, 1.2f}));
    EXPECT_EQ(screen->drags[1], (Vec2{1.5f, -0.5f}));
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, ButtonDragTest,
                         ::testing::Values(DragCase{"watched", true, 2},
                                           DragCase{"not_watched", false, 0}),
                         [](const auto& info) { return info.param.label; });

TEST_F(GameButtonTest, SetDragSwitchesReportsForTheCurrentPress) {
  GameButton* b = MakeButton();
  b->LookDraging = true;
  runner.Press({0, 1});
  runner.Frame();
  // The press stays down while reporting is switched off and on again, so the drag to 0.1 is
  // dropped and the drag to 0.2 arrives without a new press.
  b->SetDrag(false);
  runner.Drag({0.1f, 1});
  runner.Frame();
  b->SetDrag(true);
  runner.Drag({0.2f, 1});
  runner.Frame();
  ASSERT_EQ(screen->drags.size(), 1u);
  EXPECT_EQ(screen->drags[0].x, 0.2f);
}

TEST_F(GameButtonTest, OnceClickLocksUntilShownAgain) {
  GameButton* b = MakeButton();
  b->onceClick = true;
  Tap(b);
  EXPECT_FALSE(b->gameObject().collider()->enabled);
  // ButtonWait is not set here, so passing time alone does not unlock the button and the next tap
  // adds no click.
  runner.RunFor(3);
  Tap(b);
  EXPECT_EQ(screen->clicks, 1);

  // Hiding and showing the button is what lifts the lock: the collider is enabled again as soon as
  // the object becomes active.
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  EXPECT_TRUE(b->gameObject().collider()->enabled);
  Tap(b);
  EXPECT_EQ(screen->clicks, 2);
}

TEST_F(GameButtonTest, ButtonWaitUnlocksAfterTheWaitTime) {
  GameButton* b = MakeButton();
  b->onceClick = true;
  b->ButtonWait = true;
  b->ButtonWaitTime = 1;
  Tap(b);  // released at 0.02
  // This brings the clock to 0.92 and the next tap to 0.94, still short of the unlock about one
  // second after the release at 0.02.
  runner.RunFor(0.9);
  Tap(b);
  EXPECT_EQ(screen->clicks, 1);
  EXPECT_FALSE(b->gameObject().collider()->enabled);
  runner.RunFor(0.1);  // 1.04 now
  EXPECT_TRUE(b->gameObject().collider()->enabled);
  Tap(b);
  EXPECT_EQ(screen->clicks, 2);
}

TEST_F(GameButtonTest, AButtonHiddenByItsListenerIsNotLocked) {
  GameButton* b = MakeButton();
  b->onceClick = true;
  screen->hideOnClick = true;
  Tap(b);
  EXPECT_EQ(screen->clicks, 1);
  EXPECT_FALSE(b->gameObject().activeSelf());
  // The listener deactivated the button during the click, and the lock was then not applied.
  // Otherwise the collider would be off here in spite of onceClick.
  EXPECT_TRUE(b->gameObject().collider()->enabled);
  screen->hideOnClick = false;
  b->gameObject().SetActive(true);
  Tap(b);
  EXPECT_EQ(screen->clicks, 2);
}

TEST_F(GameButtonTest, ListenersRunBeforeTheLock) {
  GameButton* b = MakeButton();
  b->onceClick = true;
  bool enabledDuringClick = false;
  // A second listener for the same event samples the collider during the dispatch. It captures a
  // local by reference, so it must not run after the test body has ended.
  b->addEventListener(Event::EVENT_MOUSE_UP, EventHandlerFunction::Of(screen, "peek", [&] {
                        enabledDuringClick = b->gameObject().collider()->enabled;
                      }));
  Tap(b);
  EXPECT_TRUE(enabledDuringClick);
  EXPECT_FALSE(b->gameObject().collider()->enabled);
}

// Sees, while the scene destroys a button, whether the button still has its listeners; the
// children of an object get their destroy notification after the object's own components.
class ListenerProbe : public Component {
 public:
  void OnDestroy() override { seen = button->Listners().size(); }
  GameButton* button = nullptr;
  // Refers to a local of the test, so the probe has to be destroyed before that test returns.
  size_t& seen;
  explicit ListenerProbe(size_t& seen) : seen(seen) {}
};

TEST_F(GameButtonTest, TheButtonKeepsItsListenersThroughItsDestroyNotification) {
  GameButton* b = MakeButton();
  size_t seen = 0;
  scene.Create("probe", &b->gameObject())->AddComponent<ListenerProbe>(seen)->button = b;
  // The frame after Destroy lets the destroy notifications go out before seen is read.
  b->gameObject().Destroy();
  runner.Frame();
  // Since seen starts at 0, the check fails both when the listeners were dropped too early and
  // when the probe was not notified.
  EXPECT_EQ(seen, 1u);
}

}  // namespace
