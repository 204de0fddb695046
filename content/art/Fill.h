#pragma once
#include <functional>
#include <vector>

#include "content/art/ArtColor.h"
#include "content/art/Canvas.h"
#include "content/art/Shape.h"

namespace art {

// The colour of a fill at a canvas point.
using Paint = std::function<Rgba(float x, float y)>;

Paint Solid(Rgba c);
// Top colour at y0, bottom colour at y1, clamped outside.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);
// Evenly spaced colour stops from y0 down to y1.
Paint VerticalStops(float y0, float y1, std::vector<Rgba> stops);
Paint HorizontalGradient(float x0, Rgba left, float x1, Rgba right);
// Centre colour fading to the edge colour at the radius.
Paint RadialGradient(float cx, float cy, float radius, Rgba centre, Rgba edge);

// Fills the shape, antialiased over `feather` pixels (1 is a crisp edge, more is a soft one).
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float feather = 1);
void Fill(Canvas& canvas, const Shape& shape, Rgba colour, float feather = 1);
// Draws a band of the given width centred on the shape's outline.
void Stroke(Canvas& canvas, const Shape& shape, Rgba colour, float width);
// A halo that fades out over `radius` pixels outside the shape; the inside is filled too.
void Glow(Canvas& canvas, const Shape& shape, Rgba colour, float radius);
// A soft shadow of the shape moved by (dx, dy), blurred over `blur` pixels.
void Shadow(Canvas& canvas, const Shape& shape, float dx, float dy, float blur, float alpha);
// Light along the top inner edge and shade along the bottom one, `depth` pixels deep.
void Bevel(Canvas& canvas, const Shape& shape, float depth, float light, float shade);

}  // namespace art
