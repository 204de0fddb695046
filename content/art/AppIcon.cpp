#include "content/art/AppIcon.h"

#include <algorithm>

#include "content/art/DrawLink.h"
#include "content/art/Fill.h"
#include "content/art/TileArt.h"

namespace art {
namespace {

// Two cherries on their stems with a leaf, centred on (cx, cy), about 2 r across.
void Cherries(Canvas& canvas, float cx, float cy, float r) {
  Rgba stem = Hex(0x4E7A22);
  float stemHalf = std::max(0.06f * r, 0.45f);
  Point top{cx + 0.12f * r, cy - 0.86f * r};
  Fill(canvas,
       Shape::Polyline({{cx - 0.38f * r, cy}, {cx - 0.2f * r, cy - 0.5f * r}, top}, stemHalf),
       stem);
  Fill(canvas,
       Shape::Polyline({{cx + 0.5f * r, cy + 0.12f * r}, {cx + 0.34f * r, cy - 0.4f * r}, top},
                       stemHalf),
       stem);
  Shape leaf = Shape::Ellipse(cx + 0.5f * r, cy - 0.78f * r, 0.36f * r, 0.15f * r)
                   .Rotated(-22, cx + 0.5f * r, cy - 0.78f * r);
  Fill(canvas, leaf.Grown(std::max(0.04f * r, 0.4f)), Shade(stem, -0.3f));
  Fill(canvas, leaf, VerticalGradient(cy - 0.95f * r, Hex(0x9BDD55), cy - 0.6f * r, Hex(0x3F8F1F)));
  for (Point c : {Point{cx - 0.42f * r, cy + 0.4f * r}, Point{cx + 0.46f * r, cy + 0.5f * r}}) {
    float radius = 0.44f * r;
    Shape berry = Shape::Circle(c.x, c.y, radius);
    Fill(canvas, berry.Grown(std::max(0.05f * r, 0.5f)), Hex(0x6E0812));
    Fill(canvas, berry,
         VerticalStops(c.y - radius, c.y + radius, {Hex(0xFF6070), Hex(0xE0182D), Hex(0x9E0C1A)}));
    Fill(canvas,
         Shape::Ellipse(c.x - 0.3f * radius, c.y - 0.42f * radius, 0.36f * radius, 0.22f * radius)
             .Rotated(-30, c.x - 0.3f * radius, c.y - 0.42f * radius),
         Rgba{1, 1, 1, 0.7f});
  }
}

// A tile with its picture, the block's top-left at (x, y), scale canvas pixels per design pixel.
void PictureTile(Canvas& canvas, float x, float y, float scale) {
  DrawTileFace(canvas, x, y, scale, false);
  // Small icons need an outline of at least a pixel, or the tile melts into the desktop.
  if (scale < 1)
    Stroke(canvas,
           Shape::RoundRect(x, y, kTileBlockWidth * scale, kTileBlockHeight * scale, 10 * scale),
           Hex(0x8A5E30), 1);
  float faceHeight = (kTileBlockHeight - 4) * scale;
  Cherries(canvas, x + kTileBlockWidth * scale / 2, y + faceHeight / 2,
           0.36f * kTileBlockWidth * scale);
}

}  // namespace

Canvas MakeAppIcon(int size) {
  Canvas canvas(size, size);
  float s = static_cast<float>(size);
  // The block and its shadow (4.5 design pixels below it) fit the square with a small margin.
  constexpr float kBlockWithShadow = kTileBlockHeight + 4.5f;
  if (size < kAppIconDetailSize) {
    float scale = (s - 1) / kBlockWithShadow;
    PictureTile(canvas, (s - kTileBlockWidth * scale) / 2, 0.5f, scale);
    return canvas;
  }
  // Two tiles on a diagonal, the link running right from the first and down into the second.
  float scale = s * 0.39f / kTileBlockWidth;
  float w = kTileBlockWidth * scale, faceHeight = (kTileBlockHeight - 4) * scale;
  float margin = s * 0.05f;
  Point a{margin, margin + s * 0.03f};
  Point b{s - margin - w, s - margin - kBlockWithShadow * scale};
  float linkY = a.y + faceHeight / 2, linkX = b.x + w / 2;
  DrawLinkLine(canvas, {{a.x + w * 0.9f, linkY}, {linkX, linkY}, {linkX, b.y + faceHeight * 0.1f}},
               scale * 1.2f);
  PictureTile(canvas, a.x, a.y, scale);
  PictureTile(canvas, b.x, b.y, scale);
  return canvas;
}

}  // namespace art
