#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/driver/FrameLoop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/web/Web.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// A window on SDL's dummy display over a scene of one sprite that nothing moves.
class StillWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    window = Window::Open("test", 48, 80);
    ASSERT_TRUE(window);
    renderer = window->SceneRenderer();
    sprite = scene.Create("sprite");
    sprite->AddRenderer().sprite.rect = {0, 0, 10, 10};
    owner = sprite->AddComponent<Component>();
  }
  // Runs turns (which never wait) until the loop takes the picture as still; how many it took.
  int TurnsUntilStill(FrameLoop& loop, int most = 100) {
    int n = 0;
    while (!loop.still() && n < most) {
      EXPECT_LE(loop.NextWait(), kFrame) << "a moving picture keeps to 60 frames a second";
      EXPECT_TRUE(loop.Turn());
      ++n;
    }
    return n;
  }
  Scene scene;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  SceneObject* sprite = nullptr;
  Component* owner = nullptr;
};

TEST_F(StillWindow, AStillPictureSleepsUntilTheNextRoutineOrHalfASecondAndAChangeWakesIt) {
  FrameLoop loop(scene, *window, *renderer);
  // The first turn shows the picture; half a second of turns without change follows.
  EXPECT_EQ(TurnsUntilStill(loop), 31);
  EXPECT_GT(loop.NextWait(), 0.45);
  EXPECT_LE(loop.NextWait(), 0.5);

  // A web reply is collected only by a turn: while one is on the wire, a quarter second at most.
  // (Past the end of an empty recording, a request stays on the wire.)
  Web::SetReplay({});
  WebRequestPtr request = Web::Get("http://127.0.0.1:9/", owner);
  ASSERT_EQ(Web::OnWire(), 1u);
  EXPECT_GT(loop.NextWait(), 0.2);
  EXPECT_LE(loop.NextWait(), 0.25);
  Web::Reset();

  // A routine due sooner than that is woken for.
  owner->StartRoutine("soon", 0.1, [] {});
  EXPECT_LE(loop.NextWait(), 0.1 + 1e-3);
  EXPECT_GT(loop.NextWait(), 0.05);
  owner->StopRoutine("soon");

  // Something moved: back to 60 frames a second at once, and still again after half a second.
  sprite->SetPosition({0.5f, 0, 0});
  ASSERT_TRUE(loop.Turn());
  EXPECT_FALSE(loop.still());
  EXPECT_LE(loop.NextWait(), kFrame);
  EXPECT_EQ(TurnsUntilStill(loop), 30);
}

// Shows something only once it has started, as a page's label does.
class LateLabel : public Component {
 public:
  void Start() override { gameObject().AddRenderer().sprite.rect = {0, 0, 4, 4}; }
};
// Makes a label in its Start, as a page does: the label starts a frame later.
class PageMaker : public Component {
 public:
  void Start() override { scene().Create("label")->AddComponent<LateLabel>(); }
};

TEST_F(StillWindow, TheFirstPictureShownHasWhatItsNewComponentsMakeWhenTheyStart) {
  scene.Create("page")->AddComponent<PageMaker>();
  FrameLoop loop(scene, *window, *renderer);
  ASSERT_TRUE(loop.Turn());
  EXPECT_FALSE(loop.presented()) << "the label has not started: the picture lacks it";
  EXPECT_EQ(loop.NextWait(), 0) << "nothing was shown: no frame's pace to keep";
  ASSERT_TRUE(loop.Turn());
  EXPECT_TRUE(loop.presented());
  EXPECT_NE(scene.Find("label")->renderer(), nullptr);
}

TEST_F(StillWindow, ARecordedSessionsFixedFramesNeverSleep) {
  FrameLoop loop(scene, *window, *renderer, 0.01);
  EXPECT_EQ(TurnsUntilStill(loop, 60), 60);
  EXPECT_EQ(Clock::Frame(), 60);
  EXPECT_NEAR(Clock::Now(), 0.6, 1e-9) << "every frame is the fixed step";
}

}  // namespace
