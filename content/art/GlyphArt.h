#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace art {

// The characters of the bitmap font; a glyph's index is its position here.
constexpr const char kFontString[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,.!?";
constexpr int kFontGlyphCount = 40;

// One picture glyph. Its anchor is the texture centre (pivot 0.5, 0.5), drawn at
// kPixelsPerUnit. A label that puts each next glyph one advance right of the one before
// reads evenly spaced, however wide its neighbours are.
struct Glyph {
  std::shared_ptr<engine::Texture> texture;
  float advance = 0;  // world units at scale 1
};

// The 40 glyphs of a font style: 0 bold captions and titles, anything else the lighter help
// lines. Rendered once per call; keep the result.
std::vector<Glyph> MakeFontGlyphs(int style);

// The characters of the toast letters: every printable ASCII character but the space, which
// advances the pen by kToastSpace and draws nothing; a glyph's index is its position here.
constexpr const char kToastChars[] =
    "!\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
constexpr int kToastGlyphCount = 94;
static_assert(sizeof kToastChars - 1 == kToastGlyphCount && kToastChars[0] == '!');
constexpr float kToastSpace = 0.08f;  // world units at scale 1

// The toast letters: the captions' gold with its brown edge, in both cases, for messages the
// game does not write itself.
std::vector<Glyph> MakeToastGlyphs();

// The distance from the left edge of a glyph's advance box to its centre, one for the whole set
// (every set but the digits, whose glyphs are centred on their boxes).
float GlyphAnchor(const std::vector<Glyph>& set);

// The digits 0..9 of a counter style, "ScoreNum", "GemNum" or "PopNum" (the flying scores'),
// each centred on its texture; empty for any other name. A counter's digit spacing is the advance
// times its digit scale.
std::vector<Glyph> MakeDigitGlyphs(const std::string& name);

}  // namespace art
