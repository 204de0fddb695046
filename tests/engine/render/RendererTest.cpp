#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kYellow{255, 255, 0};

// A texture of w x h pixels, its left half one colour and its right half another.
std::shared_ptr<Texture> Halves(int w, int h, Rgb left, Rgb right) {
  auto t = std::make_shared<Texture>();
  t->width = w, t->height = h, t->name = "halves";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = x < w / 2 ? left : right;
      t->rgba.insert(t->rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    }
  return t;
}

class RendererFixture : public ::testing::Test {
 protected:
  // A quarter-size phone screen: 25 pixels per world unit.
  static constexpr int kW = 120, kH = 200;
  void SetUp() override {
    ResetAllState();
    scene.camera().pixelWidth = kW;
    scene.camera().pixelHeight = kH;
    scene.SetSortingLayers({"Default", "Top"});
    SceneObject* bg = scene.Create("background");
    auto& r = bg->AddRenderer();
    r.sprite.rect = {0, 0, 480, 800};  // no texture: a solid rectangle covering the design area
    r.color = {0, 0, 1, 1};
  }
  SceneObject* Solid(const char* name, Vec2 at, Vec2 pixels, Color color) {
    SceneObject* o = scene.Create(name);
    o->SetPosition({at.x, at.y, 0});
    auto& r = o->AddRenderer();
    r.sprite.rect = {0, 0, pixels.x, pixels.y};
    r.color = color;
    return o;
  }
  SceneObject* Textured(const char* name, Vec2 at, std::shared_ptr<Texture> tex) {
    SceneObject* o = scene.Create(name);
    o->SetPosition({at.x, at.y, 0});
    o->AddRenderer().sprite.texture = std::move(tex);
    return o;
  }
  void Draw() {
    renderer.Draw(scene);
    pixels = renderer.Pixels();
  }
  Rgb At(Vec2 world) const {
    Vec2 p = scene.camera().WorldToScreen(world);
    int x = int(p.x), y = int(p.y);
    const uint8_t* q = &pixels[(size_t(y) * kW + x) * 4];
    return {q[0], q[1], q[2]};
  }
  void ExpectColour(Vec2 world, Rgb want, const std::string& what) {
    Rgb got = At(world);
    EXPECT_TRUE(std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 &&
                std::abs(got.b - want.b) <= 3)
        << what << " at (" << world.x << ", " << world.y << "): got " << got.r << "," << got.g
        << "," << got.b << " want " << want.r << "," << want.g << "," << want.b;
  }
  Scene scene;
  Renderer renderer{kW, kH};
  std::vector<uint8_t> pixels;
};

using Rendering = RendererFixture;

TEST_F(Rendering, PlacesSolidAndTexturedSpritesWhereTheCameraSeesThem) {
  ASSERT_TRUE(renderer.ok());
  Solid("red", {-1, 2}, {100, 50}, {1, 0, 0, 1});
  Textured("halves", {1, -2}, Halves(100, 100, kRed, kGreen));
  Draw();
  ExpectColour({-1, 2}, kRed, "centre of the rectangle");
  ExpectColour({-1.4f, 2.2f}, kRed, "inside its 1 x 0.5 extent");
  ExpectColour({-1, 2.4f}, kBlue, "above its half-height");
  ExpectColour({-1.6f, 2}, kBlue, "beyond its half-width");
  ExpectColour({0.7f, -2}, kRed, "left half of the texture");
  ExpectColour({1.3f, -2}, kGreen, "right half of the texture");
  ExpectColour({2.3f, 3.9f}, kBlue, "the corner of the background");
}

TEST_F(Rendering, RotationIsCounterClockwiseAboutThePivot) {
  SceneObject* o = Solid("red", {-1, 2}, {100, 50}, {1, 0, 0, 1});
  o->SetRotation(90);
  SceneObject* h = Textured("halves", {1, -2}, Halves(100, 40, kRed, kGreen));
  h->SetRotation(90);  // the left (red) half now points down
  Draw();
  ExpectColour({-1, 2.4f}, kRed, "the turned rectangle is tall");
  ExpectColour({-1.4f, 2}, kBlue, "and narrow");
  ExpectColour({1, -2.3f}, kRed, "texture left half turned downward");
  ExpectColour({1, -1.7f}, kGreen, "texture right half turned upward");
}

