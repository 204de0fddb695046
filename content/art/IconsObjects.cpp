/*
 * Builds the coloured object icons as stacks of layers, each one a shape in the 100 x 100 icon
 * space with its own gradient and an optional rim. ObjectLayers picks a builder by icon, and the
 * builder joins, clips, cuts and grows primitives and returns the layers back to front, so a later
 * layer covers an earlier one. Nothing is drawn or cached here. TrophyShape merges the trophy's
 * parts into one outline, which the symbol icons reuse.
 */
#include <cmath>

#include "content/art/IconLayers.h"

namespace art {
namespace {

IconLayer Painted(Shape shape, Rgba top, Rgba bottom, Rgba edge, float edgeWidth = 3.5f) {
  return {std::move(shape), top, bottom, edge, edgeWidth};
}

// The parts meet by their numbers: the bowl reaches down to y 53, the stem runs from 52 to 72, and
// the base from 72 to 86. Moving one part means moving its neighbours.
struct TrophyParts {
  // The clip starts at y 28 and keeps the lower half of the circle. The circle's diameter equals
  // the band's width, so the sides run on into the bowl.
  Shape cup = Shape::RoundRect(25, 14, 50, 14, 3)
                  .Union(Shape::Circle(50, 28, 25).Intersect(Shape::RoundRect(0, 28, 100, 40, 0)));
  Shape handles =
      Shape::Arc(25, 36, 11, 4.5f, 90, 270).Union(Shape::Arc(75, 36, 11, 4.5f, -90, 90));
  Shape stem = Shape::Polygon({{45, 52}, {55, 52}, {58, 72}, {42, 72}});
  Shape base = Shape::RoundRect(28, 72, 44, 14, 4);
};

std::vector<IconLayer> Trophy() {
  Rgba top = Hex(0xFFF08A), bottom = Hex(0xF29A00), edge = Hex(0x7A3E00);
  // The names bind in the order of the fields, and all four have the same type, so reordering
  // TrophyParts would swap the parts without a compile error.
  const auto [cup, handles, stem, base] = TrophyParts{};
  return {Painted(handles, top, bottom, edge), Painted(stem, top, bottom, edge),
          Painted(base, Hex(0xC9863F), Hex(0x8A4F1E), edge), Painted(cup, top, bottom, edge),
          Painted(Shape::Star(50, 36, 10, 4.5f, 5), Hex(0xFFFFFF), Hex(0xFFE9A8), Hex(0, 0), 0)};
}

// Both strokes are one shape, so the white rim follows the outer outline and does not cross the
// middle.
std::vector<IconLayer> Cross() {
  Shape x = Shape::Segment({24, 24}, {76, 76}, 10).Union(Shape::Segment({76, 24}, {24, 76}, 10));
  return {Painted(x, Hex(0xFF6A55), Hex(0xD4180C), Hex(0xFFFFFF), 5)};
}

std::vector<IconLayer> ShopBag() {
  // Angles are in degrees with y downward, so 180 to 360 is the upper half. Its ends at y 38 lie
  // under the bag, whose top edge grows up to 34.
  Shape handle = Shape::Arc(50, 38, 15, 4.5f, 180, 360);
  Shape bag = Shape::Polygon({{22, 38}, {78, 38}, {82, 82}, {18, 82}}).Grown(4);
  return {Painted(handle, Hex(0xFFD2B0), Hex(0xC2562A), Hex(0x6E2410)),
          Painted(bag, Hex(0xFFA36B), Hex(0xE8453C), Hex(0x6E2410)),
          Painted(Shape::Star(50, 62, 12, 5.5f, 5), Hex(0xFFFFFF), Hex(0xFFE3C8), Hex(0, 0), 0)};
}

// The parts are laid out upright and turned by the same angle about the same point; a different
// turn for one would pull the hammer apart.
std::vector<IconLayer> Hammer() {
  Shape handle = Shape::Segment({50, 40}, {50, 90}, 7).Rotated(35, 50, 50);
  Shape head = Shape::RoundRect(22, 16, 56, 24, 5).Rotated(35, 50, 50);
  Shape band = Shape::RoundRect(40, 14, 20, 28, 3).Rotated(35, 50, 50);
  return {Painted(handle, Hex(0xE8A25A), Hex(0x9C5A22), Hex(0x4A2408)),
          Painted(head, Hex(0xF2F6FA), Hex(0x8593A6), Hex(0x2E3540)),
          Painted(band, Hex(0xC6D0DC), Hex(0x6B788A), Hex(0, 0), 0)};
}

std::vector<IconLayer> Magnifier() {
  Shape handle = Shape::Segment({60, 60}, {77, 77}, 8.5f);
  Shape ring = Shape::Circle(42, 42, 27).Minus(Shape::Circle(42, 42, 18));
  // Half a unit wider than the ring's hole, so no gap shows between them; the ring is painted
  // later and hides the overlap.
  Shape glass = Shape::Circle(42, 42, 18.5f);
  return {Painted(handle, Hex(0xE0584A), Hex(0x9E1F1F), Hex(0x4A0E0E)),
          Painted(glass, Hex(0xE8FBFF, 0.9f), Hex(0x8FD8F2, 0.9f), Hex(0, 0), 0),
          Painted(ring, Hex(0xF4F7FA), Hex(0x7E8A9A), Hex(0x2E3540)),
          Painted(Shape::Arc(42, 42, 11, 3, 200, 260), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0, 0), 0)};
}

std::vector<IconLayer> Gem() {
  Rgba edge = Hex(0x0E2A78);
  Shape whole = Shape::Polygon({{16, 36}, {32, 16}, {68, 16}, {84, 36}, {50, 86}});
  Shape table = Shape::Polygon({{34, 20}, {66, 20}, {74, 35}, {26, 35}});
  Shape left = Shape::Polygon({{22, 38}, {44, 38}, {50, 78}});
  Shape right = Shape::Polygon({{56, 38}, {78, 38}, {50, 78}});
  return {Painted(whole, Hex(0x7FE9FF), Hex(0x1560D8), edge),
          Painted(table, Hex(0xE6FCFF), Hex(0x9BEBFF), Hex(0, 0), 0),
          Painted(left, Hex(0x9BEEFF, 0.8f), Hex(0x3C9BF0, 0.8f), Hex(0, 0), 0),
          Painted(right, Hex(0x2E7FE8, 0.8f), Hex(0x103F9E, 0.8f), Hex(0, 0), 0)};
}

std::vector<IconLayer> Heart() {
  // The lobes reach down and narrow to about x 15.8 at y 46, which is where the triangle takes
  // over.
  Shape lobes = Shape::Circle(33, 38, 19).Union(Shape::Circle(67, 38, 19));
  Shape heart = lobes.Union(Shape::Polygon({{15.5f, 46}, {84.5f, 46}, {50, 84}}).Grown(2));
  return {Painted(heart, Hex(0xFF8A9A), Hex(0xD9102E), Hex(0x6E0616)),
          Painted(Shape::Ellipse(32, 34, 8, 5).Rotated(-35, 32, 34), Hex(0xFFFFFF, 0.85f),
                  Hex(0xFFFFFF, 0.6f), Hex(0, 0), 0)};
}

std::vector<IconLayer> Clock() {
  Shape bells = Shape::Circle(26, 22, 10).Union(Shape::Circle(74, 22, 10));
  Shape rim = Shape::Circle(50, 54, 36);
  Shape face = Shape::Circle(50, 54, 28);
  Shape hands =
      Shape::Segment({50, 54}, {50, 34}, 3.5f).Union(Shape::Segment({50, 54}, {64, 62}, 3.5f));
  return {Painted(bells, Hex(0xFFD45C), Hex(0xE08A00), Hex(0x6E2A00)),
          Painted(rim, Hex(0xFF6A55), Hex(0xC81E12), Hex(0x5E0A06)),
          Painted(face, Hex(0xFFFFFF), Hex(0xE9EEF4), Hex(0, 0), 0),
          Painted(hands, Hex(0x3A3F4A), Hex(0x1E222A), Hex(0, 0), 0),
          Painted(Shape::Circle(50, 54, 5), Hex(0xFF5A3C), Hex(0xC81E12), Hex(0, 0), 0)};
}

std::vector<IconLayer> Star() {
  Shape star = Shape::Star(50, 54, 40, 19, 5).Grown(4);
  return {Painted(star, Hex(0xFFF4A0), Hex(0xFFA800), Hex(0x7A3E00))};
}

}  // namespace

Shape TrophyShape() {
  const TrophyParts p;
  return p.cup.Union(p.handles).Union(p.stem).Union(p.base);
}

// An icon with no case here, a button symbol included, gets an empty list.
std::vector<IconLayer> ObjectLayers(Icon icon) {
  switch (icon) {
    case Icon::kTrophy:
      return Trophy();
    case Icon::kCross:
      return Cross();
    case Icon::kShopBag:
      return ShopBag();
    case Icon::kHammer:
      return Hammer();
    case Icon::kMagnifier:
      return Magnifier();
    case Icon::kGem:
      return Gem();
    case Icon::kHeart:
      return Heart();
    case Icon::kClock:
      return Clock();
    case Icon::kStar:
      return Star();
    default:
      return {};
  }
}

}  // namespace art
