/*
 * Draws the 23 substitute tile pictures from plain geometry, without any font. Outline gives the
 * shape for an index in coordinates that reach about 1 either side of the centre, and the loop in
 * MakeFallbackPictures scales it, places it and paints it with the colour of the same index. The
 * position in the returned list is therefore the picture's number, and reordering cases or colours
 * changes which picture a number shows. Nothing is cached here: a new call draws them all again.
 */
#include "content/art/FallbackPictures.h"

#include <cmath>
#include <string>

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/TileArt.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;

// Corners of a regular polygon round (0, 0). Since y grows downward, taking off 90 degrees puts
// the first corner straight up, and the rest follow clockwise on screen. Five corners at radius
// 0.95 start at (0, -0.95) and go on to about (0.90, -0.29).
std::vector<Point> Regular(int corners, float radius, float turnDegrees) {
  std::vector<Point> points;
  for (int i = 0; i < corners; ++i) {
    float a = (turnDegrees - 90) * kPi / 180 + i * 2 * kPi / corners;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

// The outlines in a unit space: centre (0, 0), about one unit across, y downward.
Shape Outline(int k) {
  switch (k) {
    case 0:
      return Shape::Circle(0, 0, 0.9f);
    case 1:
      return Shape::RoundRect(-0.78f, -0.78f, 1.56f, 1.56f, 0.22f);
    case 2:
      // Growing the sharp triangle slightly rounds its corners; case 14 is the same one upside
      // down.
      return Shape::Polygon({{0, -0.95f}, {0.95f, 0.75f}, {-0.95f, 0.75f}}).Grown(0.04f);
    case 3:
      return Shape::Polygon({{0, -1}, {0.75f, 0}, {0, 1}, {-0.75f, 0}});
    case 4:
      return Shape::Star(0, 0.05f, 1.0f, 0.45f, 5);
    case 5:
      return Shape::Polygon({{-0.85f, -0.9f},
                             {0.85f, -0.9f},
                             {0.12f, 0},
                             {0.85f, 0.9f},
                             {-0.85f, 0.9f},
                             {-0.12f, 0}});
    case 6: {
      // At y = -0.12 the two discs reach x = 0.886 either side, so the triangle, starting at 0.88,
      // continues their curve without a visible step.
      Shape lobes = Shape::Circle(-0.42f, -0.3f, 0.5f).Union(Shape::Circle(0.42f, -0.3f, 0.5f));
      return lobes.Union(Shape::Polygon({{-0.88f, -0.12f}, {0.88f, -0.12f}, {0, 0.92f}}));
    }
    case 7:
      return Shape::RoundRect(-0.3f, -0.9f, 0.6f, 1.8f, 0.1f)
          .Union(Shape::RoundRect(-0.9f, -0.3f, 1.8f, 0.6f, 0.1f));
    case 8:
      // The cutting disc lies 0.49 off centre and reaches 1.21, past the 0.9 edge, so the ring
      // opens into a crescent, about 0.67 thick at its widest.
      return Shape::Circle(0, 0, 0.9f).Minus(Shape::Circle(0.42f, -0.25f, 0.72f));
    case 9:
      return Shape::Circle(0, 0, 0.9f).Minus(Shape::Circle(0, 0, 0.5f));
    case 10:
      return Shape::Polygon(Regular(5, 0.95f, 0));
    case 11:
      return Shape::Star(0, 0, 1.0f, 0.3f, 4);
    case 12:
      return Shape::Circle(0, 0.3f, 0.62f)
          .Union(Shape::Polygon({{0, -1}, {0.55f, 0.0f}, {-0.55f, 0.0f}}));
    case 13:
      return Shape::Polygon({{0.2f, -1},
                             {-0.6f, 0.15f},
                             {-0.05f, 0.15f},
                             {-0.25f, 1},
                             {0.6f, -0.2f},
                             {0.05f, -0.2f}});
    case 14:
      return Shape::Polygon({{-0.95f, -0.75f}, {0.95f, -0.75f}, {0, 0.95f}}).Grown(0.04f);
    case 15:
      return Shape::RoundRect(-0.85f, -0.85f, 1.7f, 1.7f, 0.25f)
          .Minus(Shape::RoundRect(-0.42f, -0.42f, 0.84f, 0.84f, 0.08f));
    case 16:
      return Shape::Polygon({{0, -1},
                             {0.85f, -0.1f},
                             {0.35f, -0.1f},
                             {0.35f, 0.95f},
                             {-0.35f, 0.95f},
                             {-0.35f, -0.1f},
                             {-0.85f, -0.1f}});
    case 17:
      return Shape::Segment({-0.68f, -0.68f}, {0.68f, 0.68f}, 0.26f)
          .Union(Shape::Segment({0.68f, -0.68f}, {-0.68f, 0.68f}, 0.26f));
    case 18:
      // The gaps between bars are 0.22, about 4.2 design pixels at the final radius of 19. That
      // leaves a slit even after the dark rims take 1.5 from each side.
      return Shape::RoundRect(-0.85f, -0.85f, 1.7f, 0.42f, 0.21f)
          .Union(Shape::RoundRect(-0.85f, -0.21f, 1.7f, 0.42f, 0.21f))
          .Union(Shape::RoundRect(-0.85f, 0.43f, 1.7f, 0.42f, 0.21f));
    case 19:
      // The rectangle ends at y = 0.35, the disc's centre line, so just the upper half of the disc
      // remains.
      return Shape::Circle(0, 0.35f, 0.95f).Intersect(Shape::RoundRect(-1, -0.6f, 2, 0.95f, 0));
    case 20:
      return Shape::Segment({-0.55f, 0}, {0.55f, 0}, 0.42f);
    case 21:
      // The discs stay 0.09 to 0.1 apart, under 2 design pixels once placed, so their dark rims
      // merge while the coloured fills stay separate.
      return Shape::Circle(0, -0.45f, 0.45f)
          .Union(Shape::Circle(-0.5f, 0.4f, 0.45f))
          .Union(Shape::Circle(0.5f, 0.4f, 0.45f));
    // Index 22, and any index without a case: raising kTilePictureCount alone would repeat this
    // outline.
    default:
      return Shape::Polygon({{-0.9f, -0.55f},
                             {-0.45f, -0.05f},
                             {0, -0.75f},
                             {0.45f, -0.05f},
                             {0.9f, -0.55f},
                             {0.75f, 0.7f},
                             {-0.75f, 0.7f}});
  }
}

// One colour per outline, placed so that outlines that overlap most differ most in lightness.
const Rgba kColours[kTilePictureCount] = {
    Hex(0x3E2723), Hex(0xFF7043), Hex(0xC0CA33), Hex(0x004D40), Hex(0x827717), Hex(0x00897B),
    Hex(0x283593), Hex(0x2E7D32), Hex(0x1E88E5), Hex(0xAB47BC), Hex(0x8E24AA), Hex(0x607D8B),
    Hex(0xB71C1C), Hex(0xF48FB1), Hex(0xD81B60), Hex(0x1A237E), Hex(0x43A047), Hex(0xEC407A),
    Hex(0x5E35B1), Hex(0xE53935), Hex(0x26C6DA), Hex(0x8D6E63), Hex(0x263238),
};

}  // namespace

std::vector<std::shared_ptr<engine::Texture>> MakeFallbackPictures() {
  std::vector<std::shared_ptr<engine::Texture>> pictures;
  int size = static_cast<int>(Px(kTileTextureDesign));
  // The centre is 2 design pixels above the texture's middle, matching the emoji pictures. A point
  // at (0, -1) lands 21 above the middle and one at (0, 1) lands 17 below.
  float radius = Px(19), cx = size / 2.0f, cy = size / 2.0f - Px(2);
  for (int k = 0; k < kTilePictureCount; ++k) {
    Shape shape = Outline(k).Placed(radius, cx, cy);
    Rgba base = kColours[k];
    Canvas canvas(size, size);
    Shadow(canvas, shape, 0, Px(1.5f), Px(2.5f), 0.3f);
    // Painted before the coloured fill, which covers all of it but a rim 1.5 design pixels wide.
    Fill(canvas, shape.Grown(Px(1.5f)), Shade(base, -0.55f));
    Fill(canvas, shape,
         VerticalStops(cy - radius, cy + radius, {Shade(base, 0.45f), base, Shade(base, -0.2f)}));
    Bevel(canvas, shape, Px(3), 0.45f, 0.15f);
    pictures.push_back(canvas.ToTexture("TilePicture_shape" + std::to_string(k)));
  }
  return pictures;
}

}  // namespace art
