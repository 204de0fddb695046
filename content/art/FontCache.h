#pragma once
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kBookFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kEmojiFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Where a font is looked for: its own path, or the same file name in $PAIRLINK_FONT_DIR when that
// is set (to check that the game runs with no fonts on the machine: they are needed to bake only).
std::string FontPath(const std::string& path);

// TrueType fonts opened once per (path, size, outline) and kept until CloseAll.
class FontCache {
 public:
  // The font, opened on first use; null when the file cannot be opened.
  static TTF_Font* Get(const std::string& path, int size, int outline = 0);
  // Closes every font and shuts SDL_ttf down (the next Get starts it again).
  static void CloseAll();
};

// One glyph rendered as coverage, with where its pen origin and baseline fall.
struct GlyphMask {
  int width = 0, height = 0;
  std::vector<float> alpha;  // row-major, 0..1
  int penX = 0;              // column of the pen origin
  int baseline = 0;          // row of the baseline
  int minX = 0, maxX = 0;    // ink extent from the pen origin
  int advance = 0;
};

// Renders a glyph of a plain (or outlined) font as a coverage mask; false if it has none.
bool RenderGlyphMask(TTF_Font* font, uint32_t codepoint, GlyphMask* out);

// Renders a colour glyph (emoji) as 8-bit straight-alpha RGBA; empty if the font lacks it.
std::vector<uint8_t> RenderColourGlyph(TTF_Font* font, uint32_t codepoint, int* width, int* height);

}  // namespace art
