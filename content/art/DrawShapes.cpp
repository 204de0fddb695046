/*
 * Draws discs, stars and glowing dots on square canvases, layering darker rims or soft light under
 * the main fill and gloss over it. Positions are fractions of the canvas or radius, so a picture
 * keeps its proportions at any size. The public functions give PictureBook a key that starts with
 * the kind of picture and a callback that draws it.
 */
#include "content/art/DrawShapes.h"

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"

namespace art {
namespace {

// The star is drawn smaller and then grown by round, which turns its sharp points into arcs. For
// outer 100, round is 8: points at 87.2 grow to 95.2, and the dark copy beneath grows 6 more, to
// 101.2.
void GlossyStar(Canvas& canvas, float cx, float cy, float outer, Rgba colour) {
  float round = outer * 0.08f;
  Shape star = Shape::Star(cx, cy, outer - round * 1.6f, (outer - round) * 0.45f, 5).Grown(round);
  Shadow(canvas, star, 0, outer * 0.06f, outer * 0.1f, 0.3f);
  Fill(canvas, star.Grown(outer * 0.06f), Shade(colour, -0.6f));
  Fill(canvas, star,
       VerticalStops(cy - outer, cy + outer * 0.8f,
                     {Shade(colour, 0.6f), colour, Shade(colour, -0.15f)}));
  Bevel(canvas, star, outer * 0.1f, 0.5f, 0.15f);
}

std::shared_ptr<engine::Texture> DrawCircle(float diameter, Rgba colour) {
  // The 1.5 design pixels kept free hold the 0.5 rim and its soft edge.
  float size = Px(diameter), r = size / 2 - Px(1.5f), c = size / 2;
  Canvas canvas(static_cast<int>(size), static_cast<int>(size));
  Shape disc = Shape::Circle(c, c, r);
  Fill(canvas, disc.Grown(Px(0.5f)), Shade(colour, -0.5f));
  Fill(canvas, disc,
       VerticalStops(c - r, c + r, {Shade(colour, 0.4f), colour, Shade(colour, -0.2f)}));
  // The highlight spans 0.83 r to 0.07 r above the centre, and its gradient reaches zero at 0.1 r,
  // so its lower edge never shows.
  Fill(canvas, Shape::Ellipse(c, c - r * 0.45f, r * 0.6f, r * 0.38f),
       VerticalGradient(c - r * 0.85f, Rgba{1, 1, 1, 0.6f}, c - r * 0.1f, Rgba{1, 1, 1, 0}), 1);
  return canvas.ToTexture("Circle");
}

std::shared_ptr<engine::Texture> DrawStar(float size, Rgba colour) {
  float px = Px(size);
  Canvas canvas(static_cast<int>(px), static_cast<int>(px));
  // The centre sits below the middle because a star standing on two points reaches its full radius
  // upward but only about 0.81 of it downward.
  GlossyStar(canvas, px / 2, px * 0.53f, px * 0.46f, colour);
  return canvas.ToTexture("Star");
}

std::shared_ptr<engine::Texture> DrawStarSprite() {
  float px = Px(40);
  Canvas canvas(static_cast<int>(px), static_cast<int>(px));
  Fill(canvas, Shape::Circle(px / 2, px / 2, px * 0.44f),
       RadialGradient(px / 2, px / 2, px * 0.44f, Hex(0xFFF3A0, 0.7f), Hex(0xFFB300, 0)), Px(2));
  GlossyStar(canvas, px / 2, px * 0.52f, px * 0.36f, kGold);
  return canvas.ToTexture("StarSprite");
}

std::shared_ptr<engine::Texture> DrawGlowDot(float size, Rgba colour) {
  float px = Px(size);
  Canvas canvas(static_cast<int>(px), static_cast<int>(px));
  // The edge keeps the colour and drops only its alpha, so the light does not darken as it fades.
  Fill(canvas, Shape::Circle(px / 2, px / 2, px / 2),
       RadialGradient(px / 2, px / 2, px / 2, Mix(colour, Rgba{1, 1, 1, 1}, 0.6f),
                      WithAlpha(colour, 0)),
       1);
  return canvas.ToTexture("GlowDot");
}

}  // namespace

std::shared_ptr<engine::Texture> MakeCircle(float diameter, Rgba colour) {
  return PictureBook::Get(Key("circle", diameter, colour),
                          [&] { return DrawCircle(diameter, colour); });
}

std::shared_ptr<engine::Texture> MakeStar(float size, Rgba colour) {
  return PictureBook::Get(Key("star", size, colour), [&] { return DrawStar(size, colour); });
}

std::shared_ptr<engine::Texture> MakeStarSprite() {
  return PictureBook::Get("star sprite", [] { return DrawStarSprite(); });
}

std::shared_ptr<engine::Texture> MakeGlowDot(float size, Rgba colour) {
  return PictureBook::Get(Key("glow dot", size, colour), [&] { return DrawGlowDot(size, colour); });
}

}  // namespace art
