#include <memory>

#include "WidgetsFixture.h"
#include "common/GlyphArtSet.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/FontTemplates.h"
#include "display/UFont.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

const art::ArtSet& Glyphs() { return GlyphArtSet(); }

// One frame of the design screen (100 pixels per world unit) with a caption, a score counter
// and a gem counter, drawn by the engine's renderer.
class RenderFrameTest : public WidgetsFixture {
 protected:
  static constexpr int kW = 480, kH = 800;
  static constexpr uint8_t kClear[3] = {20, 20, 40};

  struct Box {
    int x0, y0, x1, y1;  // pixels, inclusive
  };
  struct Ink {
    int pixels = 0, area = 0;
    double r = 0, g = 0, b = 0;  // mean colour of the inked pixels
  };

  Box Around(Vec2 world, float halfW, float halfH) const {
    Vec2 a = scene.camera().WorldToScreen({world.x - halfW, world.y + halfH});
    Vec2 b = scene.camera().WorldToScreen({world.x + halfW, world.y - halfH});
    return {int(a.x), int(a.y), int(b.x), int(b.y)};
  }
  Ink InkIn(Box box) const {
    Ink ink;
    for (int y = box.y0; y <= box.y1; ++y)
      for (int x = box.x0; x <= box.x1; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * kW + x) * 4];
        ++ink.area;
        if (std::abs(p[0] - kClear[0]) + std::abs(p[1] - kClear[1]) + std::abs(p[2] - kClear[2]) <=
            6)
          continue;
        ++ink.pixels;
        ink.r += p[0], ink.g += p[1], ink.b += p[2];
      }
    if (ink.pixels) ink.r /= ink.pixels, ink.g /= ink.pixels, ink.b /= ink.pixels;
    return ink;
  }

  std::vector<uint8_t> pixels;
};

TEST_F(RenderFrameTest, ALabelAndCountersDrawWhereTheyAreLaidOut) {
  Renderer renderer(kW, kH);
  ASSERT_TRUE(renderer.ok());
  renderer.SetClearColor({kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1});

  SceneObject* title = scene.Create("title");
  title->SetPosition({0, 2, 0});
  UFont* label = templates::LabelTemplate(Glyphs()).Instantiate(title)->GetComponent<UFont>();
  label->init(0, "PAIR");

  templates::CounterSetup score;
  score.wei = 5;
  GameScoreScript* scoreCounter = templates::CounterTemplate(Glyphs(), score)
                                      .Instantiate(nullptr, {0, -1, 0})
                                      ->GetComponent<GameScoreScript>();
  scoreCounter->init();
  scoreCounter->setNumber(105);
  scoreCounter->setNumber(8);  // back down: the other positions are parked again

  templates::CounterSetup gems = score;
  gems.Name = "GemNum";
  GameScoreScript* gemCounter = templates::CounterTemplate(Glyphs(), gems)
                                    .Instantiate(nullptr, {0, -2.5f, 0})
                                    ->GetComponent<GameScoreScript>();
  gemCounter->init();
  gemCounter->setNumber(70);

  runner.Frame();
  renderer.Draw(scene);
  pixels = renderer.Pixels();
  ASSERT_EQ(pixels.size(), size_t(kW) * kH * 4);

  // The caption glyphs (near-white in a near-black rim, not the blue of the gem digits) fill
  // their box well.
  Ink caption = InkIn(Around({0, 2}, label->Width / 2, 0.15f));
  EXPECT_GT(caption.pixels, caption.area / 4);
  EXPECT_LT(caption.b, caption.r + 40);
  // Nothing draws between the caption and the counters, nor beside the caption.
  EXPECT_EQ(InkIn(Around({0, 0.6f}, 2.3f, 0.3f)).pixels, 0);
  EXPECT_EQ(InkIn(Around({label->Width / 2 + 0.6f, 2}, 0.3f, 0.15f)).pixels, 0);

  // The single 8 sits on the score counter; where a three-digit number's outer digits were,
  // the view is empty.
  float w = scoreCounter->numWidth;
  Ink eight = InkIn(Around({0, -1}, w / 2, 0.15f));
  EXPECT_GT(eight.pixels, eight.area / 5);
  EXPECT_GT(eight.r, eight.b + 40);
  EXPECT_EQ(InkIn(Around({-w * 1.25f, -1}, w / 4, 0.15f)).pixels, 0);
  EXPECT_EQ(InkIn(Around({w * 1.25f, -1}, w / 4, 0.15f)).pixels, 0);

  // The gem digits 7 and 0 are blue, one on each side of the gem counter's x.
  for (float x : {-w / 2, w / 2}) {
    Ink digit = InkIn(Around({x, -2.5f}, w / 3, 0.12f));
    EXPECT_GT(digit.pixels, digit.area / 5) << x;
    EXPECT_GT(digit.b, digit.r + 40) << x;
  }
}

}  // namespace
