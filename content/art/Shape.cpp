/*
 * Builds regions as functions giving the signed distance from a point to an edge, each paired with
 * a box around the region. The factories make that function from geometry; the combining methods
 * wrap copies of existing fields in a new one, so a result stays valid after its operands are
 * gone. Sampling a composed shape therefore runs the whole chain of wrapped fields. Stroke widths
 * and growth both come from subtracting a constant from a distance.
 */
#include "content/art/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {
namespace {

// Distances here are a few thousand pixels at most: no overflow for hypot to guard against.
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

constexpr float kPi = 3.14159265358979f;

// Projects the point onto the line and clamps t to the segment, so past an end the distance is to
// the endpoint itself, which gives strokes their round caps. For a (0, 0), b (10, 0) and the point
// (13, 4), t is 1.3 clamped to 1 and the result is 5. When a equals b, t stays 0 and nothing is
// divided by zero.
float SegmentDistance(float px, float py, Point a, Point b) {
  float ex = b.x - a.x, ey = b.y - a.y;
  float wx = px - a.x, wy = py - a.y;
  float len2 = ex * ex + ey * ey;
  float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
  float dx = wx - ex * t, dy = wy - ey * t;
  return std::sqrt(dx * dx + dy * dy);
}

Box BoundsOf(const std::vector<Point>& points, float grow) {
  // Starts inside out so that the first point sets all four sides; an empty list leaves it
  // inverted.
  Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
          std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Point& p : points) {
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
  }
  return box.Grown(grow);
}

Box Join(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not meet give x0 > x1 or y0 > y1.
Box Overlap(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

Shape Shape::Circle(float cx, float cy, float radius) {
  return Shape([=](float x, float y) { return Length(x - cx, y - cy) - radius; },
               {cx - radius, cy - radius, cx + radius, cy + radius});
}

Shape Shape::Ellipse(float cx, float cy, float rx, float ry) {
  // Distance scaled by the smaller radius: close enough to true distance for antialiasing.
  float k = std::min(rx, ry);
  return Shape(
      [=](float x, float y) {
        float u = (x - cx) / rx, v = (y - cy) / ry;
        return (std::sqrt(u * u + v * v) - 1) * k;
      },
      {cx - rx, cy - ry, cx + rx, cy + ry});
}

Shape Shape::RoundRect(float x, float y, float w, float h, float radius) {
  float hx = w / 2, hy = h / 2, cx = x + hx, cy = y + hy;
  // Beyond half the shorter side the corner arcs would overlap.
  float r = std::clamp(radius, 0.0f, std::min(hx, hy));
  return Shape(
      [=](float px, float py) {
        // Measures from a box inset by r, then takes r off. In a 100 x 40 box with radius 10, the
        // centre gives qx -40 and qy -10, so outside is 0 and the distance is -10 - 10 = -20, the
        // gap to the nearest side.
        float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
        float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
      },
      {x, y, x + w, y + h});
}

Shape Shape::Segment(Point a, Point b, float halfWidth) {
  return Shape([=](float x, float y) { return SegmentDistance(x, y, a, b) - halfWidth; },
               BoundsOf({a, b}, halfWidth));
}

Shape Shape::Polyline(const std::vector<Point>& points, float halfWidth) {
  return Shape(
      [points, halfWidth](float x, float y) {
        float d = std::numeric_limits<float>::max();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
          d = std::min(d, SegmentDistance(x, y, points[i], points[i + 1]));
        }
        return d - halfWidth;
      },
      BoundsOf(points, halfWidth));
}

Shape Shape::Polygon(const std::vector<Point>& points) {
  return Shape(
      [points](float x, float y) {
        size_t n = points.size();
        float d = std::numeric_limits<float>::max();
        float sign = 1;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
          const Point& a = points[i];
          const Point& b = points[j];
          d = std::min(d, SegmentDistance(x, y, a, b));
          // Flips the sign for each edge that a ray going right from the point crosses, so an odd
          // count means inside, whichever way the corners wind. Using >= at one end and < at the
          // other keeps a corner shared by two edges from being counted twice.
          bool up = y >= a.y, down = y < b.y;
          bool left = (b.x - a.x) * (y - a.y) > (b.y - a.y) * (x - a.x);
          if ((up && down && left) || (!up && !down && !left)) sign = -sign;
        }
        return sign * d;
      },
      BoundsOf(points, 0));
}

