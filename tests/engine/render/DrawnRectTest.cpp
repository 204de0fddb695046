#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawnRect.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// 12 x 8 texels, each of its own colour (neighbours differ by 19 in red or 29 in green), on a
// black screen: a texel drawn a pixel off shows, and so does any texel against the background.
std::shared_ptr<Texture> Checker() {
  auto t = std::make_shared<Texture>();
  t->width = 12, t->height = 8, t->name = "checker";
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x)
      t->rgba.insert(t->rgba.end(), {uint8_t(20 + x * 19), uint8_t(20 + y * 29), 200, 255});
  return t;
}

struct Pose {
  float turn;
  bool flipX, flipY;
};

std::string PoseName(const testing::TestParamInfo<Pose>& info) {
  return "turn" + std::to_string(int(info.param.turn)) + (info.param.flipX ? "_flipX" : "") +
         (info.param.flipY ? "_flipY" : "");
}

// A picture under any turn by a quarter and any flip, off-centre pivot, inside a moved and
// scaled parent: DrawnRect is the box its pixels cover, CropTo keeps exactly the whole texels
// inside the box where they were drawn, as the renderer draws them, and ShiftPicture moves the
// picture in the object's own space.
class DrawnRectTest : public testing::TestWithParam<Pose> {
 protected:
  static constexpr int kW = 240, kH = 400;  // 50 pixels per world unit
  void SetUp() override {
    ResetAllState();
    scene.camera().pixelWidth = kW;
    scene.camera().pixelHeight = kH;
    SceneObject* parent = scene.Create("parent");
    parent->SetPosition({0.3f, -0.4f, 0});
    parent->SetLocalScale({2, 2, 1});
    o = scene.Create("picture", parent);
    o->SetLocalPosition({0.1f, 0.05f, 0});
    o->SetRotation(GetParam().turn);
    SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = Checker();
    r.sprite.pixelsPerUnit = 20;  // a texel is 0.1 world units, 5 pixels, under the parent
    r.sprite.pivot = {0.25f, 0.7f};
    r.flipX = GetParam().flipX;
    r.flipY = GetParam().flipY;
  }
  std::vector<uint8_t> Draw() {
    renderer.Draw(scene);
    return renderer.Pixels();
  }
  // The world point at the centre of a screen pixel.
  Vec2 World(int x, int y) const {
    const Camera& cam = scene.camera();
    const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect;
    return {cam.position.x - halfW + (x + 0.5f) * 2 * halfW / kW,
            cam.position.y + halfH - (y + 0.5f) * 2 * halfH / kH};
  }
  static bool Drawn(const std::vector<uint8_t>& p, int x, int y) {
    return p[(size_t(y) * kW + x) * 4 + 2] > 100;
  }
  static float Gap(const Rect& r, Vec2 p) {  // distance inside r's nearest edge (< 0 outside)
    return std::min({p.x - r.x, r.x + r.w - p.x, p.y - r.y, r.y + r.h - p.y});
  }

  Scene scene;
  Renderer renderer{kW, kH};
  SceneObject* o = nullptr;
};

