/*
 * Checks how ScreenAdaptation fits the camera to different screen sizes. SetUp places a camera
 * object with the component in the scene; a test then sets the device size, calls init and reads
 * the camera, the clip values and the object's position. The size must be set before init, because
 * the fit is made once. The last test uses the resulting clip height to move page controls.
 */
#include <ostream>

#include "DisplayFixture.h"
#include "display/AdapteInterface.h"
#include "display/ScreenAdaptation.h"
#include "engine/platform/Device.h"

using namespace engine;

namespace {

class ScreenAdaptationTest : public DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    cameraObject = scene.Create("Camera");
    cameraObject->SetPosition({0, 0, -10});
    // init is left to the tests, since each of them has to choose a screen size first.
    adaptation = cameraObject->AddComponent<ScreenAdaptation>();
  }

  SceneObject* cameraObject = nullptr;
  ScreenAdaptation* adaptation = nullptr;
};

struct Screen {
  int w, h;
  float size, aspect, clipHeight, designClipH;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class ScreenFittingTest : public ScreenAdaptationTest,
                          public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenFittingTest, ShowsTheTopOfTheDesignAndCutsTheBottom) {
  const Screen& s = GetParam();
  Device::SetScreenSize(s.w, s.h);
  adaptation->init();
  const Camera& camera = scene.camera();
  EXPECT_NEAR(camera.orthographicSize, s.size, 1e-4);
  EXPECT_NEAR(camera.aspect, s.aspect, 1e-4);
  EXPECT_NEAR(ScreenAdaptation::clip_height, s.clipHeight, 1e-4);
  EXPECT_NEAR(CoordinateSystem::Clip_height, s.designClipH, 1e-2);
  EXPECT_NEAR(CoordinateSystem::YRatio, 800 / s.designClipH, 1e-4);
  // The view shrinks around its centre, so the camera rises by the lost half-height to keep the
  // top edge at 4: 0.25 + 3.75 for 640x1000.
  EXPECT_NEAR(cameraObject->position().y, s.clipHeight, 1e-5);
  EXPECT_NEAR(camera.position.y, s.clipHeight, 1e-5);
  // The top edge of the view is the top edge of the design area.
  EXPECT_NEAR(camera.position.y + camera.orthographicSize, 4, 1e-4);
  EXPECT_EQ(camera.position.x, 0);
}

// Half the view's width is 2.4 in each case, so the size is 2.4 / aspect. The aspect stays between
// 0.6 and 0.68 here: 720x1280 is raised from 0.5625 and 768x1024 lowered from 0.75. The clip
// height is 4 - size, and the design height is 200 * size.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFittingTest,
                         ::testing::Values(Screen{480, 800, 4, 0.6f, 0, 800},
                                           Screen{720, 1280, 4, 0.6f, 0, 800},
                                           Screen{768, 1024, 3.529412f, 0.68f, 0.470588f, 705.882f},
                                           Screen{640, 1000, 3.75f, 0.64f, 0.25f, 750}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(ScreenAdaptationTest, FitsOnlyOnce) {
  Device::SetScreenSize(640, 1000);
  adaptation->init();
  // A second fit would raise the camera by another 0.25, to 0.5; Adapted prevents that.
  adaptation->Adaptation();
  EXPECT_NEAR(cameraObject->position().y, 0.25f, 1e-5);
  EXPECT_TRUE(adaptation->Adapted);
}

TEST_F(ScreenAdaptationTest, TheCameraFollowsItsObjectAfterTheFrameUpdates) {
  Device::SetScreenSize(640, 1000);
  adaptation->init();
  cameraObject->SetPosition({4.8f, cameraObject->position().y, -10});
  runner.Frame();
  EXPECT_FLOAT_EQ(scene.camera().position.x, 4.8f);
  EXPECT_NEAR(scene.camera().position.y, 0.25f, 1e-5);
  EXPECT_EQ(scene.camera().position.z, -10);
}

TEST_F(ScreenAdaptationTest, AScreenMovesItsBottomControlsUpByTheClip) {
  Device::SetScreenSize(640, 1000);
  adaptation->init();
  SceneObject* page = scene.Create("page");
  page->SetPosition({0, 1, 0});
  SceneObject* button = scene.Create("button", page);
  button->SetLocalPosition({0.5f, -3, 0});
  // The button's world y is 1 - 3 = -2, and twice the clip of 0.25 lifts it to -1.5. Locally that
  // is -2.5, so the second move ends at -2.25.
  AdapteInterface::MoveBy(button, ScreenAdaptation::clip_height * 2);
  ExpectNear(button->position(), {0.5f, -1.5f, 0});
  AdapteInterface::MoveLocalBy(button, ScreenAdaptation::clip_height);
  ExpectNear(button->localPosition(), {0.5f, -2.25f, 0});
}

}  // namespace
