/*
 * Checks the window base class from outside: the registry of open windows with its pool of 20 ids,
 * and the in and out animations with their callbacks. Tests open a bare window through Open,
 * advance the clock in 10 ms frames and read what the window noted. The registry is static and
 * shared by all windows, so each test relies on the fixture's reset before it. The timing tests
 * run a table of animation kinds, and a second suite reuses their fixture with reduced motion
 * switched on.
 */
#include <algorithm>
#include <cmath>

#include "WindowsFixture.h"
#include "common/SettingOn.h"
#include "display/Motion.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// A bare window that notes when it is fully in and fully out.
class NotingWindow : public WindowsBase {
 public:
  // Engine times of the callbacks, -1 until they come.
  double inAt = -1, outAt = -1;
  // Counters rather than flags, so a callback that came twice would show.
  int ins = 0, outs = 0;
  // Differs from the empty string, so a Hide without a reason can be told from no callback at all.
  std::string reason = "<none>";
  void WindowsIn() override { inAt = Clock::Now(), ++ins; }
  // Only takes notes and does not dispose of the window, so tests can still read it and its object
  // afterwards.
  void WindowsOut(const std::string& Type) override { outAt = Clock::Now(), ++outs, reason = Type; }
};

class WindowsBaseTest : public WindowsFixture {
 protected:
  // Opens a window with the given settings, all assigned before init because init acts on them. An
  // id of 0 asks for one from the pool; others used here, such as 25, are fixed ids.
  NotingWindow* Open(int ioType = 1, int easeEffect = 1, int hideType = 1, int id = 0) {
    SceneObject* o = scene.Create("Win", page);
    auto* w = o->AddComponent<NotingWindow>();
    w->Game = host;
    w->IOType = ioType;
    w->easeEffect = easeEffect;
    w->HideType = hideType;
    w->Id = id;
    w->init();
    return w;
  }
  // Ids come back in the order the windows close, so the pool is compared sorted. The argument is
  // a copy, which leaves the registry's own order alone.
  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  static std::vector<int> ZeroTo19() {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(WindowsBaseTest, PoolIdsAreDistinctAndAllComeBack) {
  NotingWindow* a = Open();
  NotingWindow* b = Open();
  EXPECT_NE(a->Id, b->Id);
  for (int id : {a->Id, b->Id}) {
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 20);
    EXPECT_TRUE(WindowsBase::Contain(id));
    // An id in use must be gone from the free list, or a later window could draw it too.
    EXPECT_EQ(std::count(WindowsBase::Ids.begin(), WindowsBase::Ids.end(), id), 0);
  }
  EXPECT_EQ(WindowsBase::GetWinNum(), 2);
  // Two of the 20 ids are out.
  EXPECT_EQ(WindowsBase::Ids.size(), 18u);

  const int aId = a->Id;
  a->Dispose();
  // Dispose updates the registry at once, before a frame has run.
  EXPECT_EQ(WindowsBase::GetWinNum(), 1);
  EXPECT_FALSE(WindowsBase::Contain(aId));
  b->Dispose();
  // Lets the destruction of both objects go through, which must not return their ids a second
  // time.
  runner.Frame();
  EXPECT_TRUE(WindowsBase::WinsPool.empty());
  EXPECT_EQ(Sorted(WindowsBase::Ids), ZeroTo19());
}

// 25 lies outside the pool's 0 to 19, so the free list stays at 20 while the window is open and
// gains nothing when it closes.
TEST_F(WindowsBaseTest, FixedIdStaysAndNeverEntersThePool) {
  NotingWindow* tip = Open(1, 1, 1, 25);
  EXPECT_EQ(tip->Id, 25);
  EXPECT_TRUE(WindowsBase::Contain(25));
  EXPECT_EQ(WindowsBase::Ids.size(), 20u);
  tip->Dispose();
  EXPECT_FALSE(WindowsBase::Contain(25));
  EXPECT_EQ(Sorted(WindowsBase::Ids), ZeroTo19());
}

// The registry holds one entry per window, not per id: closing the first removes a single 30, and
// the id stays known until the second closes.
TEST_F(WindowsBaseTest, TwoWindowsWithTheSameFixedIdAreBothCounted) {
  NotingWindow* a = Open(1, 1, 1, 30);
  NotingWindow* b = Open(1, 1, 1, 30);
  EXPECT_EQ(WindowsBase::GetWinNum(), 2);
  a->Dispose();
  EXPECT_TRUE(WindowsBase::Contain(30));
  b->Dispose();
  EXPECT_FALSE(WindowsBase::Contain(30));
}

// Twenty windows use up ids 0 to 19. The next one still opens and counts, making 21, but carries a
// marker id that must not enter the free list on Dispose.
TEST_F(WindowsBaseTest, AnEmptyPoolStillOpensTheWindowAndRefillsOnlyWithPoolIds) {
  std::vector<NotingWindow*> open;
  for (int i = 0; i < 20; ++i) open.push_back(Open());
  ASSERT_TRUE(WindowsBase::Ids.empty());

  NotingWindow* extra = Open();
  EXPECT_EQ(extra->Id, WindowsBase::kNoPoolId);
  EXPECT_EQ(WindowsBase::GetWinNum(), 21);
  RunUntil(0.5);
  EXPECT_EQ(extra->ins, 1);  // it animates like any other window

  extra->Dispose();
  EXPECT_TRUE(WindowsBase::Ids.empty());
  EXPECT_EQ(WindowsBase::GetWinNum(), 20);
  for (NotingWindow* w : open) w->Dispose();
  EXPECT_EQ(Sorted(WindowsBase::Ids), ZeroTo19());
}

// Nobody calls Dispose here: destroying the page takes its windows along, and that alone must
// clear the registry for both pooled and fixed ids.
TEST_F(WindowsBaseTest, AWindowDestroyedWithItsPageGivesItsIdBack) {
  NotingWindow* pooled = Open();
  Open(1, 1, 1, 25);
  const int id = pooled->Id;
  page->Destroy();
  runner.Frame();
  EXPECT_FALSE(WindowsBase::Contain(25));
  EXPECT_FALSE(WindowsBase::Contain(id));
  EXPECT_EQ(Sorted(WindowsBase::Ids), ZeroTo19());
}

TEST_F(WindowsBaseTest, DisposeClearsGameAndDestroysTheObjectOnce) {
  NotingWindow* w = Open();
  // The reference becomes empty once the object is destroyed, so it can be tested where a plain
  // pointer could not.
  Ref<SceneObject> obj(&w->gameObject());
  w->Dispose();
  EXPECT_TRUE(w->Game.empty());
  runner.Frame();
  EXPECT_TRUE(obj.empty());
  EXPECT_EQ(WindowsBase::Ids.size(), 20u);  // the destroy notification does not free it again
}

TEST_F(WindowsBaseTest, HideWithoutAReasonPassesTheEmptyString) {
  NotingWindow* w = Open();
  // The scale entrance lasts 0.4 s, so Hide comes when the window is in; its exit of 0.4 s ends
  // near 0.8 s, well before 1.0.
  RunUntil(0.4);
  w->Hide();
  RunUntil(1.0);
  EXPECT_EQ(w->outs, 1);
  EXPECT_EQ(w->reason, "");
}

TEST_F(WindowsBaseTest, TheReasonReachesWindowsOut) {
  NotingWindow* w = Open(2);
  // A slide with easing is in after 0.5 s. Hide then waits 0.1 s and moves for 0.4 s, ending near
  // 1.0 s.
  RunUntil(0.5);
  w->Hide("Resume");
  RunUntil(1.2);
  EXPECT_EQ(w->reason, "Resume");
}

// Kind 0 starts no tween, and both callbacks hang on the end of one. The window therefore stays
// registered after Hide.
TEST_F(WindowsBaseTest, OtherAnimationKindsNeverCallInOrOut) {
  NotingWindow* w = Open(0);
  EXPECT_EQ(Tween::Count(w->gameObject()), 0);
  RunUntil(0.6);
  w->Hide("x");
  RunUntil(1.5);
  EXPECT_EQ(w->ins, 0);
  EXPECT_EQ(w->outs, 0);
  EXPECT_TRUE(WindowsBase::Contain(w->Id));
}

TEST_F(WindowsBaseTest, InitLiftsTheWindowByTheClip) {
  ScreenAdaptation::clip_height = 0.35f;
  NotingWindow* w = Open(2);
  // The slide needs 0.5 s, so x is at rest while y keeps the lift.
  RunUntil(0.6);
  EXPECT_NEAR(w->gameObject().position().y, 0.35f, 1e-5);
  EXPECT_NEAR(w->gameObject().position().x, 0, 1e-5);
}

TEST_F(WindowsBaseTest, DebugLinesOnlyWithTheDebugSwitch) {
  Open()->Dispose();
  EXPECT_TRUE(Log::Take().empty());

  GameData::IsDebug = true;
  NotingWindow* w = Open(1, 1, 1, 25);
  w->Dispose();
  std::vector<std::string> lines = Log::Take();
  ASSERT_EQ(lines.size(), 2u);
  // The numbers match the id, the open windows and the free pool ids. The count is already 0 in
  // the second line, so Dispose logs after the window has left the registry.
  EXPECT_EQ(lines[0], "WindowsBase==init===25====1===20");
  EXPECT_EQ(lines[1], "WindowsBase==Dispose===25====0===20");
}

// One animation kind with its expected times in seconds. The scale cases do not use outX.
struct TimingCase {
  std::string label;
  int ioType, easeEffect, hideType;
  double inTime;    // in-animation length
  double outDelay;  // wait after Hide before the out-animation moves
  double outTime;   // out-animation length after the delay
  float outX;       // world x once fully out (slides)
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.label; }

class WindowsTimingTest : public WindowsBaseTest,
                          public ::testing::WithParamInterface<TimingCase> {};

TEST_P(WindowsTimingTest, InAndOutTakeTheirTimes) {
  const TimingCase& c = GetParam();
  NotingWindow* w = Open(c.ioType, c.easeEffect, c.hideType);
  SceneObject& o = w->gameObject();
  if (c.ioType == 2) {
    EXPECT_NEAR(o.position().x, 4.8f, 1e-5);  // starts one design width to the right
  } else {
    EXPECT_NEAR(o.localScale().x, 0, 1e-5);
  }

  const double in = TimeWhen([&] { return w->ins > 0; });
  // One frame is 0.01 s, so an end seen one frame late still passes.
  EXPECT_NEAR(in, c.inTime, 0.011);
  EXPECT_NEAR(o.position().x, 0, 1e-5);
  EXPECT_NEAR(o.localScale().x, 1, 1e-5);

  const double hideAt = Clock::Now();
  w->Hide("r");
  // Stops two frames short of the end of the delay: hidden at 0.5 with a delay of 0.1, it runs to
  // 0.58. With no delay the target is already past and no frame runs.
  RunUntil(hideAt + c.outDelay - 0.02);
  EXPECT_NEAR(o.position().x, 0, 1e-5);  // still during the delay
  EXPECT_NEAR(o.localScale().x, 1, 1e-5);

  const double out = TimeWhen([&] { return w->outs > 0; });
  // Measured from Hide, so an eased slide gives 0.1 + 0.4 = 0.5 s.
  EXPECT_NEAR(out - hideAt, c.outDelay + c.outTime, 0.011);
  if (c.ioType == 2)
    EXPECT_NEAR(o.position().x, c.outX, 1e-5);
  else
    EXPECT_NEAR(o.localScale().x, 0, 1e-5);
  EXPECT_EQ(w->ins, 1);
  EXPECT_EQ(w->outs, 1);
}

// For slides, a hide type of 1 leaves to the left and -1 to the right. Easing changes a slide's
// times but not those of a scale.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WindowsTimingTest,
    ::testing::Values(TimingCase{"slide_linear_out_left", 2, 0, 1, 0.25, 0.1, 0.25, -4.8f},
                      TimingCase{"slide_back_out_right", 2, 1, -1, 0.5, 0.1, 0.4, 4.8f},
                      TimingCase{"slide_back_out_left", 2, 1, 1, 0.5, 0.1, 0.4, -4.8f},
                      TimingCase{"scale_back", 1, 1, 1, 0.4, 0.0, 0.4, 0},
                      TimingCase{"scale_linear", 1, 0, 1, 0.4, 0.0, 0.4, 0}),
    [](const auto& info) { return info.param.label; });

}  // namespace