TEST_F(Rendering, ScaleFlipsSubRectanglesAndPivots) {
  SceneObject* flipped = Textured("flipped", {-1, 2}, Halves(100, 100, kRed, kGreen));
  flipped->renderer()->flipX = true;
  SceneObject* mirrored = Textured("mirrored", {1, 2}, Halves(100, 100, kRed, kGreen));
  mirrored->SetLocalScale({-1, 1, 1});
  SceneObject* part = Textured("part", {-1, -2}, Halves(100, 100, kRed, kGreen));
  part->renderer()->sprite.rect = {50, 0, 50, 100};  // the green half only
  SceneObject* corner = Solid("corner", {1, -2}, {50, 50}, {1, 1, 0, 1});
  corner->renderer()->sprite.pivot = {0, 0};
  corner->SetLocalScale({2, 2, 1});
  Draw();
  ExpectColour({-1.3f, 2}, kGreen, "flipX puts green on the left");
  ExpectColour({-0.7f, 2}, kRed, "and red on the right");
  ExpectColour({0.7f, 2}, kGreen, "negative x scale mirrors too");
  ExpectColour({-1, -2}, kGreen, "a sub-rectangle shows only its part");
  ExpectColour({-1.4f, -2}, kBlue, "and is only as wide as its part");
  ExpectColour({1.9f, -1.1f}, kYellow, "a pivot at the bottom-left grows up and right");
  ExpectColour({0.9f, -2.1f}, kBlue, "and nothing left or below it");
}

TEST_F(Rendering, SpriteColourTimesMaterialColourAndAlpha) {
  SceneObject* tinted = Solid("tinted", {-1, 2}, {60, 60}, {1, 0, 0, 1});
  tinted->renderer()->materialColor = {0.5f, 1, 1, 1};
  Solid("half", {1, 2}, {60, 60}, {1, 1, 1, 0.5f});
  SceneObject* clear = Solid("clear", {0, 0}, {60, 60}, {1, 1, 1, 1});
  clear->renderer()->materialColor = {1, 1, 1, 0};
  Draw();
  ExpectColour({-1, 2}, {128, 0, 0}, "red times half red");
  ExpectColour({1, 2}, {128, 128, 255}, "half-transparent white over blue");
  ExpectColour({0, 0}, kBlue, "a zero material alpha hides the sprite");
}

TEST_F(Rendering, LayersThenOrderThenCreationDecideWhatIsOnTop) {
  // Overlapping squares at the same place; each row of the table is one stack.
  struct Layered {
    const char* layer;
    int order;
    Rgb colour;
  };
  struct Stack {
    const char* what;
    Vec2 at;
    std::vector<Layered> bottomUpCreation;  // created in this order
    Rgb top;
  };
  std::vector<Stack> stacks = {
      {"a later layer beats a higher order",
       {-1, 2},
       {{"Top", 0, kGreen}, {"Default", 9, kYellow}},
       kGreen},
      {"a higher order beats creation",
       {1, 2},
       {{"Default", 1, kRed}, {"Default", 0, kGreen}},
       kRed},
      {"the same order draws the later one on top",
       {-1, -2},
       {{"Default", 0, kRed}, {"Default", 0, kYellow}},
       kYellow},
      {"an unknown layer sorts with the first",
       {1, -2},
       {{"Top", 0, kGreen}, {"Nope", 5, kRed}},
       kGreen},
  };
  for (auto& s : stacks)
    for (auto& l : s.bottomUpCreation) {
      SceneObject* o = Solid(s.what, s.at, {60, 60},
                             {l.colour.r / 255.0f, l.colour.g / 255.0f, l.colour.b / 255.0f, 1});
      o->renderer()->sortingLayer = l.layer;
      o->renderer()->sortingOrder = l.order;
    }
  Draw();
  for (auto& s : stacks) ExpectColour(s.at, s.top, s.what);
}

