/*
 * Builds the white button symbols, each as a single merged shape in the 100 x 100 icon space.
 * SymbolLayers picks the shape function for an icon and White wraps the result in one layer. Gaps
 * and holes are cut out of the shape itself, since one colour leaves no other way to separate
 * parts. The struck-out note starts from the plain one, and the cup from the outline of the
 * coloured trophy.
 */
#include <cmath>

#include "content/art/IconLayers.h"

namespace art {
namespace {

// One layer means one gradient over the height of the whole symbol; separate layers would each
// start again from white.
IconLayer White(Shape shape) {
  return {std::move(shape), Hex(0xFFFFFF), Hex(0xE4EDF7), Hex(0, 0), 0};
}

Shape Play() { return Shape::Polygon({{36, 27}, {74, 50}, {36, 73}}).Grown(7); }

Shape Question() {
  // 400 is 40 degrees past a full turn, which keeps the end angle above the start.
  Shape hook = Shape::Arc(50, 36, 16, 7.5f, 175, 400);
  // The point where the hook ends, about (62.3, 46.3), so the tail starts on it. It repeats the
  // arc's centre, radius and end angle, and must change with them.
  Point end{50 + 16 * std::cos(40 * 3.14159265f / 180), 36 + 16 * std::sin(40 * 3.14159265f / 180)};
  return hook.Union(Shape::Polyline({end, {50, 58}, {50, 63}}, 7.5f))
      .Union(Shape::Circle(50, 80, 8));
}

// The three bars stand on one line at y 84: 50 + 34, 18 + 66 and 36 + 48.
Shape Leaderboard() {
  return Shape::RoundRect(17, 50, 19, 34, 4)
      .Union(Shape::RoundRect(40.5f, 18, 19, 66, 4))
      .Union(Shape::RoundRect(64, 36, 19, 48, 4));
}

Shape Music() {
  // Each head is tilted about its own centre at the origin and moved afterwards; moving it first
  // would swing it around the origin.
  Shape heads = Shape::Ellipse(0, 0, 12, 9)
                    .Rotated(-20, 0, 0)
                    .Moved(32, 73)
                    .Union(Shape::Ellipse(0, 0, 12, 9).Rotated(-20, 0, 0).Moved(70, 64));
  Shape stems = Shape::Segment({41, 71}, {41, 24}, 4).Union(Shape::Segment({79, 62}, {79, 15}, 4));
  Shape beam = Shape::Polygon({{37, 20}, {83, 10}, {83, 24}, {37, 34}}).Grown(1.5f);
  return heads.Union(stems).Union(beam);
}

Shape Speaker() {
  Shape body =
      Shape::Polygon({{16, 38}, {32, 38}, {52, 20}, {52, 80}, {32, 62}, {16, 62}}).Grown(3);
  return body.Union(Shape::Arc(52, 50, 15, 4.5f, -45, 45))
      .Union(Shape::Arc(52, 50, 29, 4.5f, -50, 50));
}

// The note with a bar struck through it, cut free of the note so it reads on its own.
Shape MusicOff() {
  const Shape bar = Shape::Segment({14, 14}, {86, 86}, 5);
  // The cut has to come before the union, or it would take the bar away as well.
  return Music().Minus(bar.Grown(5)).Union(bar);
}

// The speaker's body with a cross where its waves were.
Shape SpeakerOff() {
  // The same body as in Speaker, 6 units further left to make room for the cross.
  Shape body =
      Shape::Polygon({{10, 38}, {26, 38}, {46, 20}, {46, 80}, {26, 62}, {10, 62}}).Grown(3);
  return body.Union(Shape::Segment({60, 36}, {86, 64}, 4.5f))
      .Union(Shape::Segment({60, 64}, {86, 36}, 4.5f));
}

Shape Feedback() {
  Shape bubble = Shape::RoundRect(12, 18, 76, 52, 18)
                     .Union(Shape::Polygon({{26, 60}, {44, 64}, {22, 86}}).Grown(2));
  return bubble.Minus(Shape::Circle(33, 44, 6))
      .Minus(Shape::Circle(50, 44, 6))
      .Minus(Shape::Circle(67, 44, 6));
}

// Each figure is a head over the upper half of an ellipse. The front one, grown by 5, is cut from
// the back one to leave a gap between them.
Shape Social() {
  Shape front =
      Shape::Circle(40, 36, 13)
          .Union(Shape::Ellipse(40, 82, 27, 26).Intersect(Shape::RoundRect(0, 0, 100, 82, 0)));
  Shape back =
      Shape::Circle(67, 32, 11)
          .Union(Shape::Ellipse(69, 74, 23, 23).Intersect(Shape::RoundRect(0, 0, 100, 74, 0)));
  return front.Union(back.Minus(front.Grown(5)));
}

Shape Pause() {
  return Shape::RoundRect(27, 20, 17, 60, 5).Union(Shape::RoundRect(56, 20, 17, 60, 5));
}

Shape Refresh() {
  // An arc from a0 to a1 degrees with a triangle across its end: two corners 12 inside and outside
  // the ring, the tip 15 further along. For a1 = 320 the arc ends near (70.7, 32.6) and the tip
  // lies near (80.3, 44.1).
  auto arrow = [](float a0, float a1) {
    float r = 27, rad = a1 * 3.14159265f / 180;
    float tx = -std::sin(rad), ty = std::cos(rad);  // direction of travel at the end, clockwise
    float ex = 50 + r * std::cos(rad), ey = 50 + r * std::sin(rad);
    float nx = std::cos(rad), ny = std::sin(rad);
    Shape head = Shape::Polygon({{ex + nx * 12, ey + ny * 12},
                                 {ex + tx * 15, ey + ty * 15},
                                 {ex - nx * 12, ey - ny * 12}})
                     .Grown(1.5f);
    return Shape::Arc(50, 50, r, 6, a0, a1).Union(head);
  };
  // Two arcs of 120 degrees, half a turn apart, leave gaps of 60 for the arrowheads.
  return arrow(200, 320).Union(arrow(20, 140));
}

// A house: a roof with eaves over a body with its door cut out.
Shape Home() {
  Shape roof = Shape::Polygon({{50, 14}, {88, 50}, {12, 50}}).Grown(3);
  Shape chimney = Shape::RoundRect(63, 18, 11, 22, 2);
  Shape body = Shape::RoundRect(24, 44, 52, 42, 4);
  Shape door = Shape::RoundRect(42, 60, 16, 26, 4);
  return roof.Union(chimney).Union(body).Minus(door);
}

}  // namespace

std::vector<IconLayer> SymbolLayers(Icon icon) {
  switch (icon) {
    case Icon::kPlay:
      return {White(Play())};
    case Icon::kQuestion:
      return {White(Question())};
    case Icon::kLeaderboard:
      return {White(Leaderboard())};
    case Icon::kMusic:
      return {White(Music())};
    case Icon::kSpeaker:
      return {White(Speaker())};
    case Icon::kMusicOff:
      return {White(MusicOff())};
    case Icon::kSpeakerOff:
      return {White(SpeakerOff())};
    case Icon::kFeedback:
      return {White(Feedback())};
    case Icon::kSocial:
      return {White(Social())};
    case Icon::kPause:
      return {White(Pause())};
    case Icon::kRefresh:
      return {White(Refresh())};
    case Icon::kHome:
      return {White(Home())};
    case Icon::kCup:
      // The star has the same numbers as the one painted on the coloured trophy, here as a hole.
      return {White(TrophyShape().Minus(Shape::Star(50, 36, 10, 4.5f, 5)))};
    default:
      return {};
  }
}

}  // namespace art
