/*
 * Checks drawing by its numbers: colours are blended or shapes filled onto small canvases, then
 * read back as texture bytes or as pixel alpha. Shape tests compare summed alpha or signed
 * distance with plain geometry, and the blur test compares a blurred copy with its source. No test
 * shares state with another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ArtTestUtil.h"
#include "content/art/Canvas.h"
#include "content/art/Fill.h"

namespace {

using art::Canvas;
using art::Rgba;
using art::Shape;

// The engine uploads straight alpha: a translucent colour must keep its full channel values.
TEST(Canvas, TexturesHoldStraightAlpha) {
  struct Case {
    const char* what;
    std::vector<std::pair<Rgba, float>> layers;  // colour, coverage, drawn in order
    int r, g, b, a;
  };
  // Layers stack as coverage times colour alpha over what is there: two halves of green give 0.5 +
  // 0.5 * 0.5 = 0.75, stored as 191, while green itself stays 255.
  const Case cases[] = {
      {"half red on nothing", {{{1, 0, 0, 1}, 0.5f}}, 255, 0, 0, 128},
      {"translucent colour, full cover", {{{0, 0, 1, 0.25f}, 1}}, 0, 0, 255, 64},
      {"white then half black", {{{1, 1, 1, 1}, 1}, {{0, 0, 0, 1}, 0.5f}}, 128, 128, 128, 255},
      {"two halves of green", {{{0, 1, 0, 1}, 0.5f}, {{0, 1, 0, 1}, 0.5f}}, 0, 255, 0, 191},
      {"nothing", {}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(1, 1);
    for (auto [colour, coverage] : c.layers) canvas.Blend(0, 0, colour, coverage);
    auto t = canvas.ToTexture("t");
    const uint8_t* p = arttest::Pixel(*t, 0, 0);
    EXPECT_NEAR(p[0], c.r, 1);
    EXPECT_NEAR(p[1], c.g, 1);
    EXPECT_NEAR(p[2], c.b, 1);
    EXPECT_NEAR(p[3], c.a, 1);
  }
}

TEST(Canvas, TextureRoundTripKeepsPixels) {
  Canvas canvas(3, 2);
  canvas.Blend(0, 0, {0.2f, 0.4f, 0.6f, 1}, 1);
  canvas.Blend(2, 1, {1, 0.5f, 0, 1}, 0.4f);
  auto first = canvas.ToTexture("a");
  auto second = Canvas::FromTexture(*first).ToTexture("b");
  ASSERT_EQ(second->width, 3);
  ASSERT_EQ(second->height, 2);
  // One step of tolerance allows for rounding to bytes in each conversion; the pixel at 0.4
  // coverage checks that partial alpha survives the way back too.
  for (size_t i = 0; i < first->rgba.size(); ++i) EXPECT_NEAR(first->rgba[i], second->rgba[i], 1);
}

// Coverage summed over the canvas is the shape's area, whatever way round its outline runs.
TEST(Shapes, FilledAreaMatchesGeometry) {
  const float pi = 3.14159265f;
  struct Case {
    const char* what;
    Shape shape;
    float area;
  };
  // Areas follow from the parts: the rounded rect loses (4 - pi) * 8 * 8, about 55, at its
  // corners; the half arc is a band 6 wide and pi * 15 long plus two round ends that make one
  // circle of radius 3.
  const Case cases[] = {
      {"circle", Shape::Circle(32, 32, 20), pi * 400},
      {"rounded rect", Shape::RoundRect(10, 12, 40, 30, 8), 40 * 30 - (4 - pi) * 64},
      {"triangle clockwise", Shape::Polygon({{10, 10}, {50, 10}, {10, 50}}), 800},
      {"triangle anticlockwise", Shape::Polygon({{10, 10}, {10, 50}, {50, 10}}), 800},
      {"capsule", Shape::Segment({16, 32}, {48, 32}, 6), 32 * 12 + pi * 36},
      {"ring", Shape::Circle(32, 32, 20).Minus(Shape::Circle(32, 32, 10)), pi * 300},
      {"half arc", Shape::Arc(32, 32, 15, 3, 0, 180), pi * 15 * 6 + pi * 9},
      {"moved circle", Shape::Circle(0, 0, 10).Moved(30, 30), pi * 100},
      {"placed unit circle", Shape::Circle(0, 0, 1).Placed(12, 32, 32), pi * 144},
      {"circle turned about a point", Shape::Circle(44, 32, 8).Rotated(90, 32, 32), pi * 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas(64, 64);
    art::Fill(canvas, c.shape, Rgba{1, 1, 1, 1});
    float sum = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) sum += canvas.At(x, y).a;
    }
    EXPECT_NEAR(sum, c.area, c.area * 0.02f);
  }
}

TEST(Shapes, TurningMovesTheShapeClockwiseOnScreen) {
  // A dot right of the centre, turned 90 degrees clockwise on screen (y down), ends below it.
  Shape dot = Shape::Circle(44, 32, 3).Rotated(90, 32, 32);
  // Distance is negative inside: the dot's centre reads about -3, its radius, and the old place,
  // about 17 away, reads about 14.
  EXPECT_LT(dot.Distance(32, 44), -2.5f);
  EXPECT_GT(dot.Distance(44, 32), 5.0f);
}

TEST(Shapes, EdgesAreAntialiased) {
  Canvas canvas(64, 64);
  art::Fill(canvas, Shape::Circle(32.3f, 31.7f, 20), Rgba{1, 1, 1, 1});
  int partial = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      float a = canvas.At(x, y).a;
      partial += a > 0.1f && a < 0.9f;
    }
  }
  // Roughly one partly covered pixel per pixel of circumference.
  EXPECT_GT(partial, 60);
}

TEST(Canvas, BlurKeepsTotalCoverageAndSpreadsIt) {
  Canvas canvas(40, 40);
  // The square spans 15 to 25, leaving 15 empty pixels on each side, so the blur can spread
  // without losing coverage past the canvas edge.
  art::Fill(canvas, Shape::RoundRect(15, 15, 10, 10, 0), Rgba{1, 1, 1, 1});
  Canvas blurred = canvas.Blurred(3);
  float before = 0, after = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      before += canvas.At(x, y).a;
      after += blurred.At(x, y).a;
    }
  }
  EXPECT_NEAR(after, before, before * 0.01f);
  // This pixel lies just left of the square, where alpha was zero before the blur.
  EXPECT_GT(blurred.At(13, 20).a, 0.1f);
  EXPECT_LT(blurred.At(20, 20).a, 1.0f);
}

}  // namespace