TEST_F(Rendering, OnlyActiveObjectsWithEnabledRenderersAreDrawn) {
  SceneObject* parent = scene.Create("parent");
  parent->SetActive(false);
  SceneObject* child = scene.Create("child", parent);
  auto& r = child->AddRenderer();
  r.sprite.rect = {0, 0, 60, 60};
  r.color = {1, 0, 0, 1};
  SceneObject* off = Solid("off", {1, 2}, {60, 60}, {1, 0, 0, 1});
  off->renderer()->enabled = false;
  Draw();
  ExpectColour({0, 0}, kBlue, "under an inactive parent");
  ExpectColour({1, 2}, kBlue, "a disabled renderer");
  parent->SetActive(true);
  Draw();
  ExpectColour({0, 0}, kRed, "once the parent is active");
}

TEST_F(Rendering, TheCameraPositionAndAspectMapTheWorldOntoTheWholePicture) {
  Solid("red", {0, 0}, {100, 100}, {1, 0, 0, 1});
  scene.camera().position = {1, 0, -10};
  Draw();
  // The square now sits one world unit left of the picture's centre.
  EXPECT_EQ(renderer.Pixels()[(100 * kW + 35) * 4], 255);
  EXPECT_EQ(renderer.Pixels()[(100 * kW + 70) * 4], 0);
  // A wider aspect squeezes the same world horizontally into the picture.
  scene.camera().position = {0, 0, -10};
  scene.camera().aspect = 1.2f;
  Draw();
  EXPECT_EQ(renderer.Pixels()[(100 * kW + 60 + 4) * 4], 255);  // 12.5 px per unit now
  EXPECT_EQ(renderer.Pixels()[(100 * kW + 60 + 8) * 4], 0);
}

TEST_F(Rendering, TexturesAreUploadedOnceAndDroppedWithTheirPicture) {
  auto tex = Halves(10, 10, kRed, kGreen);
  SceneObject* a = Textured("a", {-1, 0}, tex);
  Textured("b", {1, 0}, tex);
  Draw();
  EXPECT_EQ(renderer.cachedTextures(), 1u);
  Draw();
  EXPECT_EQ(renderer.cachedTextures(), 1u);
  a->Destroy();
  scene.Frame(0.01);
  scene.Clear();
  tex.reset();
  Draw();
  EXPECT_EQ(renderer.cachedTextures(), 0u);
}

TEST_F(Rendering, ATexturedEdgeDoesNotDarkenWhenScaledUp) {
  // A white dot on transparent black: smooth scaling must not blend toward black around it.
  auto dot = std::make_shared<Texture>();
  dot->width = dot->height = 4;
  dot->rgba.assign(4 * 4 * 4, 0);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x)
      for (int k = 0; k < 4; ++k) dot->rgba[(y * 4 + x) * 4 + k] = 255;
  SceneObject* o = Textured("dot", {0, 0}, dot);
  o->SetLocalScale({40, 40, 1});                    // 4 texels -> 1.6 world units -> 40 pixels
  scene.root(0)->renderer()->color = {1, 1, 1, 1};  // white background: any dark fringe shows
  Draw();
  for (int x = 40; x < 80; ++x) {
    const uint8_t* q = &pixels[(100 * kW + x) * 4];
    EXPECT_GE(q[0], 250) << "x " << x;
  }
}

TEST_F(Rendering, PicturesThatMeetAtAFractionOfAPixelLeaveNoGap) {
  // Twelve pieces of a line, each 3.25 pixels wide, laid edge to edge: a piece's position and
  // width must come to whole pixels from the same edges, or a background pixel shows between.
  constexpr int kPieces = 12;
  constexpr float kWidth = 0.13f;  // 10 texels at scale 1.3, 25 pixels per world unit
  const float left = -0.9f;
  for (int i = 0; i < kPieces; ++i) {
    SceneObject* o = Textured("piece", {left + (i + 0.5f) * kWidth, 0}, Halves(10, 10, kRed, kRed));
    o->SetLocalScale({1.3f, 1.3f, 1});
  }
  // The first frames stretch the pictures, later ones blit copies made at the drawn size.
  for (int frame = 0; frame < 4; ++frame) {
    Draw();
    const int y = kH / 2;
    const int x0 = int(scene.camera().WorldToScreen({left, 0}).x) + 1;
    const int x1 = int(scene.camera().WorldToScreen({left + kPieces * kWidth, 0}).x) - 1;
    for (int x = x0; x < x1; ++x) {
      const uint8_t* q = &pixels[(size_t(y) * kW + x) * 4];
      EXPECT_TRUE(q[0] > 200 && q[2] < 50) << "frame " << frame << ", a gap at x " << x;
    }
  }
}

