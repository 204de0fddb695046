#include "content/art/GlyphArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/Fill.h"
#include "content/art/FontCache.h"
#include "content/art/PictureBook.h"

namespace art {
namespace {

// DejaVu's capital height as a fraction of the em.
constexpr float kCapHeightEm = 0.729f;

struct TextStyle {
  const char* font;
  float cap;               // capital height, design pixels
  float outline;           // design pixels; 0 for none
  std::vector<Rgba> fill;  // top to bottom over the capital height
  Rgba edge;
  float shadowDy, shadowBlur, shadowAlpha;  // design pixels, alpha
  float gloss;                              // strength of the highlight on the upper half
};

const TextStyle& CaptionStyle() {
  static const TextStyle style{
      kBoldFontPath, 22,   2.5f, {Hex(0xFFFFFF), Hex(0xFFFCEB), Hex(0xFFF3CC), Hex(0xFFE9A6)},
      Hex(0x160600), 2.5f, 2.0f, 0.45f,
      0.35f};
  return style;
}

// Body text: bold and dark, with no rim to widen the letters apart, so it reads as solid ink on the
// cream panels at the 0.7 the help page and the windows show it at.
const TextStyle& HelpStyle() {
  static const TextStyle style{
      kBoldFontPath, 16, 0, {Hex(0x4A2A12), Hex(0x36200C)}, Hex(0x000000, 0), 1.5f, 1.5f, 0.12f, 0};
  return style;
}

// The captions' look a size smaller, which a toast of 30 letters needs on a narrow screen.
const TextStyle& ToastStyle() {
  static const TextStyle style{
      kBoldFontPath, 14,   1.5f, {Hex(0xFFFBE0), Hex(0xFFE066), Hex(0xFFB321), Hex(0xFF8A00)},
      Hex(0x6B2508), 1.5f, 1.5f, 0.45f,
      0.35f};
  return style;
}

const TextStyle& ScoreStyle() {
  static const TextStyle style{
      kBoldFontPath, 30, 3,    {Hex(0xFFFFFF), Hex(0xFFF6A8), Hex(0xFFD21F), Hex(0xFFA600)},
      Hex(0x8A2C00), 3,  2.5f, 0.45f,
      0.3f};
  return style;
}

// The flying score: smaller than the counter's digits, with a thick near-black ring, so two
// scores of neighbouring cells read as two numbers.
const TextStyle& PopStyle() {
  static const TextStyle style{
      kBoldFontPath, 22, 4,    {Hex(0xFFFFFF), Hex(0xFFF6A8), Hex(0xFFD21F), Hex(0xFFA600)},
      Hex(0x2A0C00), 3,  2.5f, 0.6f,
      0.3f};
  return style;
}

const TextStyle& GemStyle() {
  static const TextStyle style{
      kBoldFontPath, 24,   2.5f, {Hex(0xF4FEFF), Hex(0xB5F1FF), Hex(0x4FC8FF), Hex(0x2F8DF0)},
      Hex(0x1E1B6E), 2.5f, 2.0f, 0.45f,
      0.3f};
  return style;
}

int AnchorOf(int advanceSum, size_t count) {
  return static_cast<int>(std::lround(0.25f * advanceSum / count));
}

// Draws a mask with its pen origin at (penX, baseline) of the canvas.
void DrawMask(Canvas& canvas, const GlyphMask& mask, int penX, int baseline, const Paint& paint,
              float opacity = 1) {
  int ox = penX - mask.penX, oy = baseline - mask.baseline;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      float a = mask.alpha[static_cast<size_t>(y) * mask.width + x];
      if (a > 0) canvas.Blend(ox + x, oy + y, paint(ox + x + 0.5f, oy + y + 0.5f), a * opacity);
    }
  }
}

struct StyleFonts {
  TTF_Font* fill = nullptr;
  TTF_Font* edge = nullptr;
  int outline = 0;
};

StyleFonts OpenFonts(const TextStyle& style) {
  int size = static_cast<int>(std::lround(Px(style.cap) / kCapHeightEm));
  StyleFonts fonts;
  fonts.outline = static_cast<int>(std::lround(Px(style.outline)));
  fonts.fill = FontCache::Get(style.font, size);
  if (fonts.outline > 0) fonts.edge = FontCache::Get(style.font, size, fonts.outline);
  return fonts;
}

