/*
 * Follows a point from the window to the object that hears it: camera and letterbox mappings
 * first, then touches routed by collider, then SDL events passed through Input. The routing tests
 * give world points to HeadlessRunner; the SDL mouse and finger tests give events to Input::Handle
 * and run a frame before checking what arrived. In both, TouchRecorder components append what they
 * hear to g_seen, a global list that SetUp empties and that a test must empty again before it
 * starts a new count.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// One tolerance serves both units: 0.001 of a world unit is a tenth of a pixel on a 480 x 800
// screen that shows 4.8 x 8 units.
void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// Each case is checked in both directions, so a pixel and its world point must be exact inverses.
// Pixel y grows downwards and world y upwards: on the default camera pixel (0, 0) is world (-2.4,
// 4), and each 100 pixels are one unit.
TEST(CameraMapping, ScreenPixelsToWorldAndBack) {
  struct Case {
    const char* what;
    Camera cam;
    Vec2 pixel, world;
  };
  Camera fitted;  // a 768 x 1024 screen after fitting: 705.88 design pixels high, moved up
  // The half height is chosen so that the half width stays 2.4: 3.529 * 0.68 = 2.4. The camera's
  // aspect of 0.68 differs from the screen's 768 / 1024 = 0.75, so the mapping must use the
  // camera's own value.
  fitted.orthographicSize = 2.4f / 0.68f;  // 3.529
  fitted.aspect = 0.68f;
  // Raising the camera by what the half height lost keeps the top edge at 0.4706 + 3.529 = 4, so
  // the whole cut falls on the bottom edge, now at 4 - 7.059 = -3.059.
  fitted.position = {0, 4 - 2.4f / 0.68f, -10};  // up by 0.4706
  fitted.pixelWidth = 768, fitted.pixelHeight = 1024;
  // Only the pixel size changes, so the corners still map to 2.4 and 4 although 720 / 1280 is
  // narrower than the camera's aspect.
  Camera tall;  // 720 x 1280 keeps the design aspect, stretched
  tall.pixelWidth = 720, tall.pixelHeight = 1280;
  Camera moved;
  moved.position = {4.8f, 0, -10};
  std::vector<Case> cases = {
      {"top-left corner", Camera{}, {0, 0}, {-2.4f, 4}},
      {"centre", Camera{}, {240, 400}, {0, 0}},
      {"bottom-right corner", Camera{}, {480, 800}, {2.4f, -4}},
      {"stretched tall screen, centre", tall, {360, 640}, {0, 0}},
      {"stretched tall screen, corner", tall, {720, 0}, {2.4f, 4}},
      {"fitted: the top edge stays the design's top", fitted, {0, 0}, {-2.4f, 4}},
      {"fitted: the bottom edge is cut", fitted, {768, 1024}, {2.4f, 4 - 4.8f / 0.68f}},
      {"a camera one page to the right", moved, {0, 400}, {2.4f, 0}},
  };
  for (auto& c : cases) {
    ExpectNear(c.cam.ScreenToWorld(c.pixel), c.world, c.what);
    ExpectNear(c.cam.WorldToScreen(c.world), c.pixel, c.what);
  }
}

// The scale is the smaller of the two window-to-screen ratios, and the space left over is halved.
// For a 768 x 1024 screen in a 400 x 400 window that is 400 / 1024 = 0.39, giving a 300 x 400
// picture with 50 on either side.
TEST(LetterboxFit, KeepsTheScreenShapeCentredInTheWindow) {
  struct Case {
    float winW, winH;
    int screenW, screenH;
    Letterbox box;
  };
  std::vector<Case> cases = {
      {480, 800, 480, 800, {0, 0, 480, 800}},
      {1000, 800, 480, 800, {260, 0, 480, 800}},  // bars left and right
      {480, 1600, 480, 800, {0, 400, 480, 800}},  // bars above and below
      {600, 1000, 480, 800, {0, 0, 600, 1000}},   // scaled up
      {400, 400, 768, 1024, {50, 0, 300, 400}},
  };
  for (auto& c : cases) {
    Letterbox b = Letterbox::Fit(c.winW, c.winH, c.screenW, c.screenH);
    EXPECT_FLOAT_EQ(b.x, c.box.x);
    EXPECT_FLOAT_EQ(b.y, c.box.y);
    EXPECT_FLOAT_EQ(b.w, c.box.w);
    EXPECT_FLOAT_EQ(b.h, c.box.h);
  }
  // WindowToScreen takes off the bar and undoes the scale without clamping: window x 100 lies 160
  // left of the picture's edge at 260 and comes out as -160. A drag or release that ends in a bar
  // depends on this.
  Letterbox b = Letterbox::Fit(1000, 800, 480, 800);
  ExpectNear(b.WindowToScreen({260, 0}, 480, 800), {0, 0}, "picture corner");
  ExpectNear(b.WindowToScreen({500, 400}, 480, 800), {240, 400}, "picture centre");
  ExpectNear(b.WindowToScreen({100, 400}, 480, 800), {-160, 400}, "in the left bar");
}

struct Seen {
  std::string who;
  TouchPhase phase;
  Vec2 at;
};
// Outlives each test and each scene, so entries from an earlier case would count in the next one
// unless cleared.
std::vector<Seen> g_seen;

// Stores the name rather than the object, so a record can still be read after its object has been
// destroyed or the scene cleared.
class TouchRecorder : public Component {
 public:
  void OnTouchDown(Vec2 w) override {
    g_seen.push_back({gameObject().name(), TouchPhase::Down, w});
  }
  void OnTouchDrag(Vec2 w) override {
    g_seen.push_back({gameObject().name(), TouchPhase::Drag, w});
  }
  void OnTouchUp(Vec2 w) override { g_seen.push_back({gameObject().name(), TouchPhase::Up, w}); }
};

// The members are public because the case tables below build their scenes in lambdas that capture
// nothing and reach the fixture through a TouchFixture reference.
class TouchFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ResetAllState();
    g_seen.clear();
    // Later names in this list lie on top, which is what lets "window" beat any order within
    // "Default".
    scene.SetSortingLayers({"Default", "window"});
  }
  // A 1 x 1 button at a world point, drawn in a layer and order.
  SceneObject* Button(const char* name, Vec2 at, const char* layer = "Default", int order = 0) {
    // The collider is centred on the object, so a button covers half a unit to each side of its
    // point.
    SceneObject* o = scene.Create(name);
    o->SetPosition({at.x, at.y, 0});
    o->AddCollider({1, 1});
    auto& r = o->AddRenderer();
    r.sortingLayer = layer;
    r.sortingOrder = order;
    o->AddComponent<TouchRecorder>();
    return o;
  }
  std::vector<std::string> Who() const {
    std::vector<std::string> out;
    for (auto& s : g_seen) out.push_back(s.who);
    return out;
  }
  // Must stay declared before the runner, which is constructed with a reference to it.
  Scene scene;
  HeadlessRunner runner{scene, 0.01};
};

using TouchRouting = TouchFixture;

// In each case the object that should lose would win if the rule being tested were missing, mostly
// because it was made later or has a higher order. A tap gives a press and a release, hence two
// entries for "over" and none for others.
TEST_F(TouchRouting, ThePressGoesToTheTopmostCollider) {
  struct Case {
    const char* what;
    std::function<void(TouchFixture&)> build;  // creates "under" and "over" at the origin
  };
  std::vector<Case> cases = {
      {"a later sorting layer",
       [](TouchFixture& f) {
         // "over" is made first and has the lower order, so only its layer can put it on top.
         f.Button("over", {0, 0}, "window");
         f.Button("under", {0, 0}, "Default", 50);
       }},
      {"a higher order in the same layer",
       [](TouchFixture& f) {
         f.Button("over", {0, 0}, "Default", 2);
         f.Button("under", {0, 0}, "Default", 1);
       }},
      {"the same order: the one made later",
       [](TouchFixture& f) {
         f.Button("under", {0, 0});
         f.Button("over", {0, 0});
       }},
      {"a collider with no picture lies below pictures",
       [](TouchFixture& f) {
         // One bare collider is made before the picture and one after it, so the result cannot
         // come from the order of creation.
         SceneObject* bare = f.scene.Create("under");
         bare->AddCollider({1, 1});
         bare->AddComponent<TouchRecorder>();
         f.Button("over", {0, 0});
         SceneObject* later = f.scene.Create("under");
         later->AddCollider({1, 1});
         later->AddComponent<TouchRecorder>();
       }},
      {"a picture on a child orders its parent's collider",
       [](TouchFixture& f) {
         // The parent has no renderer of its own; without its child's layer it would rank below
         // the order 5 picture.
         f.Button("under", {0, 0}, "Default", 5);
         SceneObject* parent = f.scene.Create("over");
         parent->AddCollider({1, 1});
         parent->AddComponent<TouchRecorder>();
         f.scene.Create("picture", parent)->AddRenderer().sortingLayer = "window";
       }},
      {"a disabled collider is skipped",
       [](TouchFixture& f) {
         f.Button("under", {0, 0});
         f.Button("over", {0, 0});
         // Its layer would put it on top, so the touch has to pass through to the next collider
         // instead of stopping here.
         f.Button("disabled", {0, 0}, "window")->collider()->enabled = false;
       }},
      {"an object under an inactive parent is skipped",
       [](TouchFixture& f) {
         f.Button("over", {0, 0});
         SceneObject* hidden = f.scene.Create("hidden");
         hidden->SetActive(false);
         // The child itself stays active; only its parent is not, so a check of the object's own
         // flag would miss this.
         f.Button("hiddenChild", {0, 0}, "window")->SetParent(hidden);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Objects from the last case would otherwise lie at the same point and take the tap.
    scene.Clear();
    g_seen.clear();
    c.build(*this);
    runner.Tap({0.2f, -0.2f});
    EXPECT_EQ(Who(), (std::vector<std::string>{"over", "over"}));
  }
}

// The offset is scaled and turned with the object: 0.5 becomes 1 unit along the diagonal, so the
// bar reaches from 0 to 2 units out from (1, 1). The press at 1.2 is inside; were the offset
// ignored, the bar would end at 1 and the press would miss.
TEST_F(TouchRouting, CollidersFollowTheirObjectsTransform) {
  SceneObject* b = Button("b", {1, 1});
  b->SetRotation(45);
  b->SetLocalScale({2, 0.5f, 1});  // a 2 x 0.5 bar turned 45 degrees
  b->collider()->offset = {0.5f, 0};
  // On the bar's axis, 1.2 units out from the centre (offset included): inside.
  runner.Press({1 + 0.85f, 1 + 0.85f});
  runner.Frame();
  EXPECT_EQ(Who(), std::vector<std::string>{"b"});
  // Ends the first press before the record is cleared, so that its release is not counted against
  // the second tap.
  runner.Release({0, 0});
  runner.Frame();
  g_seen.clear();
  // The same distance across the bar's axis: outside.
  runner.Tap({1 - 0.85f, 1 + 0.85f});
  // Across the axis the bar is only 0.25 units deep on each side, far less than 1.2.
  EXPECT_TRUE(g_seen.empty());
}

// The press picks the receiver and later events keep it, even once the finger is over "b".
TEST_F(TouchRouting, DragAndReleaseGoToThePressedObjectWhereverTheyHappen) {
  Button("a", {-1, 0});
  Button("b", {1, 0});
  runner.Press({-1, 0});
  runner.Frame();
  runner.Drag({0, 0});
  runner.Drag({1, 0});
  runner.Release({1, 0});
  runner.Frame();
  // Both drags and the release were sent before a single frame, and each must arrive separately
  // and in order: down, drag, drag, up.
  ASSERT_EQ(g_seen.size(), 4u);
  EXPECT_EQ(Who(), (std::vector<std::string>{"a", "a", "a", "a"}));
  EXPECT_EQ(g_seen[1].phase, TouchPhase::Drag);
  EXPECT_EQ(g_seen[3].phase, TouchPhase::Up);
  ExpectNear(g_seen[3].at, {1, 0}, "the release keeps its own point");
}

TEST_F(TouchRouting, APressOnNothingGivesNoReleaseToWhatIsUnderTheFinger) {
  Button("a", {1, 0});
  runner.Press({-1, 0});
  runner.Frame();
  runner.Release({1, 0});
  runner.Frame();
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(TouchRouting, APressedObjectThatGoesAwayGetsNoRelease) {
  SceneObject* a = Button("a", {0, 0});
  runner.Press({0, 0});
  runner.Frame();
  a->Destroy();
  // A whole frame passes between the destruction and the release, so the release meets an object
  // that is already gone and must be dropped without reaching through a stale pointer.
  runner.Frame();
  runner.Release({0, 0});
  runner.Frame();
  EXPECT_EQ(Who(), std::vector<std::string>{"a"});
}

TEST_F(TouchRouting, OnlyEnabledComponentsHearTheTouch) {
  SceneObject* a = Button("a", {0, 0});
  // The object and its collider stay enabled, so the touch still hits; only the component is
  // passed over.
  a->GetComponent<TouchRecorder>()->SetEnabled(false);
  runner.Tap({0, 0});
  EXPECT_TRUE(g_seen.empty());
}

using SdlInput = TouchFixture;

// Starts from a zeroed event, so fields not set here are 0. The default mouse id stands for a real
// mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x, e.button.y = y;
  return e;
}
// The button state stays zero, so whether a motion is a drag depends on the press seen before it.
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, which is why
// Handle is also given the window's size.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  return e;
}
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST_F(SdlInput, MouseInALetterboxedWindowReachesTheObjectUnderIt) {
  Button("b", {1, 1});  // design point (340, 300)
  Input input;
  Vec2 win{1000, 800};
  Letterbox box = Letterbox::Fit(win.x, win.y, 480, 800);
  EXPECT_TRUE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 260 + 340, 300), scene, box, win));
  EXPECT_TRUE(input.Handle(Motion(10, 10), scene, box, win));
  EXPECT_TRUE(input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10), scene, box, win));
  EXPECT_TRUE(input.Handle(Motion(600, 300), scene, box, win));  // no button: no drag
  runner.Frame();
  ASSERT_EQ(g_seen.size(), 3u);
  ExpectNear(g_seen[0].at, {1, 1}, "press");
  // Window (10, 10) is screen (-250, 10) once the 260 bar is taken off, and so world (-4.9, 3.9).
  ExpectNear(g_seen[2].at, {-4.9f, 3.9f}, "release in the bar, still mapped");
}

// Finger 7 comes first and owns the touch until it lifts. The mouse copy, the second finger and
// the real mouse all press meanwhile, yet only the down, drag and up of finger 7 are recorded.
TEST_F(SdlInput, OneFingerOwnsTheTouchAndMouseCopiesOfTouchesAreIgnored) {
  Button("b", {0, 0});
  Input input;
  Vec2 win{480, 800};
  Letterbox box = Letterbox::Fit(win.x, win.y, 480, 800);
  input.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), scene, box, win);
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 240, 400, SDL_TOUCH_MOUSEID), scene, box, win);
  input.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), scene, box, win);
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 240, 400), scene, box,
               win);  // mouse while touching
  input.Handle(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), scene, box, win);
  input.Handle(Finger(SDL_FINGERMOTION, 7, 0.55f, 0.5f), scene, box, win);
  EXPECT_TRUE(input.pressed());
  input.Handle(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), scene, box, win);
  input.Handle(Finger(SDL_FINGERUP, 7, 0.55f, 0.5f), scene, box, win);
  EXPECT_FALSE(input.pressed());
  runner.Frame();
  ASSERT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(g_seen[1].phase, TouchPhase::Drag);
  // 0.55 of 480 is pixel 264, which is 24 right of the centre, or 0.24 units.
  ExpectNear(g_seen[1].at, {0.24f, 0}, "the first finger's move");
  EXPECT_EQ(g_seen[2].phase, TouchPhase::Up);
}

// Repeated minimize and restore events must notify once each, as components may not expect two
// pauses in a row. No frame is run here: the notifications go out from within Handle.
TEST_F(SdlInput, WindowEventsBecomeApplicationNotificationsAndQuit) {
  struct Watcher : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  };
  auto* w = scene.Create("w")->AddComponent<Watcher>();
  Input input;
  Letterbox box = Letterbox::Fit(480, 800, 480, 800);
  for (Uint8 ev :
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED})
    input.Handle(WindowEvent(ev), scene, box, {480, 800});
  EXPECT_TRUE(Clock::Paused());
  for (Uint8 ev :
       {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED})
    input.Handle(WindowEvent(ev), scene, box, {480, 800});
  EXPECT_FALSE(Clock::Paused());
  EXPECT_EQ(w->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // False is the signal to quit; the other events whose result is checked, even an ignored motion,
  // return true.
  EXPECT_FALSE(input.Handle(quit, scene, box, {480, 800}));
}

}  // namespace