namespace {

// A type of its own gives these tests their own table, so the cases with real durations do not run
// here.
class ReducedMotionWindowsTest : public WindowsTimingTest {};

TEST_P(ReducedMotionWindowsTest, WindowsComeAndGoInOneStepWithoutMoving) {
  // Must be on before Open, since the window is expected at rest before the first frame.
  SettingOn reduced(Motion::kSetting);
  const TimingCase& c = GetParam();
  NotingWindow* w = Open(c.ioType, c.easeEffect, c.hideType);
  SceneObject& o = w->gameObject();
  auto atRest = [&] {
    EXPECT_NEAR(o.position().x, 0, 1e-5);
    EXPECT_NEAR(o.localScale().x, 1, 1e-5);
  };
  atRest();
  runner.Frame();
  EXPECT_EQ(w->ins, 1);
  atRest();

  w->Hide("r");
  // One frame must do for the whole exit, without the 0.1 s wait slides otherwise have.
  runner.Frame();
  EXPECT_EQ(w->outs, 1);
  EXPECT_EQ(w->reason, "r");
  // The window does not slide or shrink away; it is still in place when WindowsOut comes.
  atRest();
  EXPECT_EQ(w->ins, 1);
}

// The times and end position are 0 because this test does not read them.
INSTANTIATE_TEST_SUITE_P(Kinds, ReducedMotionWindowsTest,
                         ::testing::Values(TimingCase{"slide_linear", 2, 0, 1, 0, 0, 0, 0},
                                           TimingCase{"slide_back", 2, 1, -1, 0, 0, 0, 0},
                                           TimingCase{"scale_back", 1, 1, 1, 0, 0, 0, 0}),
                         [](const auto& info) { return info.param.label; });

}  // namespace
