#include <string>

#include "common/ScreenFixture.h"
#include "common/SettingOn.h"
#include "display/ScreenAdaptation.h"
#include "engine/render/DrawnRect.h"

namespace {

struct Shape {
  int w, h;
};
std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// With the design area kept in proportion, a touch on the screen pixel where a tile's picture is
// drawn centred (the renderer's mapping of the camera's view onto the whole screen) reaches that
// tile and selects it.
class KeepProportionsTap : public ScreenScene, public testing::WithParamInterface<Shape> {
 protected:
  // A finger at a screen pixel, through the camera's conversion that the window's input uses.
  void Click(engine::Vec2 pixel) {
    runner.Tap(scene.camera().ScreenToWorld(pixel));
    runner.Frame();
  }
};

TEST_P(KeepProportionsTap, AClickOnATilesCentreSelectsIt) {
  SettingOn keep(ScreenAdaptation::kKeepProportions);
  Start(GetParam().w, GetParam().h);
  EnterAndPlay();
  for (auto [i, j] : {std::pair{1, 1}, std::pair{8, 10}}) {
    SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
    Tile* tile = game()->play.GetTile(game()->play.FindName(i, j));
    ASSERT_NE(tile, nullptr);
    const engine::Rect drawn = engine::DrawnRect(tile->gameObject());
    ASSERT_FALSE(engine::Empty(drawn));
    // Where the renderer puts the picture's centre: the camera's view across the whole screen.
    const engine::Camera& cam = scene.camera();
    const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect;
    const float cx = drawn.x + drawn.w / 2, cy = drawn.y + drawn.h / 2;
    const engine::Vec2 pixel{(cx - (cam.position.x - halfW)) / (2 * halfW) * GetParam().w,
                             ((cam.position.y + halfH) - cy) / (2 * halfH) * GetParam().h};
    Click(pixel);
    EXPECT_EQ(game()->play.selectA.get(), tile);
    Click(pixel);  // the second click on it lets it go again
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeepProportionsTap,
                         testing::Values(Shape{480, 800}, Shape{768, 1024}, Shape{1080, 2340},
                                         Shape{320, 480}, Shape{1280, 720}),
                         ShapeName);

}  // namespace
