#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "common/SettingOn.h"
#include "display/ScreenAdaptation.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct Shape {
  int w, h;
};
std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// A white disc, 100 design pixels across, in the middle of the design area, drawn by the
// engine's renderer on a black screen after the camera has been fitted.
class DiscOnScreen : public DisplayFixture, public testing::WithParamInterface<Shape> {
 protected:
  // Drawn width over drawn height of the disc, in screen pixels.
  double DrawnRoundness() {
    const Shape s = GetParam();
    Device::SetScreenSize(s.w, s.h);
    SceneObject* cam = scene.Create("Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<ScreenAdaptation>()->init();
    constexpr int kN = 200;
    auto disc = std::make_shared<Texture>();
    disc->width = disc->height = kN;
    disc->rgba.resize(kN * kN * 4, 0);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x)
        if (std::hypot(x + 0.5 - kN / 2.0, y + 0.5 - kN / 2.0) <= kN / 2.0)
          for (int c = 0; c < 4; ++c) disc->rgba[(y * kN + x) * 4 + c] = 255;
    SceneObject* o = scene.Create("Disc");
    o->SetPosition({0, 0, 0});
    SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = disc;
    r.sprite.pixelsPerUnit = kN;  // one world unit: 100 design pixels
    runner.Frame();
    Renderer renderer(s.w, s.h);
    EXPECT_TRUE(renderer.ok());
    renderer.SetClearColor({0, 0, 0, 1});
    renderer.Draw(scene);
    const std::vector<uint8_t> px = renderer.Pixels();
    int x0 = s.w, x1 = -1, y0 = s.h, y1 = -1;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (px[(size_t(y) * s.w + x) * 4] > 127)
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    EXPECT_LT(x0, x1) << "no disc drawn";
    return double(x1 - x0 + 1) / double(y1 - y0 + 1);
  }
};

TEST_P(DiscOnScreen, WithKeepProportionsARoundPictureStaysRound) {
  SettingOn keep(ScreenAdaptation::kKeepProportions);
  EXPECT_NEAR(DrawnRoundness(), 1.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DiscOnScreen,
                         testing::Values(Shape{480, 800}, Shape{768, 1024}, Shape{1080, 2340},
                                         Shape{320, 480}, Shape{1280, 720}),
                         ShapeName);

// The default fitting still stretches the design area to fill a tall phone.
TEST_F(DisplayFixture, WithoutTheSwitchATallPhoneStretchesAsBefore) {
  Device::SetScreenSize(1080, 2340);
  SceneObject* cam = scene.Create("Camera");
  cam->AddComponent<ScreenAdaptation>()->init();
  EXPECT_NEAR(scene.camera().aspect, 480.0f / 800, 1e-4);
}

}  // namespace