TEST_P(DrawnRectTest, TheBoxIsWhereThePixelsAreAndACropKeepsTheInsideInPlace) {
  ASSERT_TRUE(renderer.ok());
  const Rect box = DrawnRect(*o);
  const float turned = std::abs(std::sin(GetParam().turn * 3.1415927f / 180));
  EXPECT_NEAR(box.w, turned > 0.5f ? 0.8f : 1.2f, 1e-4f);
  EXPECT_NEAR(box.h, turned > 0.5f ? 1.2f : 0.8f, 1e-4f);
  const std::vector<uint8_t> whole = Draw();
  const float px = 0.04f;  // a screen pixel in world units
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float in = Gap(box, World(x, y));
      if (std::abs(in) > px) {
        ASSERT_EQ(Drawn(whole, x, y), in > 0) << x << "," << y;
      }
    }

  // A box over a corner of the picture, off the texel grid.
  const Rect keep{box.x + 0.37f, box.y - 1, 10, box.h * 0.6f + 1};
  ASSERT_TRUE(CropTo(*o, keep));
  const Rect cut = DrawnRect(*o);
  const Rect want = Intersect(box, keep);
  EXPECT_GE(cut.x, want.x - 1e-4f);
  EXPECT_GE(cut.y, want.y - 1e-4f);
  EXPECT_LE(cut.x + cut.w, want.x + want.w + 1e-4f);
  EXPECT_LE(cut.y + cut.h, want.y + want.h + 1e-4f);
  EXPECT_GT(cut.w, want.w - 0.1001f) << "less than a texel lost";
  EXPECT_GT(cut.h, want.h - 0.1001f);
  const std::vector<uint8_t> part = Draw();
  // Within a texel of the cut the filter no longer blends in the texels cut off; a turned copy
  // samples a fifth of a pixel apart, well under the step to the next texel.
  const float texel = 0.1f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float in = Gap(cut, World(x, y));
      if (std::abs(in) <= px) continue;
      const size_t k = (size_t(y) * kW + x) * 4;
      if (in > texel) {
        for (int c = 0; c < 3; ++c)
          ASSERT_NEAR(part[k + c], whole[k + c], 8) << "moved at " << x << "," << y;
      } else if (in < 0) {
        ASSERT_FALSE(Drawn(part, x, y)) << "not cut at " << x << "," << y;
      }
    }

  EXPECT_FALSE(CropTo(*o, {box.x + box.w + 1, box.y, 1, 1})) << "nothing inside";
  EXPECT_NEAR(DrawnRect(*o).w, cut.w, 1e-5f) << "left as it was";

  // A shift in the object's own space moves the picture by that, turned and scaled as the
  // object is, flipped or not.
  ShiftPicture(*o->renderer(), {0.1f, -0.05f});
  const float r = GetParam().turn * 3.1415927f / 180;
  const Vec2 moved{2 * (0.1f * std::cos(r) + 0.05f * std::sin(r)),
                   2 * (0.1f * std::sin(r) - 0.05f * std::cos(r))};
  const Rect shifted = DrawnRect(*o);
  EXPECT_NEAR(shifted.x - cut.x, moved.x, 1e-4f);
  EXPECT_NEAR(shifted.y - cut.y, moved.y, 1e-4f);
  EXPECT_NEAR(o->position().x, 0.5f, 1e-5f) << "the object stays";
}

INSTANTIATE_TEST_SUITE_P(Poses, DrawnRectTest,
                         testing::Values(Pose{0, false, false}, Pose{90, false, false},
                                         Pose{180, false, false}, Pose{270, false, false},
                                         Pose{0, true, false}, Pose{90, false, true},
                                         Pose{270, true, true}),
                         PoseName);

TEST(DrawnRectOf, NothingDrawnIsAnEmptyBoxAndUnionsSkipIt) {
  Scene scene;
  SceneObject* none = scene.Create("none");
  EXPECT_TRUE(Empty(DrawnRect(*none)));
  SceneObject* solid = scene.Create("solid", none);
  solid->AddRenderer().sprite.rect = {0, 0, 100, 50};  // a solid rectangle in texels
  SceneObject* off = scene.Create("off", none);
  off->SetPosition({5, 5, 0});
  off->AddRenderer().sprite.rect = {0, 0, 100, 100};
  off->renderer()->enabled = false;
  const Rect all = DrawnTree(*none);
  EXPECT_NEAR(all.x, -0.5f, 1e-6f);
  EXPECT_NEAR(all.y, -0.25f, 1e-6f);
  EXPECT_NEAR(all.w, 1, 1e-6f);
  EXPECT_NEAR(all.h, 0.5f, 1e-6f);
  solid->SetActive(false);
  EXPECT_TRUE(Empty(DrawnTree(*none)));
}

}  // namespace
