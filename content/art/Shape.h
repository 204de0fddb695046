#pragma once
#include <functional>
#include <vector>

namespace art {

struct Point {
  float x = 0, y = 0;
};

// An axis-aligned box in canvas pixels.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// A region given by its signed distance in pixels (negative inside) and a box that holds it.
// Coordinates are canvas pixels, y downward; a pixel's centre is at (x + 0.5, y + 0.5).
class Shape {
 public:
  using Field = std::function<float(float x, float y)>;

  Shape(Field field, Box bounds) : field_(std::move(field)), bounds_(bounds) {}

  float Distance(float x, float y) const { return field_(x, y); }
  const Box& bounds() const { return bounds_; }

  static Shape Circle(float cx, float cy, float radius);
  static Shape Ellipse(float cx, float cy, float rx, float ry);
  static Shape RoundRect(float x, float y, float w, float h, float radius);
  // A stroke of the given half width along the segment a-b, with round ends.
  static Shape Segment(Point a, Point b, float halfWidth);
  // A stroke along an open polyline, with round joins and ends.
  static Shape Polyline(const std::vector<Point>& points, float halfWidth);
  static Shape Polygon(const std::vector<Point>& points);
  // A round-ended stroke along the circle arc from angle a0 to a1 (degrees, clockwise on
  // screen from the +x axis).
  static Shape Arc(float cx, float cy, float radius, float halfWidth, float a0, float a1);
  // A star with the given number of points, the first one pointing up.
  static Shape Star(float cx, float cy, float outer, float inner, int points);

  Shape Union(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  Shape Minus(const Shape& other) const;
  // The shape grown by d pixels (shrunk when d is negative); corners become round.
  Shape Grown(float d) const;
  Shape Moved(float dx, float dy) const;
  // The shape turned by degrees (clockwise on screen) about (cx, cy).
  Shape Rotated(float degrees, float cx, float cy) const;
  // The shape scaled by s about the origin, then moved by (dx, dy).
  Shape Placed(float s, float dx, float dy) const;

 private:
  Field field_;
  Box bounds_;
};

}  // namespace art
