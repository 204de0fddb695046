#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ArtTestUtil.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawPanel.h"
#include "content/art/GlyphArt.h"

namespace {

using art::Glyph;
using art::kPixelsPerUnit;

// World units from the texture centre (the glyph's anchor) to the edges of its solid ink.
struct Extent {
  float left, right, top, bottom;  // top and bottom: y downward
};

Extent InkExtent(const Glyph& g) {
  arttest::Ink ink = arttest::InkOf(*g.texture, 200);
  float cx = g.texture->width / 2.0f, cy = g.texture->height / 2.0f;
  return {(ink.x0 - cx) / kPixelsPerUnit, (ink.x1 - cx) / kPixelsPerUnit,
          (ink.y0 - cy) / kPixelsPerUnit, (ink.y1 - cy) / kPixelsPerUnit};
}

int IndexOf(char c) {
  return static_cast<int>(std::strchr(art::kFontString, c) - art::kFontString);
}

// The label rule of the game: the first glyph half its own advance from the start, each further
// glyph one advance (the previous glyph's) right of the one before; the whole centred.
std::vector<float> LayOut(const std::vector<Glyph>& set, const std::string& text, float* width) {
  std::vector<float> x;
  float w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    float advance = set[IndexOf(text[i])].advance;
    if (i == 0) w = advance * 0.5f;
    x.push_back(w);
    w += advance;
  }
  *width = w;
  return x;
}

class FontGlyphs : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    sets_[0] = art::MakeFontGlyphs(0);
    sets_[1] = art::MakeFontGlyphs(1);
  }
  const std::vector<Glyph>& set() const { return sets_[GetParam() == 0 ? 0 : 1]; }
  static std::vector<Glyph> sets_[2];
};
std::vector<Glyph> FontGlyphs::sets_[2];

TEST_P(FontGlyphs, OneDrawnGlyphPerCharacter) {
  ASSERT_EQ(set().size(), 40u);
  for (size_t i = 0; i < set().size(); ++i) {
    SCOPED_TRACE(std::string(1, art::kFontString[i]));
    ASSERT_TRUE(set()[i].texture);
    EXPECT_FALSE(arttest::InkOf(*set()[i].texture).empty());
    EXPECT_GT(set()[i].advance, 0.05f);
    EXPECT_LT(set()[i].advance, 0.6f);
  }
}

// Capitals and digits stand on one baseline and reach one cap line, so a label reads level
// although each glyph is centred on its own texture.
TEST_P(FontGlyphs, CapitalsShareBaselineAndCapLine) {
  const Extent ref = InkExtent(set()[IndexOf('H')]);
  for (char c : std::string("ABDEFHIKLMNPRTUVWXYZ1247")) {
    SCOPED_TRACE(std::string(1, c));
    Extent e = InkExtent(set()[IndexOf(c)]);
    EXPECT_NEAR(e.bottom, ref.bottom, 0.015f);
    EXPECT_NEAR(e.top, ref.top, 0.015f);
  }
  // The comma hangs below the baseline; the full stop sits on it.
  EXPECT_GT(InkExtent(set()[IndexOf(',')]).bottom, ref.bottom + 0.02f);
  EXPECT_NEAR(InkExtent(set()[IndexOf('.')]).bottom, ref.bottom, 0.015f);
}

// Laid out by the label rule, every pair of neighbours neither overlaps (beyond their outlines
// touching) nor drifts apart, whatever their widths.
TEST_P(FontGlyphs, NeighboursSitEvenlyInAnyOrder) {
  float worstOverlap = 0, worstGap = 0;
  std::string worstPair;
  for (int a = 0; a < 40; ++a) {
    for (int b = 0; b < 40; ++b) {
      Extent ea = InkExtent(set()[a]), eb = InkExtent(set()[b]);
      float gap = set()[a].advance + eb.left - ea.right;
      if (-gap > worstOverlap) {
        worstOverlap = -gap;
        worstPair = std::string(1, art::kFontString[a]) + art::kFontString[b];
      }
      worstGap = std::max(worstGap, gap);
    }
  }
  EXPECT_LE(worstOverlap, 0.03f) << worstPair;
  EXPECT_LE(worstGap, 0.16f);
}

