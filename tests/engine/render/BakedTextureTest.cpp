#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "common/TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/Mipmap.h"
#include "engine/render/Overlay.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr int kW = 120, kH = 200, kPageW = 128, kPageH = 64, kPad = 2;

// A 41 x 24 picture with soft colours, a transparent border and a hole, so scaling and edge
// bleeding both show.
std::shared_ptr<Texture> Picture() {
  auto t = std::make_shared<Texture>();
  // An odd width: its half rounds down, while a sprite asks for the rounded-up half.
  t->width = 41, t->height = 24, t->name = "picture";
  for (int y = 0; y < t->height; ++y)
    for (int x = 0; x < t->width; ++x) {
      const bool clear = x < 3 || y < 2 || x >= 38 || (x > 18 && x < 22 && y > 8 && y < 14);
      t->rgba.insert(t->rgba.end(), {uint8_t(x * 6), uint8_t(255 - y * 9), uint8_t(x * y % 256),
                                     uint8_t(clear ? 0 : 128 + (x + y) % 128)});
    }
  return t;
}

// Copies a picture onto the page at (x, y) with its edge repeated kPad pixels around it.
void Place(std::vector<uint8_t>& page, const std::vector<uint8_t>& rgba, int w, int h, int x,
           int y) {
  for (int py = -kPad; py < h + kPad; ++py)
    for (int px = -kPad; px < w + kPad; ++px) {
      const int sx = std::clamp(px, 0, w - 1), sy = std::clamp(py, 0, h - 1);
      std::copy_n(&rgba[(size_t(sy) * w + sx) * 4], 4,
                  &page[(size_t(y + py) * kPageW + x + px) * 4]);
    }
}

// The same picture baked as the bake lays it out: full size and half size on one page.
std::shared_ptr<Texture> Baked(const Texture& drawn, const std::string& file) {
  std::vector<uint8_t> page(size_t(kPageW) * kPageH * 4, 0);
  std::vector<uint8_t> full = Mipmap::BleedEdges(drawn.rgba, drawn.width, drawn.height);
  int hw, hh;
  std::vector<uint8_t> half = Mipmap::Halve(full, drawn.width, drawn.height, hw, hh);
  Place(page, full, drawn.width, drawn.height, 5, 7);
  Place(page, half, hw, hh, 60, 7);
  EXPECT_TRUE(Png::Write(file, kPageW, kPageH, page));
  auto t = std::make_shared<Texture>();
  t->width = drawn.width, t->height = drawn.height, t->name = "baked";
  auto atlas = std::make_shared<AtlasPage>(file, kPageW, kPageH);
  t->levels = {{atlas, 5, 7, drawn.width, drawn.height}, {atlas, 60, 7, hw, hh}};
  return t;
}

struct Pose {
  const char* what;
  float scale, turn;
  Rect rect;
};

std::vector<uint8_t> Draw(const std::shared_ptr<Texture>& texture, const Pose& pose) {
  Scene scene;
  scene.camera().pixelWidth = kW;
  scene.camera().pixelHeight = kH;
  SceneObject* o = scene.Create("sprite");
  o->SetPosition({0.3f, -0.2f, 0});
  o->SetLocalScale({pose.scale, pose.scale, 1});
  o->SetRotation(pose.turn);
  SpriteRenderer& r = o->AddRenderer();
  r.sprite.texture = texture;
  r.sprite.rect = pose.rect;
  r.sprite.pixelsPerUnit = 25;
  Renderer renderer(kW, kH);
  renderer.Draw(scene);
  return renderer.Pixels();
}

class BakedTextures : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  TempFolder folder;
};

// Whatever size a sprite is drawn at, the baked picture looks exactly like the drawn one.
TEST_F(BakedTextures, DrawExactlyAsTheDrawnPictureAtEverySize) {
  const std::shared_ptr<Texture> drawn = Picture();
  const std::shared_ptr<Texture> baked = Baked(*drawn, folder.File("page.png"));
  const Pose poses[] = {
      {"full size", 1, 0, {}},
      {"enlarged", 1.7f, 0, {}},
      {"half size, from the half level", 0.5f, 0, {}},
      {"a quarter, halved once more at run time", 0.25f, 0, {}},
      {"shrunk from the half level", 0.4f, 0, {}},
      {"shrunk from the quarter", 0.2f, 0, {}},
      {"turned at half size", 0.5f, 30, {}},
      {"a part of the picture", 1, 0, {8, 4, 20, 12}},
      {"a part at half size", 0.5f, 0, {8, 4, 20, 12}},
  };
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.what);
    const std::vector<uint8_t> want = Draw(drawn, pose), got = Draw(baked, pose);
    ASSERT_EQ(want.size(), got.size());
    size_t differing = 0;
    for (size_t i = 0; i < want.size(); ++i) differing += want[i] != got[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_NE(std::count(want.begin(), want.end(), uint8_t(0)), static_cast<long>(want.size()))
        << "something was drawn";
  }
}

