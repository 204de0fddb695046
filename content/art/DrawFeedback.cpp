/*
 * Draws the overlays for a wrong pair, a hint and the hammer's aim, plus the burst of its blow.
 * The three tile overlays start from the same TileCanvas and TileBlock, which makes them line up
 * with each other and with the tile face; the burst has a canvas of its own, sized by the caller.
 * Within each picture glows go down before the shapes they surround, so the shapes stay crisp. The
 * Make functions hand the drawing to PictureBook as a callback under a key.
 */
#include "content/art/DrawFeedback.h"

#include <cmath>
#include <vector>

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"
#include "content/art/TileArt.h"

namespace art {
namespace {

constexpr float kPi = 3.1415927f;

// The tile block as DrawFaceTexture places it on a tile-sized canvas.
Shape TileBlock() {
  // The offsets 5.5 and 4.5 are repeated as plain numbers in the gradients, the twinkle and the
  // brackets below, so moving the block means changing those too.
  return Shape::RoundRect(Px(5.5f), Px(4.5f), Px(kTileBlockWidth), Px(kTileBlockHeight), Px(10));
}

Canvas TileCanvas() {
  const int size = static_cast<int>(Px(kTileTextureDesign));
  return Canvas(size, size);
}

std::shared_ptr<engine::Texture> DrawWrongTileFlash() {
  Canvas canvas = TileCanvas();
  Shape block = TileBlock();
  Glow(canvas, block.Grown(Px(0.5f)), Hex(0xFF2A2A, 0.7f), Px(4));
  const float top = Px(4.5f), bottom = top + Px(kTileBlockHeight);
  // Both ends of the gradient are partly transparent, which lets the tile's picture show through
  // the red.
  Fill(canvas, block, VerticalGradient(top, Hex(0xFF6B5E, 0.5f), bottom, Hex(0xD81B1B, 0.62f)));
  Stroke(canvas, block, Hex(0xE00000), Px(2.6f));
  return canvas.ToTexture("WrongTileFlash");
}

std::shared_ptr<engine::Texture> DrawHintTileLook() {
  Canvas canvas = TileCanvas();
  Shape block = TileBlock();
  // Cutting the block shrunk by 4 out of the full block leaves a ring 4 design pixels wide that
  // lies wholly inside the tile's outline.
  Shape frame = block.Minus(block.Grown(-Px(4)));
  Fill(canvas, block, Hex(0x7FD3FF, 0.16f));
  Glow(canvas, frame, Hex(0x35B6FF, 0.85f), Px(5));
  Fill(canvas, frame, VerticalGradient(Px(4.5f), Hex(0x4FC3FF), Px(59.5f), Hex(0x1873E8)));
  Stroke(canvas, block.Grown(-Px(1.5f)), Hex(0xE9F8FF), Px(1.2f));
  // The twinkle at the top-right corner: a four-pointed light.
  const float cx = Px(5.5f + kTileBlockWidth - 3), cy = Px(4.5f + 3);
  // The small inner radius, 2.5 against 9, makes the points thin. The centre is 3 design pixels in
  // from the block's right and top edges, so the light reaches out past the corner.
  Shape twinkle = Shape::Star(cx, cy, Px(9), Px(2.5f), 4);
  Glow(canvas, twinkle, Hex(0xBFE9FF, 0.9f), Px(2.5f));
  Fill(canvas, twinkle, Hex(0xFFFFFF));
  return canvas.ToTexture("HintTileLook");
}

std::shared_ptr<engine::Texture> DrawHammerMark() {
  Canvas canvas = TileCanvas();
  Shape block = TileBlock();
  Fill(canvas, block, Hex(0xFF3B30, 0.3f));
  // Corner brackets, each an L of two round strokes just outside the block.
  const float x0 = Px(4), y0 = Px(3), x1 = Px(5.5f + kTileBlockWidth + 1.5f),
              y1 = Px(4.5f + kTileBlockHeight + 1.5f), arm = Px(16), half = Px(2.8f);
  const Point corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  for (const Point& c : corners) {
    // Each arm points towards the middle, 32 being half the tile canvas. The corner at (4, 3) gets
    // dx = dy = +16, so its bracket runs (20, 3), (4, 3), (4, 19); the opposite corner gets -16
    // for both.
    const float dx = c.x < Px(32) ? arm : -arm, dy = c.y < Px(32) ? arm : -arm;
    Shape bracket = Shape::Polyline({{c.x + dx, c.y}, c, {c.x, c.y + dy}}, half);
    Glow(canvas, bracket, Hex(0xFFFFFF, 0.8f), Px(1.5f));
    Fill(canvas, bracket, Hex(0xFF2D1F));
  }
  // A small cross at the centre, where the head lands.
  const float m = Px(32), s = Px(5);
  Shape cross = Shape::Segment({m - s, m}, {m + s, m}, Px(1.4f))
                    .Union(Shape::Segment({m, m - s}, {m, m + s}, Px(1.4f)));
  Fill(canvas, cross, Hex(0xFF2D1F, 0.9f));
  return canvas.ToTexture("HammerMark");
}

std::shared_ptr<engine::Texture> DrawHammerImpact(float size) {
  const float w = Px(size), c = w / 2;
  Canvas canvas(static_cast<int>(w), static_cast<int>(w));
  Shape burst = Shape::Star(c, c, w * 0.42f, w * 0.22f, 10);
  Glow(canvas, burst, Hex(0xFFD34D, 0.8f), w * 0.06f);
  Fill(canvas, burst, RadialGradient(c, c, w * 0.42f, Hex(0xFFFFFF), Hex(0xFFC21A)));
  Stroke(canvas, burst, Hex(0xE07A00), Px(1.5f));
  // Crack strokes between the burst's points, reaching past them.
  for (int k = 0; k < 5; ++k) {
    // Five directions, 72 degrees apart: 18, 90, 162, 234 and 306. Each crack runs from 0.18 to
    // 0.47 of the width from the centre, beyond the burst's 0.42 but short of the canvas edge at
    // 0.5.
    const float a = (k * 72 + 18) * kPi / 180;
    const Point from{c + std::cos(a) * w * 0.18f, c + std::sin(a) * w * 0.18f};
    const Point to{c + std::cos(a) * w * 0.47f, c + std::sin(a) * w * 0.47f};
    Fill(canvas, Shape::Segment(from, to, Px(1.2f)), Hex(0x7A3A00, 0.85f));
  }
  return canvas.ToTexture("HammerImpact");
}

}  // namespace

std::shared_ptr<engine::Texture> MakeWrongTileFlash() {
  return PictureBook::Get("wrong tile flash", [] { return DrawWrongTileFlash(); });
}

std::shared_ptr<engine::Texture> MakeHintTileLook() {
  return PictureBook::Get("hint tile look", [] { return DrawHintTileLook(); });
}

std::shared_ptr<engine::Texture> MakeHammerMark() {
  return PictureBook::Get("hammer mark", [] { return DrawHammerMark(); });
}

std::shared_ptr<engine::Texture> MakeHammerImpact(float size) {
  // The size belongs in the key because it changes the drawing; the tile overlays take no
  // arguments and need just a fixed name.
  return PictureBook::Get(Key("hammer impact", size), [&] { return DrawHammerImpact(size); });
}

}  // namespace art