Shape Shape::Arc(float cx, float cy, float radius, float halfWidth, float a0, float a1) {
  float r0 = a0 * kPi / 180, r1 = a1 * kPi / 180;
  if (r1 < r0) std::swap(r0, r1);
  Point e0{cx + radius * std::cos(r0), cy + radius * std::sin(r0)};
  Point e1{cx + radius * std::cos(r1), cy + radius * std::sin(r1)};
  return Shape(
      [=](float x, float y) {
        float angle = std::atan2(y - cy, x - cx);
        // Bring the angle into [r0, r0 + 2 pi) before testing the span.
        while (angle < r0) angle += 2 * kPi;
        while (angle >= r0 + 2 * kPi) angle -= 2 * kPi;
        // With a span of 170 to 190 degrees, a point at -175 has become 185 and passes. Outside
        // the span, the nearer end point gives the round cap.
        if (angle <= r1) return std::fabs(Length(x - cx, y - cy) - radius) - halfWidth;
        return std::min(Length(x - e0.x, y - e0.y), Length(x - e1.x, y - e1.y)) - halfWidth;
      },
      Box{cx - radius, cy - radius, cx + radius, cy + radius}.Grown(halfWidth));
}

Shape Shape::Star(float cx, float cy, float outer, float inner, int points) {
  std::vector<Point> corners;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    // Starts at -90 degrees, which is up because y grows downward; five points give ten corners 36
    // degrees apart.
    float angle = -kPi / 2 + i * kPi / points;
    corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return Polygon(corners);
}

Shape Shape::Union(const Shape& other) const {
  Field a = field_, b = other.field_;
  return Shape([a, b](float x, float y) { return std::min(a(x, y), b(x, y)); },
               Join(bounds_, other.bounds_));
}

Shape Shape::Intersect(const Shape& other) const {
  Field a = field_, b = other.field_;
  return Shape([a, b](float x, float y) { return std::max(a(x, y), b(x, y)); },
               Overlap(bounds_, other.bounds_));
}

Shape Shape::Minus(const Shape& other) const {
  Field a = field_, b = other.field_;
  // Negating a field swaps its inside and outside. Cutting only removes area, so the old box still
  // holds the result.
  return Shape([a, b](float x, float y) { return std::max(a(x, y), -b(x, y)); }, bounds_);
}

Shape Shape::Grown(float d) const {
  Field a = field_;
  // A negative d leaves the box as it was, which still holds the shrunken shape.
  return Shape([a, d](float x, float y) { return a(x, y) - d; }, bounds_.Grown(std::max(d, 0.0f)));
}

Shape Shape::Moved(float dx, float dy) const {
  Field a = field_;
  return Shape([a, dx, dy](float x, float y) { return a(x - dx, y - dy); },
               {bounds_.x0 + dx, bounds_.y0 + dy, bounds_.x1 + dx, bounds_.y1 + dy});
}

Shape Shape::Rotated(float degrees, float cx, float cy) const {
  Field a = field_;
  float r = degrees * kPi / 180, cs = std::cos(r), sn = std::sin(r);
  std::vector<Point> corners;
  for (Point p : {Point{bounds_.x0, bounds_.y0}, Point{bounds_.x1, bounds_.y0},
                  Point{bounds_.x0, bounds_.y1}, Point{bounds_.x1, bounds_.y1}}) {
    float dx = p.x - cx, dy = p.y - cy;
    corners.push_back({cx + dx * cs - dy * sn, cy + dx * sn + dy * cs});
  }
  return Shape(
      [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        // The sample is turned back into the unrotated shape, by the opposite of the turn given to
        // the box corners above.
        return a(cx + dx * cs + dy * sn, cy - dx * sn + dy * cs);
      },
      BoundsOf(corners, 0));
}

Shape Shape::Placed(float s, float dx, float dy) const {
  Field a = field_;
  // The field answers in unscaled pixels, so its distance is multiplied by s: at s = 2, a point 6
  // pixels outside reads 3 and returns 6. s must be positive, since it divides the coordinates and
  // its sign would swap inside and outside.
  return Shape(
      [=](float x, float y) { return a((x - dx) / s, (y - dy) / s) * s; },
      {bounds_.x0 * s + dx, bounds_.y0 * s + dy, bounds_.x1 * s + dx, bounds_.y1 * s + dy});
}

}  // namespace art