// Renders the characters of a set; `centred` puts each anchor in the middle of its own advance
// box (digits), otherwise every anchor sits the same distance right of its box's left edge.
std::vector<Glyph> RenderSet(const TextStyle& style, const std::string& chars, bool centred,
                             const std::string& name) {
  StyleFonts fonts = OpenFonts(style);
  if (!fonts.fill || (fonts.outline > 0 && !fonts.edge)) return {};
  int n = fonts.outline;
  // At least one outline width between the letters, so no outline covers its neighbour's fill.
  int tracking = n + static_cast<int>(Px(0.5f));
  int blur = std::max(1, static_cast<int>(std::lround(Px(style.shadowBlur) / 2)));
  int shadowDy = static_cast<int>(std::lround(Px(style.shadowDy)));
  int cap = static_cast<int>(std::lround(Px(style.cap)));

  struct Metrics {
    int minx, maxx, miny, maxy, advance;
    int lead;  // pen offset into the advance box
  };
  std::vector<Metrics> metrics;
  int top = 0, bottom = 0, advanceSum = 0;
  for (char ch : chars) {
    Metrics m{};
    TTF_GlyphMetrics32(fonts.fill, static_cast<uint32_t>(ch), &m.minx, &m.maxx, &m.miny, &m.maxy,
                       &m.advance);
    // Ink that reaches outside the font's own advance (the hook of J) widens the box instead, as
    // labels are not kerned.
    int before = std::max(0, -m.minx), after = std::max(0, m.maxx - m.advance);
    m.lead = tracking / 2 + before;
    m.advance += tracking + before + after;
    top = std::max(top, m.maxy);
    bottom = std::max(bottom, -m.miny);
    advanceSum += m.advance;
    metrics.push_back(m);
  }
  // One constant pen-to-anchor distance for the whole set keeps the advance boxes of a
  // label's glyphs edge to edge; a quarter of a typical advance centres labels best.
  int setAnchor = AnchorOf(advanceSum, chars.size());
  int spread = n + 2 * blur;
  int halfH = std::max(top - cap / 2 + n + 2, cap / 2 + bottom + spread + shadowDy + 2);

  std::vector<Glyph> glyphs;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Metrics& m = metrics[i];
    int anchor = centred ? m.advance / 2 : setAnchor;
    int left = anchor - (m.lead + m.minx - spread), right = m.lead + m.maxx + spread - anchor;
    int halfW = std::max({left, right, 1}) + 2;
    Canvas canvas(halfW * 2, halfH * 2);
    // The pen starts `lead` into the box, so the ink sits in the middle of its advance box.
    int penX = halfW - anchor + m.lead;
    int baseline = halfH + cap / 2;

    GlyphMask fill, edge;
    uint32_t cp = static_cast<uint32_t>(chars[i]);
    if (!RenderGlyphMask(fonts.fill, cp, &fill)) continue;
    const GlyphMask& body = n > 0 && RenderGlyphMask(fonts.edge, cp, &edge) ? edge : fill;
    if (style.shadowAlpha > 0) {
      Canvas shadow(canvas.width(), canvas.height());
      DrawMask(shadow, body, penX, baseline + shadowDy, Solid({0.1f, 0.03f, 0, style.shadowAlpha}));
      canvas.Draw(shadow.Blurred(blur), 0, 0);
    }
    if (n > 0) {
      DrawMask(canvas, edge, penX, baseline,
               VerticalGradient(baseline - cap, Shade(style.edge, 0.12f), baseline,
                                Shade(style.edge, -0.25f)));
    }
    DrawMask(canvas, fill, penX, baseline, VerticalStops(baseline - cap, baseline, style.fill));
    if (style.gloss > 0) {
      // A soft band of light across the upper half of the letters.
      float from = baseline - cap, to = baseline - cap * 0.5f;
      DrawMask(canvas, fill, penX, baseline, [=](float, float y) {
        float t = std::clamp((y - from) / (to - from), 0.0f, 1.0f);
        return Rgba{1, 1, 1, style.gloss * (1 - t * t)};
      });
    }
    glyphs.push_back(
        {canvas.ToTexture(name + "_" + std::string(1, chars[i])), m.advance / kPixelsPerUnit});
  }
  if (glyphs.size() != chars.size()) return {};
  return glyphs;
}

std::vector<Glyph> DrawFontGlyphs(int style) {
  const TextStyle& text = style == 0 ? CaptionStyle() : HelpStyle();
  return RenderSet(text, kFontString, false, style == 0 ? "Font" : "Font1");
}

std::vector<Glyph> DrawDigitGlyphs(const std::string& name) {
  if (name == "ScoreNum") return RenderSet(ScoreStyle(), "0123456789", true, name);
  if (name == "GemNum") return RenderSet(GemStyle(), "0123456789", true, name);
  if (name == "PopNum") return RenderSet(PopStyle(), "0123456789", true, name);
  return {};
}

// A glyph set through the picture book: its advances are metrics of the glyph pictures.
std::vector<Glyph> BookGlyphs(const std::string& key, int count,
                              const std::function<std::vector<Glyph>()>& draw) {
  std::vector<Glyph> drawn;
  std::vector<PictureBook::TexturePtr> textures = PictureBook::GetSet(key, count, [&] {
    drawn = draw();
    std::vector<PictureBook::TexturePtr> set;
    for (const Glyph& g : drawn) set.push_back(g.texture);
    return set;
  });
  std::vector<Glyph> glyphs;
  for (size_t k = 0; k < textures.size(); ++k) {
    const float measured = k < drawn.size() ? drawn[k].advance : 0;
    glyphs.push_back(
        {textures[k], PictureBook::Metric(key + " " + std::to_string(k) + "/advance", measured)});
  }
  return glyphs;
}

}  // namespace

std::vector<Glyph> MakeFontGlyphs(int style) {
  return BookGlyphs(Key("glyph", style == 0 ? 0 : 1), kFontGlyphCount,
                    [&] { return DrawFontGlyphs(style); });
}

float GlyphAnchor(const std::vector<Glyph>& set) {
  if (set.empty()) return 0;
  int sum = 0;
  for (const Glyph& g : set) sum += static_cast<int>(std::lround(g.advance * kPixelsPerUnit));
  return AnchorOf(sum, set.size()) / kPixelsPerUnit;
}

std::vector<Glyph> MakeToastGlyphs() {
  return BookGlyphs("glyph toast", kToastGlyphCount,
                    [] { return RenderSet(ToastStyle(), kToastChars, false, "Toast"); });
}

std::vector<Glyph> MakeDigitGlyphs(const std::string& name) {
  if (name != "ScoreNum" && name != "GemNum" && name != "PopNum") return {};
  return BookGlyphs("digit " + name, 10, [&] { return DrawDigitGlyphs(name); });
}

}  // namespace art