// A w x h picture whose colour and cover change across it, so every blend shows in the result.
std::shared_ptr<Texture> Blob(int w, int h, Rgb c, bool opaque = false) {
  auto t = std::make_shared<Texture>();
  t->width = w, t->height = h, t->name = "blob";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      const int a = opaque ? 255 : std::clamp(int(300 * (0.5f - std::hypot(dx, dy))) + 90, 0, 255);
      t->rgba.insert(t->rgba.end(), {uint8_t((c.r + 7 * x) % 256), uint8_t((c.g + 5 * y) % 256),
                                     uint8_t(c.b), uint8_t(a)});
    }
  return t;
}

// A screen of 240 x 400 pixels, 50 pixels per world unit.
constexpr int kRedrawW = 240, kRedrawH = 400;
void RedrawScreen(Scene& scene) {
  scene.camera().pixelWidth = kRedrawW;
  scene.camera().pixelHeight = kRedrawH;
  scene.SetSortingLayers({"Default", "Top"});
}
SceneObject* AddPicture(Scene& scene, const char* name, Vec2 at, std::shared_ptr<Texture> tex) {
  SceneObject* o = scene.Create(name);
  o->SetPosition({at.x, at.y, 0});
  SpriteFrame& sprite = o->AddRenderer().sprite;
  sprite.texture = std::move(tex);
  sprite.pixelsPerUnit = 50;  // a texel a pixel
  return o;
}

TEST(RedrawingChanges, EveryFrameIsThePictureOfAWholeRedraw) {
  ResetAllState();
  constexpr int kW = kRedrawW, kH = kRedrawH;
  Scene scene;
  RedrawScreen(scene);
  auto add = [&](const char* name, Vec2 at, std::shared_ptr<Texture> tex) {
    return AddPicture(scene, name, at, std::move(tex));
  };
  add("background", {0, 0}, Blob(240, 400, {10, 40, 90}, true));
  // Overlapping tiles, as on the board.
  std::vector<SceneObject*> tiles;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 4; ++col)
      tiles.push_back(add("tile", {-1.5f + col * 0.95f, 3 - row * 1.2f},
                          Blob(60, 72, {uint8_t(40 * col), uint8_t(50 * row), 200})));
  SceneObject* turned = add("turned", {1.2f, -2.5f}, Blob(40, 30, {250, 200, 0}));
  turned->SetRotation(30);
  SceneObject* grown = add("grown", {-1.2f, -2.6f}, Blob(30, 30, {0, 250, 120}));
  grown->SetLocalScale({1.37f, 1.37f, 1});  // still at another size: drawn from a scaled copy
  SceneObject* solid = scene.Create("solid");
  solid->SetPosition({0, -3.2f, 0});
  solid->AddRenderer().sprite.rect = {0, 0, 80, 20};
  solid->renderer()->color = {1, 0.3f, 0.3f, 0.7f};
  SceneObject* mover = add("mover", {-2.2f, 2.4f}, Blob(50, 50, {255, 255, 255}));
  mover->renderer()->sortingLayer = "Top";
  const std::shared_ptr<Texture> other = Blob(60, 72, {255, 0, 255});
  SceneObject* spawned = nullptr;

  // What happens before each frame; the frames between them keep still.
  const std::vector<std::pair<int, std::function<void()>>> steps = {
      {8,
       [&] {
         mover->SetPosition({-1.4f, 2.1f, 0});
       }},
      {9,
       [&] {
         mover->SetPosition({-0.5f, 1.7f, 0});
       }},
      {10,
       [&] {
         mover->SetPosition({2.3f, -3.8f, 0});
       }},  // partly off the screen
      {12,
       [&] {
         tiles[5]->renderer()->color = {1, 1, 1, 0.5f};
       }},
      {13,
       [&] {
         tiles[6]->SetLocalScale({1.2f, 1.2f, 1});
       }},  // a selected tile grows
      {14,
       [&] {
         tiles[6]->SetLocalScale({1.25f, 1.25f, 1});
       }},
      {15, [&] { tiles[7]->SetRotation(10); }},
      {16, [&] { tiles[9]->SetActive(false); }},
      {18, [&] { tiles[9]->SetActive(true); }},
      {19, [&] { tiles[2]->renderer()->sortingOrder = 1; }},  // over its neighbours now
      {20, [&] { tiles[10]->renderer()->sprite.texture = other; }},
      {21, [&] { tiles[11]->Destroy(); }},
      {22,
       [&] {
         spawned = add("spawned", {0.3f, 0.2f}, Blob(70, 40, {0, 0, 0}));
       }},
      {23, [&] { spawned->renderer()->flipY = true; }},
      {24,
       [&] {
         grown->SetLocalScale({1.6f, 1.6f, 1});
       }},  // next to the turned one
      {25, [&] { turned->SetRotation(45); }},
      {26, [&] { solid->SetRotation(20); }},
      {29,
       [&] {
         mover->SetPosition({0.5f, -2.2f, 0});
       }},  // over a corner of the turned one
      {30,
       [&] {
         mover->SetPosition({0, -2.7f, 0});
       }},
      {34, [&] { scene.camera().orthographicSize *= 1.1f; }},
  };
  Renderer changes(kW, kH), whole(kW, kH);
  whole.SetRedrawChangesOnly(false);
  int partial = 0;
  for (int frame = 0, next = 0; frame < 38; ++frame) {
    for (; next < int(steps.size()) && steps[next].first == frame; ++next) steps[next].second();
    scene.Frame(0);
    changes.Draw(scene);
    whole.Draw(scene);
    ASSERT_EQ(changes.Pixels(), whole.Pixels()) << "frame " << frame;
    partial += changes.redrawnShare() < 0.5;
  }
  EXPECT_GT(partial, 25) << "most frames redraw only a part";
}

