/*
 * Paints shapes onto a canvas from their signed distance, which is negative inside and positive
 * outside. Every drawing function turns that distance into a coverage between 0 and 1 and leaves
 * the pixel loop to Cover, which asks the Paint for a colour and blends it. Later calls therefore
 * lie over earlier ones.
 */
#include "content/art/Fill.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Distances here are a few thousand pixels at most: no overflow for hypot to guard against.
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Samples at pixel centres within the box, clipped to the canvas, so a shape may hang over the
// edge or miss the canvas entirely. The box must hold every point with coverage above 0, or the
// shape is cut off; callers grow it for that.
template <class Coverage>
void Cover(Canvas& canvas, const Box& box, const Paint& paint, Coverage coverage) {
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
  int x1 = std::min(canvas.width(), static_cast<int>(std::ceil(box.x1)) + 1);
  int y1 = std::min(canvas.height(), static_cast<int>(std::ceil(box.y1)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      float c = coverage(cx, cy);
      if (c > 0) canvas.Blend(x, y, paint(cx, cy), c);
    }
  }
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}

Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float y) {
    float t = y1 != y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    return Mix(top, bottom, t);
  };
}

// Needs at least one colour. With three stops over 0 to 100, y = 75 gives f = 1.5, halfway between
// the second and third. At the bottom f is 2, and capping i at 1 keeps i + 1 inside the list.
Paint VerticalStops(float y0, float y1, std::vector<Rgba> stops) {
  return [=](float, float y) {
    if (stops.size() == 1) return stops[0];
    float t = y1 != y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    float f = t * (stops.size() - 1);
    size_t i = std::min(static_cast<size_t>(f), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], f - i);
  };
}

Paint HorizontalGradient(float x0, Rgba left, float x1, Rgba right) {
  return [=](float x, float) {
    float t = x1 != x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f;
    return Mix(left, right, t);
  };
}

// The radius must be above 0, as the distance is divided by it.
Paint RadialGradient(float cx, float cy, float radius, Rgba centre, Rgba edge) {
  return [=](float x, float y) {
    float t = std::clamp(Length(x - cx, y - cy) / radius, 0.0f, 1.0f);
    return Mix(centre, edge, t);
  };
}

void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float feather) {
  float f = std::max(feather, 0.01f);
  Cover(canvas, shape.bounds().Grown(f), paint, [&](float x, float y) {
    float d = shape.Distance(x, y);
    // Up to 1 the edge is one pixel wide whatever the feather. Above that it is centred on the
    // outline: feather 4 is full 2 pixels inside, half on the outline and gone 2 pixels outside.
    return f <= 1 ? std::clamp(0.5f - d, 0.0f, 1.0f) : 1 - Smooth((d + f / 2) / f);
  });
}

void Fill(Canvas& canvas, const Shape& shape, Rgba colour, float feather) {
  Fill(canvas, shape, Solid(colour), feather);
}

void Stroke(Canvas& canvas, const Shape& shape, Rgba colour, float width) {
  float half = width / 2;
  Cover(canvas, shape.bounds().Grown(half + 1), Solid(colour), [&](float x, float y) {
    return std::clamp(half + 0.5f - std::fabs(shape.Distance(x, y)), 0.0f, 1.0f);
  });
}

void Glow(Canvas& canvas, const Shape& shape, Rgba colour, float radius) {
  Cover(canvas, shape.bounds().Grown(radius + 1), Solid(colour), [&](float x, float y) {
    float d = shape.Distance(x, y);
    if (d <= 0) return 1.0f;
    float t = std::clamp(1 - d / radius, 0.0f, 1.0f);
    // Squaring makes the halo drop quickly: a quarter is left at half the radius.
    return t * t;
  });
}

void Shadow(Canvas& canvas, const Shape& shape, float dx, float dy, float blur, float alpha) {
  Fill(canvas, shape.Moved(dx, dy), Rgba{0.05f, 0.02f, 0.0f, alpha}, blur);
}

void Bevel(Canvas& canvas, const Shape& shape, float depth, float light, float shade) {
  // Inside the shape, fading in towards the edge that a copy moved by `depth` uncovers.
  auto band = [&](float offset) {
    // Reading the distance at y - offset is the same as moving the shape down by offset. Below a
    // flat top edge with depth 4, the light is full for 2 pixels, half at 4 and gone at 6.
    return [&shape, depth, offset](float x, float y) {
      float inside = std::clamp(0.5f - shape.Distance(x, y), 0.0f, 1.0f);
      return inside * Smooth(0.5f + shape.Distance(x, y - offset) / depth);
    };
  };
  if (light > 0) Cover(canvas, shape.bounds(), Solid({1, 1, 1, light}), band(depth));
  if (shade > 0) Cover(canvas, shape.bounds(), Solid({0.1f, 0.05f, 0, shade}), band(-depth));
}

}  // namespace art
