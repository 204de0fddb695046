/*
 * Paints the effect pictures on canvases and hands them out as textures. Each public Make function
 * goes to PictureBook with a key and a callback that runs the matching Draw function. Sizes arrive
 * in design pixels and pass through Px before they reach a canvas. Layers are painted from back to
 * front, so the order of the calls decides what covers what. Lettering is measured by LayOut first
 * and then stamped glyph by glyph through DrawMask, once for each layer of the word.
 */
#include "content/anim/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/ArtColor.h"
#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/Fill.h"
#include "content/art/FontCache.h"
#include "content/art/PictureBook.h"
#include "content/art/Shape.h"
#include "engine/core/Log.h"

namespace anim {
namespace {

using art::Canvas;
using art::Hex;
using art::Px;
using art::Rgba;
using art::Shape;

// DejaVu's capital height as a fraction of the em.
constexpr float kCapHeightEm = 0.729f;

// The three lists run in parallel: entry i of each belongs to character i. The width takes in the
// outline on both sides.
struct Word {
  std::vector<art::GlyphMask> fill, edge;
  std::vector<int> pen;  // pen x of each glyph from the word's left edge
  int width = 0;
};

// The glyph masks of a word in one bold size with an outline, laid out by their advances.
bool LayOut(const std::string& text, int size, int outline, int tracking, Word* word) {
  TTF_Font* fill = art::FontCache::Get(art::kBoldFontPath, size);
  TTF_Font* edge = art::FontCache::Get(art::kBoldFontPath, size, outline);
  // Without either font the whole word fails, and DrawWord then logs it and draws nothing.
  if (!fill || !edge) return false;
  // Starting one outline in leaves room for the first letter's outline left of its pen.
  int x = outline;
  for (char ch : text) {
    art::GlyphMask f, e;
    // The cast keeps bytes above 127 from turning negative where char is signed. Each byte is
    // taken as one glyph, so text must be in a single-byte range such as ASCII.
    if (!art::RenderGlyphMask(fill, static_cast<uint8_t>(ch), &f) ||
        !art::RenderGlyphMask(edge, static_cast<uint8_t>(ch), &e))
      return false;
    // Stored only once both masks are rendered, so the lists keep equal lengths.
    word->pen.push_back(x);
    // The plain glyph's advance spaces the outlined one too, which keeps both on the same pen.
    x += f.advance + tracking;
    word->fill.push_back(std::move(f));
    word->edge.push_back(std::move(e));
  }
  // The loop also adds tracking after the last glyph, so it comes off here. With outline 4,
  // tracking 1 and two advances of 20, x ends at 46 and the width is 46 - 1 + 4 = 49.
  word->width = x - tracking + outline;
  return true;
}

void DrawMask(Canvas& canvas, const art::GlyphMask& mask, int penX, int baseline,
              const art::Paint& paint) {
  // Lines up the mask's own pen and baseline with the canvas point, so plain and outlined masks of
  // different sizes sit exactly over each other.
  const int ox = penX - mask.penX, oy = baseline - mask.baseline;
  // The paint is sampled at pixel centres in canvas coordinates, not mask ones, so a gradient runs
  // across the word as a whole instead of restarting in each glyph.
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      if (float a = mask.alpha[static_cast<size_t>(y) * mask.width + x]; a > 0)
        canvas.Blend(ox + x, oy + y, paint(ox + x + 0.5f, oy + y + 0.5f), a);
}

// Draws a word centred on cx with its baseline at `baseline`: shadow, outline, gradient, gloss.
void DrawWord(Canvas& canvas, const std::string& text, float cap, float cx, float baseline,
              Rgba edgeColour) {
  // Fonts are sized by the em, not the capitals: capitals 34 pixels high need 34 / 0.729 = 46.6,
  // so size 47.
  const int size = static_cast<int>(std::lround(Px(cap) / kCapHeightEm));
  const int outline = static_cast<int>(std::lround(Px(3.5f)));
  Word word;
  if (!LayOut(text, size, outline, static_cast<int>(Px(1)), &word)) {
    engine::Log::Write("EffectArt: no bold font for \"" + text + "\"");
    return;
  }
  // Half the full width, outline included, lies on each side of cx; the pens count from this edge.
  const int left = static_cast<int>(std::lround(cx - word.width / 2.0f));
  const int base = static_cast<int>(std::lround(baseline));
  const float top = baseline - Px(cap);

  // The shadow gets a canvas of its own so that the blur softens it alone and not the banner
  // already painted. It is built from the outlined masks, since that is the silhouette the word
  // will have.
  Canvas shadow(canvas.width(), canvas.height());
  for (size_t i = 0; i < word.edge.size(); ++i)
    DrawMask(shadow, word.edge[i], left + word.pen[i], base + static_cast<int>(Px(3)),
             art::Solid({0.2f, 0, 0.15f, 0.55f}));
  canvas.Draw(shadow.Blurred(static_cast<int>(Px(2))), 0, 0);
  // All outlines go down before any fill; drawn letter by letter, an outline could cover the edge
  // of the letter before it.
  for (size_t i = 0; i < word.edge.size(); ++i)
    DrawMask(canvas, word.edge[i], left + word.pen[i], base,
             art::VerticalGradient(top, art::Shade(edgeColour, 0.15f), baseline,
                                   art::Shade(edgeColour, -0.3f)));
  const art::Paint fill = art::VerticalStops(
      top, baseline, {Hex(0xFFFFFF), Hex(0xFFF7B0), Hex(0xFFD23A), Hex(0xFF9C10)});
  for (size_t i = 0; i < word.fill.size(); ++i)
    DrawMask(canvas, word.fill[i], left + word.pen[i], base, fill);
  const float glossTo = baseline - Px(cap) * 0.5f;
  for (size_t i = 0; i < word.fill.size(); ++i)
    DrawMask(canvas, word.fill[i], left + word.pen[i], base, [=](float, float y) {
      // The gloss is strongest at the capitals' top and gone from their middle down: at a quarter
      // of the height t is 0.5 and alpha 0.35 * 0.75 = 0.26. The clamp holds it steady beyond both
      // ends.
      const float t = std::clamp((y - top) / (glossTo - top), 0.0f, 1.0f);
      return Rgba{1, 1, 1, 0.35f * (1 - t * t)};
    });
}

std::shared_ptr<engine::Texture> DrawComboTipPicture() {
  const float w = Px(kComboTipWidth), h = Px(kComboTipHeight);
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  const float cx = w / 2, cy = h / 2;

  // The banner: a pill with a white rim, a pink-to-violet body and gloss on its upper half.
  const float bw = Px(312), bh = Px(62), bx = cx - bw / 2, by = cy - bh / 2;
  // A corner radius of half the height turns the ends into half circles.
  const Shape pill = Shape::RoundRect(bx, by, bw, bh, bh / 2);
  // A warm halo round the banner lifts it off any background.
  art::Glow(canvas, pill.Grown(Px(4)), Hex(0xFFE070, 0.75f), Px(14));
  art::Shadow(canvas, pill, 0, Px(4), Px(5), 0.45f);
  // The rim is a whole larger pill; the body painted over it next leaves 4 design pixels showing
  // all round.
  art::Fill(canvas, pill.Grown(Px(4)),
            art::VerticalGradient(by, Hex(0xFFFFFF), by + bh, Hex(0xFFD6EC)));
  art::Fill(canvas, pill,
            art::VerticalStops(by, by + bh,
                               {Hex(0xFF7AC0), Hex(0xFF3D8E), Hex(0xC9309E), Hex(0x8B2FC9)}));
  // In design pixels the gloss spans 5 to 31 below the banner's top, and its gradient reaches its
  // faintest at about 29, so the lower edge hardly shows.
  const Shape gloss =
      Shape::RoundRect(bx + Px(14), by + Px(5), bw - Px(28), bh * 0.42f, bh * 0.21f);
  art::Fill(canvas, gloss,
            art::VerticalGradient(by, Hex(0xFFFFFF, 0.55f), by + bh * 0.47f, Hex(0xFFFFFF, 0.05f)));
  art::Bevel(canvas, pill, Px(3), 0.25f, 0.25f);

  // Twinkles riding on the banner's corners.
  struct Twinkle {
    // x and y are already canvas pixels, while size is still in design pixels and is scaled where
    // the star is built.
    float x, y, size;
  };
  for (const Twinkle& t :
       {Twinkle{bx + Px(8), by + Px(4), 14}, Twinkle{bx + bw - Px(10), by + Px(2), 12},
        Twinkle{bx + bw - Px(30), by + bh - Px(2), 8}, Twinkle{bx + Px(30), by + bh, 7}}) {
    const Shape star = Shape::Star(t.x, t.y, Px(t.size), Px(t.size * 0.38f), 4);
    art::Glow(canvas, star, Hex(0xFFF0A0, 0.8f), Px(5));
    art::Fill(canvas, star, Hex(0xFFFFFF));
  }

  // Half a capital's height below the middle centres the letters vertically, since canvas y grows
  // downwards.
  const float cap = 34;
  const float baseline = cy + Px(cap) / 2;
  DrawWord(canvas, "COMBO", cap, cx - Px(52), baseline, Hex(0x5A0E4A));
  // The smaller "x" shares the baseline of "COMBO" and is centred at 84 - 16 = 68 design pixels
  // right of the middle, just before the place where the digits start.
  DrawWord(canvas, "x", 26, cx + Px(kComboNumberX - 16), baseline, Hex(0x5A0E4A));
  return canvas.ToTexture("ComboTip");
}

std::shared_ptr<engine::Texture> DrawRingPicture(float diameter, float stroke) {
  // For diameter 100 and stroke 8 the canvas is 116 wide; the ring's outer radius is 54 against a
  // half width of 58, so the line itself is not cut off.
  const float size = Px(diameter + stroke * 2);
  Canvas canvas(static_cast<int>(size), static_cast<int>(size));
  const float c = size / 2, r = Px(diameter) / 2;
  // The stroke straddles the given diameter, half outside and half inside it.
  const Shape ring =
      Shape::Circle(c, c, r + Px(stroke) / 2).Minus(Shape::Circle(c, c, r - Px(stroke) / 2));
  art::Glow(canvas, ring, Rgba{1, 1, 1, 0.5f}, Px(stroke));
  art::Fill(canvas, ring, Rgba{1, 1, 1, 1});
  return canvas.ToTexture("EffectRing");
}

std::shared_ptr<engine::Texture> DrawTwinklePicture(float size) {
  const float px = Px(size);
  Canvas canvas(static_cast<int>(px), static_cast<int>(px));
  const float c = px / 2;
  // A soft disc that fades to nothing at its rim goes under the star as its inner light.
  art::Fill(canvas, Shape::Circle(c, c, px * 0.3f),
            art::RadialGradient(c, c, px * 0.3f, Rgba{1, 1, 1, 0.7f}, Rgba{1, 1, 1, 0}), 1);
  // The points reach 0.48 of the size from the centre, just short of the canvas edge at 0.5.
  const Shape twinkle = Shape::Star(c, c, px * 0.48f, px * 0.09f, 4);
  art::Glow(canvas, twinkle, Rgba{1, 1, 1, 0.45f}, Px(2));
  art::Fill(canvas, twinkle, Rgba{1, 1, 1, 1});
  return canvas.ToTexture("Twinkle");
}

// A comet heading along +x: a bright round head with a tapering tail of fading light behind it,
// so turning the picture to the flight's heading draws the trail. Sizes in design pixels.
std::shared_ptr<engine::Texture> DrawTrailHeadPicture(float length, float height) {
  const float w = Px(length), h = Px(height);
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  // With length 120 and height 40 the head is centred at x 100 with radius 8.8. The length must
  // exceed half the height by more than 4, or the tail's tip would no longer lie behind the head.
  const float cy = h / 2, head = h * 0.22f, hx = w - h / 2;
  // The tail's wide end matches the head's diameter and stops at its centre, so the core painted
  // later hides the join.
  const Shape tail = Shape::Polygon({{Px(4), cy}, {hx, cy - head}, {hx, cy + head}});
  art::Glow(canvas, tail, Hex(0x7FE6FF, 0.35f), Px(5));
  art::Fill(canvas, tail, art::HorizontalGradient(0, Hex(0x7FE6FF, 0), hx, Hex(0xDFFBFF, 0.9f)));
  const Shape core = Shape::Circle(hx, cy, head);
  art::Glow(canvas, core, Hex(0xBFF4FF, 0.8f), Px(8));
  art::Fill(canvas, core, art::RadialGradient(hx, cy, head, Hex(0xFFFFFF), Hex(0xAFF0FF)));
  return canvas.ToTexture("TrailHead");
}

// The row blast's flash: a long white-gold bar, brightest along its middle and soft at its
// ends, made to be stretched; sizes in design pixels.
std::shared_ptr<engine::Texture> DrawRowFlashPicture(float length, float height) {
  const float w = Px(length), h = Px(height);
  Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  const float cy = h / 2;
  // Leaves 10 design pixels at each end, the same figure the glow is given, so the length has to
  // be more than 20.
  const Shape body = Shape::Ellipse(w / 2, cy, w / 2 - Px(10), h * 0.3f);
  art::Glow(canvas, body, Hex(0xFFC440, 0.7f), Px(10));
  art::Fill(canvas, body,
            art::VerticalStops(cy - h * 0.3f, cy + h * 0.3f,
                               {Hex(0xFFE27A, 0.6f), Hex(0xFFFFFF), Hex(0xFFE27A, 0.6f)}));
  art::Fill(canvas, Shape::Ellipse(w / 2, cy, w * 0.42f, h * 0.08f), Hex(0xFFFFFF));
  return canvas.ToTexture("RowFlash");
}

}  // namespace

std::shared_ptr<engine::Texture> MakeComboTipPicture() {
  return art::PictureBook::Get("combo tip", [] { return DrawComboTipPicture(); });
}

// Both sizes are part of the key, so rings of different sizes stay separate pictures. The callback
// refers to the parameters and must therefore run before this call returns.
std::shared_ptr<engine::Texture> MakeRingPicture(float diameter, float stroke) {
  return art::PictureBook::Get(art::Key("ring", diameter, stroke),
                               [&] { return DrawRingPicture(diameter, stroke); });
}

std::shared_ptr<engine::Texture> MakeTwinklePicture(float size) {
  return art::PictureBook::Get(art::Key("twinkle", size), [&] { return DrawTwinklePicture(size); });
}

std::shared_ptr<engine::Texture> MakeTrailHeadPicture(float length, float height) {
  return art::PictureBook::Get(art::Key("trail head", length, height),
                               [&] { return DrawTrailHeadPicture(length, height); });
}

// The name in the key tells this picture from a trail head of the same length and height.
std::shared_ptr<engine::Texture> MakeRowFlashPicture(float length, float height) {
  return art::PictureBook::Get(art::Key("row flash", length, height),
                               [&] { return DrawRowFlashPicture(length, height); });
}

}  // namespace anim