// Where an opaque picture is copied over all of a redrawn box the box is not cleared first; where
// it covers only part of one, or is faded, the clear colour must still show through.
TEST(RedrawingChanges, TheClearColourShowsWhereNoOpaquePictureCoversTheBox) {
  ResetAllState();
  Scene scene;
  RedrawScreen(scene);
  // The left half of the screen, and a little more.
  SceneObject* wall = AddPicture(scene, "wall", {-0.9f, 0}, Blob(140, 400, {10, 40, 90}, true));
  SceneObject* mover = AddPicture(scene, "mover", {-1.4f, 1}, Blob(50, 50, {255, 255, 255}));
  const std::vector<std::pair<int, std::function<void()>>> steps = {
      {3,
       [&] {
         mover->SetPosition({-0.6f, 1, 0});
       }},  // across the wall's edge
      {5,
       [&] {
         mover->SetPosition({1.5f, 1, 0});
       }},  // beside it
      {7,
       [&] {
         mover->SetPosition({-1.4f, -1, 0});
       }},
      {9,
       [&] {
         wall->renderer()->color = {1, 1, 1, 0.5f};
       }},
      {11,
       [&] {
         mover->SetPosition({-1.2f, -2, 0});
       }},
      {13,
       [&] {
         wall->SetLocalScale({1.3f, 1, 1});
       }},
      {15,
       [&] {
         mover->SetPosition({0.2f, -2, 0});
       }},
  };
  Renderer changes(kRedrawW, kRedrawH), whole(kRedrawW, kRedrawH);
  changes.SetClearColor({0.9f, 0.2f, 0.1f, 1});
  whole.SetClearColor({0.9f, 0.2f, 0.1f, 1});
  whole.SetRedrawChangesOnly(false);
  for (int frame = 0, next = 0; frame < 17; ++frame) {
    for (; next < int(steps.size()) && steps[next].first == frame; ++next) steps[next].second();
    scene.Frame(0);
    changes.Draw(scene);
    whole.Draw(scene);
    ASSERT_EQ(changes.Pixels(), whole.Pixels()) << "frame " << frame;
  }
}

}  // namespace