// The laid-out label is moved left by half its width; its ink must then sit centred on the
// parent, also for labels that start with a wide or a narrow letter.
TEST_P(FontGlyphs, LabelsCentreOnTheirParent) {
  for (const char* text : {"START", "MENU", "WIN", "IMM", "LEADERBOARD", "HELP!", "1", "W"}) {
    SCOPED_TRACE(text);
    float width = 0;
    std::vector<float> x = LayOut(set(), text, &width);
    float left = 1e9f, right = -1e9f;
    for (size_t i = 0; i < x.size(); ++i) {
      Extent e = InkExtent(set()[IndexOf(text[i])]);
      left = std::min(left, x[i] - width / 2 + e.left);
      right = std::max(right, x[i] - width / 2 + e.right);
    }
    EXPECT_NEAR((left + right) / 2, 0.0f, 0.035f);
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, FontGlyphs, ::testing::Values(0, 1));

TEST(FontGlyphStyles, CaptionsAreBolderAndLargerThanHelpLines) {
  auto captions = art::MakeFontGlyphs(0);
  auto help = art::MakeFontGlyphs(1);
  ASSERT_EQ(captions.size(), 40u);
  ASSERT_EQ(help.size(), 40u);
  Extent big = InkExtent(captions[IndexOf('H')]), small = InkExtent(help[IndexOf('H')]);
  EXPECT_GT(big.bottom - big.top, (small.bottom - small.top) * 1.25f);
}

// Help lines and the windows' body lines stand on cream panels at about 0.7 of their drawn size:
// their stems must read there as solid dark strokes, not thin grey ones.
TEST(FontGlyphStyles, HelpLineStemsAreSolidAndDarkOnCream) {
  const auto help = art::MakeFontGlyphs(1);
  ASSERT_EQ(help.size(), 40u);
  const art::Rgba cream = art::PanelStyle{}.top;
  for (char c : std::string("ILT")) {  // a vertical stem crosses the middle row of each
    SCOPED_TRACE(std::string(1, c));
    const engine::Texture& t = *help[IndexOf(c)].texture;
    const arttest::Ink ink = arttest::InkOf(t);
    const int y = (ink.y0 + ink.y1) / 2;
    int run = 0, stem = 0;
    for (int x = ink.x0; x < ink.x1; ++x) {
      const uint8_t* p = arttest::Pixel(t, x, y);
      const float a = p[3] / 255.0f;
      const float over = (0.3f * (p[0] / 255.0f * a + cream.r * (1 - a)) +
                          0.59f * (p[1] / 255.0f * a + cream.g * (1 - a)) +
                          0.11f * (p[2] / 255.0f * a + cream.b * (1 - a)));
      run = over < 0.3f ? run + 1 : 0;
      stem = std::max(stem, run);
    }
    EXPECT_GE(stem / art::Px(1), 2.5f) << "design pixels of stroke darker than 0.3";
  }
}

// Counters place digits at a fixed pitch around each position's centre, so every digit must be
// centred on its texture, and the digits of a set share a height.
TEST(DigitGlyphs, TenCentredDigitsPerCounterStyle) {
  for (const char* name : {"ScoreNum", "GemNum"}) {
    SCOPED_TRACE(name);
    auto digits = art::MakeDigitGlyphs(name);
    ASSERT_EQ(digits.size(), 10u);
    Extent zero = InkExtent(digits[0]);
    for (int d = 0; d < 10; ++d) {
      SCOPED_TRACE(d);
      Extent e = InkExtent(digits[d]);
      EXPECT_NEAR((e.left + e.right) / 2, 0.0f, 0.03f);
      EXPECT_NEAR(e.bottom, zero.bottom, 0.015f);
      EXPECT_GT(digits[d].advance, 0.1f);
    }
  }
}

TEST(DigitGlyphs, UnknownCounterStyleHasNoDigits) {
  EXPECT_TRUE(art::MakeDigitGlyphs("Score").empty());
  EXPECT_TRUE(art::MakeDigitGlyphs("").empty());
}

// The two counter styles must be told apart at a glance: different colours of fill.
TEST(DigitGlyphs, ScoreAndGemDigitsLookDifferent) {
  auto score = art::MakeDigitGlyphs("ScoreNum");
  auto gem = art::MakeDigitGlyphs("GemNum");
  ASSERT_EQ(score.size(), 10u);
  ASSERT_EQ(gem.size(), 10u);
  auto centreColour = [](const Glyph& g) {
    // The middle of the stem of a 1 is fill, not outline.
    const engine::Texture& t = *g.texture;
    arttest::Ink ink = arttest::InkOf(t, 250);
    return arttest::Pixel(t, static_cast<int>(ink.cx()), static_cast<int>(ink.cy()));
  };
  const uint8_t* s = centreColour(score[1]);
  const uint8_t* g = centreColour(gem[1]);
  int diff = std::abs(s[0] - g[0]) + std::abs(s[1] - g[1]) + std::abs(s[2] - g[2]);
  EXPECT_GT(diff, 120);
}

}  // namespace