// A sprite that keeps a size other than its picture's is drawn from a copy of that size after
// its second frame; the copy must look exactly like the stretch it replaces.
TEST_F(BakedTextures, StillSpritesAtAnotherSizeAreCopiedOnceAndLookTheSame) {
  Scene scene;
  scene.camera().pixelWidth = kW;
  scene.camera().pixelHeight = kH;
  SceneObject* o = scene.Create("sprite");
  o->SetPosition({0.3f, -0.2f, 0});
  o->SetLocalScale({1.37f, 1.37f, 1});
  SpriteFrame& frame = o->AddRenderer().sprite;
  frame.texture = Baked(*Picture(), folder.File("page.png"));
  frame.pixelsPerUnit = 25;
  Renderer renderer(kW, kH);
  renderer.Draw(scene);
  const std::vector<uint8_t> stretched = renderer.Pixels();
  EXPECT_EQ(renderer.scaledCopies(), 0u) << "no copy for a size seen once";
  renderer.Draw(scene);
  renderer.Draw(scene);
  EXPECT_EQ(renderer.scaledCopies(), 1u);
  EXPECT_EQ(renderer.Pixels(), stretched);
  o->SetLocalScale({1.5f, 1.5f, 1});
  for (int k = 0; k < 61; ++k) renderer.Draw(scene);
  EXPECT_EQ(renderer.scaledCopies(), 1u) << "the copy of a size no longer drawn goes";
}

TEST_F(BakedTextures, PageIsReadOnFirstDrawAndLetGoOnceUploaded) {
  const std::shared_ptr<Texture> baked = Baked(*Picture(), folder.File("page.png"));
  AtlasPage& page = *baked->levels[0].page;
  EXPECT_EQ(page.reads(), 0);
  Scene scene;
  scene.camera().pixelWidth = kW;
  scene.camera().pixelHeight = kH;
  SpriteFrame& frame = scene.Create("sprite")->AddRenderer().sprite;
  frame.texture = baked;
  frame.pixelsPerUnit = 25;  // drawn at its full size, from the page itself
  Renderer renderer(kW, kH);
  renderer.Draw(scene);
  renderer.Draw(scene);
  EXPECT_EQ(page.reads(), 1);
  EXPECT_FALSE(page.loaded()) << "the renderer keeps its own copy";
  EXPECT_EQ(renderer.cachedPages(), 1u);
}

// The pages a frame needs are read ahead together: only the page of the level each sprite is
// drawn from, each once, and none left in memory once uploaded.
TEST_F(BakedTextures, AFrameReadsAheadExactlyThePagesItDrawsFrom) {
  struct Case {
    const char* what;
    float scale;
    int fullReads, halfReads;
  };
  const Case cases[] = {
      {"full size", 1, 1, 0},
      {"half size", 0.5f, 0, 1},
      {"a quarter, halved from the half page", 0.25f, 0, 1},
  };
  const std::shared_ptr<Texture> drawn = Picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each level on a page of its own, as a large group is baked.
    const std::shared_ptr<Texture> one = Baked(*drawn, folder.File("full.png"));
    const std::shared_ptr<Texture> two = Baked(*drawn, folder.File("half.png"));
    auto t = std::make_shared<Texture>(*one);
    t->levels[1].page = two->levels[1].page;
    AtlasPage &full = *t->levels[0].page, &half = *t->levels[1].page;
    Scene scene;
    scene.camera().pixelWidth = kW;
    scene.camera().pixelHeight = kH;
    for (float x : {-1.0f, 1.0f}) {
      SceneObject* o = scene.Create("sprite");
      o->SetPosition({x, 0, 0});
      o->SetLocalScale({c.scale, c.scale, 1});
      o->AddRenderer().sprite.texture = t;
      o->renderer()->sprite.pixelsPerUnit = 25;
    }
    Renderer renderer(kW, kH);
    renderer.Draw(scene);
    renderer.Draw(scene);
    EXPECT_EQ(full.reads(), c.fullReads);
    EXPECT_EQ(half.reads(), c.halfReads);
    EXPECT_FALSE(full.loaded());
    EXPECT_FALSE(half.loaded());
  }
}

TEST_F(BakedTextures, UnreadablePageDrawsNothingAndSaysSoOnce) {
  auto t = std::make_shared<Texture>();
  t->width = 10, t->height = 10, t->name = "lost";
  auto atlas = std::make_shared<AtlasPage>(folder.File("missing.png"), 64, 64);
  t->levels = {{atlas, 0, 0, 10, 10}};
  Scene scene;
  scene.camera().pixelWidth = kW;
  scene.camera().pixelHeight = kH;
  scene.Create("a")->AddRenderer().sprite.texture = t;
  scene.Create("b")->AddRenderer().sprite.texture = t;
  Renderer renderer(kW, kH);
  renderer.Draw(scene);
  renderer.Draw(scene);
  const std::vector<uint8_t> pixels = renderer.Pixels();
  for (size_t i = 0; i < pixels.size(); i += 4)
    ASSERT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0);
  std::vector<std::string> log = Log::Take();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("missing.png") != l.npos; }),
            1);
}

}  // namespace
