/*
 * Paints the artwork and mock-ups of the game's screens onto one tall canvas and writes it as a
 * PNG. WriteContactSheet works downwards with a running y, adding a fixed step after each block,
 * and hands the composed scenes to helpers that take a top-left corner. Textures are at twice the
 * design size, so blocks either show them whole or pass them through Half to get design size.
 * Drawing order matters throughout, as later pieces cover earlier ones.
 */
#include "content/art/ContactSheet.h"

#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "content/anim/EffectArt.h"
#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/DrawBackground.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawLink.h"
#include "content/art/DrawPanel.h"
#include "content/art/DrawShapes.h"
#include "content/art/DrawTimerBar.h"
#include "content/art/FallbackPictures.h"
#include "content/art/Fill.h"

namespace art {
namespace {

constexpr int kSheetWidth = 1600;
// Has to hold the sum of the y steps in WriteContactSheet; the canvas ignores pixels outside it,
// so a block pushed past the end would be cut off silently.
constexpr int kSheetHeight = 4050;

// The corner is truncated to whole pixels: a texture 113 wide centred on 100 starts at 43, not
// 43.5.
void DrawCentred(Canvas& sheet, const engine::Texture& texture, float cx, float cy) {
  sheet.Draw(Canvas::FromTexture(texture), static_cast<int>(cx - texture.width / 2.0f),
             static_cast<int>(cy - texture.height / 2.0f));
}

// The texture at half size: what a player sees at design resolution.
engine::Texture Half(const engine::Texture& texture) {
  engine::Texture half;
  half.width = std::max(1, texture.width / 2);
  half.height = std::max(1, texture.height / 2);
  half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
  // The zero strides mean tightly packed rows, and 4 and 3 give the channel count and the index of
  // alpha, so colours are weighted by alpha and clear pixels do not darken the edges.
  stbir_resize_uint8_srgb(texture.rgba.data(), texture.width, texture.height, 0, half.rgba.data(),
                          half.width, half.height, 0, 4, 3, 0);
  return half;
}

// Width and height are set independently, so callers can stretch a picture; a size below 1 becomes
// 1.
engine::Texture Resized(const engine::Texture& texture, int w, int h) {
  engine::Texture out;
  out.width = std::max(1, w);
  out.height = std::max(1, h);
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  stbir_resize_uint8_srgb(texture.rgba.data(), texture.width, texture.height, 0, out.rgba.data(),
                          out.width, out.height, 0, 4, 3, 0);
  return out;
}

// Lays a label out as the game's bitmap-font label does: the first glyph half its advance
// right of the start, each next one the previous glyph's advance further, centred on cx.
// `zoom` 1 shows the textures at full resolution, 0.5 at design size.
void DrawLabel(Canvas& sheet, const std::vector<Glyph>& glyphs, const std::string& text, float cx,
               float cy, float zoom = 1) {
  // Both the pen position and, at the end, the label's width, in world units.
  float width = 0;
  std::vector<std::pair<int, float>> placed;
  for (char c : text) {
    // Letters are looked up as capitals, so "Highscore" is drawn as "HIGHSCORE".
    char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ch == ' ') {
      width += 0.1f;
      continue;
    }
    const char* at = std::strchr(kFontString, ch);
    // A character with no glyph is dropped and takes no room. The zero test is needed because
    // strchr would find the string's own terminator.
    if (!at || ch == 0) continue;
    int g = static_cast<int>(at - kFontString);
    // Applies only when nothing precedes the first glyph. Two glyphs of advance 0.3 land at 0.15
    // and 0.45 and leave width at 0.75; after a leading space the first glyph sits at the pen as
    // it is.
    if (placed.empty() && width == 0) width = glyphs[g].advance * 0.5f;
    placed.push_back({g, width});
    width += glyphs[g].advance;
  }
  float ppu = kPixelsPerUnit * zoom, left = cx - width * 0.5f * ppu;
  for (auto [g, x] : placed) {
    const engine::Texture& t = *glyphs[g].texture;
    // At full size the texture is drawn directly, which spares a copy and any softening from
    // resampling.
    if (zoom == 1) {
      DrawCentred(sheet, t, left + x * ppu, cy);
    } else {
      DrawCentred(sheet,
                  Resized(t, static_cast<int>(t.width * zoom), static_cast<int>(t.height * zoom)),
                  left + x * ppu, cy);
    }
  }
}

// The texture turned a quarter turn (the sheet's stand-in for a sprite's rotation).
engine::Texture Quarter(const engine::Texture& texture) {
  engine::Texture turned;
  turned.width = texture.height;
  turned.height = texture.width;
  turned.rgba.resize(texture.rgba.size());
  for (int y = 0; y < texture.height; ++y) {
    for (int x = 0; x < texture.width; ++x) {
      // Turns clockwise with y pointing down: the top-left pixel goes to the top-right corner, and
      // width and height change places.
      int tx = texture.height - 1 - y, ty = x;
      for (int k = 0; k < 4; ++k) {
        turned.rgba[(static_cast<size_t>(ty) * turned.width + tx) * 4 + k] =
            texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4 + k];
      }
    }
  }
  return turned;
}

// A radius of 0 makes a plain rectangle, as wide as the sheet, whose gradient runs exactly from y0
// to y1.
void Band(Canvas& sheet, float y0, float y1, Rgba top, Rgba bottom) {
  Fill(sheet, Shape::RoundRect(0, y0, kSheetWidth, y1 - y0, 0),
       VerticalGradient(y0, top, y1, bottom));
}

// A small board with a linked pair and its route, drawn the way the game places the pieces.
void DrawSampleRoute(Canvas& sheet, const ArtSet& art, float x0, float y0) {
  float cell = Px(kLinkCellDesign);
  // (x0, y0) is the centre of the first cell, not the board's corner, so half a tile reaches out
  // above and to the left of it.
  auto at = [&](int col, int row) { return Point{x0 + col * cell, y0 + row * cell}; };
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col) {
      // Leaves open the cells that the two links cross: the whole of column 2, and the single
      // cells (1,0) and (4,1).
      if (col == 2 || (col == 1 && row == 0) || (col == 4 && row == 1)) continue;
      int k = (row * 5 + col * 3) % static_cast<int>(art.tiles.size());
      // Gives both ends of the route the same picture, whatever the formula chose for them.
      if ((col == 0 && row == 0) || (col == 3 && row == 2)) k = 6;
      Point p = at(col, row);
      DrawCentred(sheet, *art.tiles[k], p.x, p.y);
    }
  }
  // Route (0,0) (1,0) (2,0) (2,1) (2,2) (3,2): stubs pushed 24 px towards the route.
  engine::Texture stub = *art.linkPieces[6];
  DrawCentred(sheet, stub, at(0, 0).x + Px(24), at(0, 0).y);
  DrawCentred(sheet, stub, at(3, 2).x - Px(24), at(3, 2).y);
  // The pieces follow the route from its start: across, the corner from left to down, straight
  // down, then the corner from above to right. Index is kind - 1, so [3] is kind 4.
  DrawCentred(sheet, *art.linkPieces[0], at(1, 0).x, at(1, 0).y);
  DrawCentred(sheet, *art.linkPieces[3], at(2, 0).x, at(2, 0).y);
  DrawCentred(sheet, *art.linkPieces[1], at(2, 1).x, at(2, 1).y);
  DrawCentred(sheet, *art.linkPieces[4], at(2, 2).x, at(2, 2).y);
  // A second, vertical pair in the last column shows the turned stub.
  DrawCentred(sheet, *art.tiles[9], at(4, 0).x, at(4, 0).y);
  DrawCentred(sheet, *art.tiles[9], at(4, 2).x, at(4, 2).y);
  engine::Texture upright = Quarter(stub);
  DrawCentred(sheet, upright, at(4, 0).x, at(4, 0).y + Px(24));
  DrawCentred(sheet, *art.linkPieces[1], at(4, 1).x, at(4, 1).y);
  DrawCentred(sheet, upright, at(4, 2).x, at(4, 2).y - Px(24));
}

// The pieces put together at design size (half the texture size), as a player would see them.
void DrawGameScreen(Canvas& sheet, const ArtSet& art, float x0, float y0) {
  // Takes design pixels from the page's corner. DrawLabel does its own scaling and wants sheet
  // coordinates, which is why label calls add x0 and y0 themselves.
  auto at = [&](const engine::Texture& t, float x, float y) {
    DrawCentred(sheet, Half(t), x0 + x, y0 + y);
  };
  at(*MakeBackground(480, 800, kMeadowTop, kMeadowBottom), 240, 400);
  at(*MakePanel(460, 96, PanelStyle{Hex(0xFFF6DF), Hex(0xF9DDA4), Hex(0x9A5628), 18, 4}), 240, 58);
  const char* score = "12340";
  for (int i = 0; i < 5; ++i) {
    // An advance is in world units, so times 100 gives design pixels. i - 2 centres the five
    // digits on 150, spaced by the advance of digit 0.
    at(*art.scoreNum[score[i] - '0'].texture, 150 + (i - 2) * art.scoreNum[0].advance * 100, 50);
  }
  at(*MakeIcon(Icon::kGem, 34), 300, 50);
  at(*art.gemNum[5].texture, 330, 50);
  at(*MakeRoundButton(56, kButtonOrange, false), 420, 52);
  at(*MakeIcon(Icon::kPause, 34), 420, 50);
  at(*art.timerBarFrame, 240, 128);
  const engine::Texture& fill = *art.timerBarFill;
  // The fill is at double size, so 0.35 of its texture width is 0.7 of its design width. The heart
  // below uses the same 0.7 and sits where the fill ends.
  engine::Texture part = Resized(fill, static_cast<int>(fill.width * 0.35f), fill.height / 2);
  float fillLeft = 240 - kTimerBarLength / 2;
  DrawCentred(sheet, part, x0 + fillLeft + part.width / 2.0f, y0 + 128);
  at(*MakeIcon(Icon::kHeart, 30), fillLeft + kTimerBarLength * 0.7f, 128);
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 8; ++col) {
      // Empty cells make the board look half played; the gap in row 2, columns 2 to 5, is the one
      // the link crosses.
      if ((row == 2 && col > 1 && col < 6) || (row == 3 && col == 5) || (row > 6 && col == 0)) {
        continue;
      }
      // A fixed formula spreads the pictures the same way on each run: row 5, column 3 gives 65 %
      // 23 = 19. It needs at least 23 pictures in the set.
      int k = (row * 7 + col * 5 + row * col) % 23;
      bool selected = row == 5 && col == 3;
      float x = 44 + col * 56.0f, y = 190 + row * 56.0f;
      // Face and picture are drawn separately because the ready-made tiles have only the plain
      // face, and one cell here is shown selected.
      at(selected ? *art.tileFaceSelected : *art.tileFace, x, y);
      at(*art.tilePictures[k], x, y);
    }
  }
  // A link across the gap in the third row.
  at(*art.linkPieces[6], 44 + 56 + 24, 190 + 112);
  for (int col = 2; col < 6; ++col) at(*art.linkPieces[0], 44 + col * 56.0f, 190 + 112);
  at(*art.linkPieces[6], 44 + 6 * 56.0f - 24, 190 + 112);
  float by = 750;
  Icon powers[] = {Icon::kRefresh, Icon::kMagnifier, Icon::kHammer};
  Rgba colours[] = {kButtonGreen, kButtonBlue, kButtonPurple};
  for (int i = 0; i < 3; ++i) {
    at(*MakeRoundButton(64, colours[i], false), 120 + i * 120.0f, by);
    at(*MakeIcon(powers[i], 40), 120 + i * 120.0f, by - 2);
  }
}

void DrawMenuScreen(Canvas& sheet, const ArtSet& art, float x0, float y0) {
  auto at = [&](const engine::Texture& t, float x, float y) {
    DrawCentred(sheet, Half(t), x0 + x, y0 + y);
  };
  at(*MakeBackground(480, 800, kSkyTop, kSkyBottom), 240, 400);
  // The title at twice the caption size: full-resolution glyphs on the design-size page.
  DrawLabel(sheet, art.fonts, "PAIRLINK", x0 + 240, y0 + 150);
  for (int i = 0; i < 6; ++i) at(*art.tiles[i * 3], 100 + i * 56.0f, 250);
  const char* labels[] = {"START", "Highscore", "Help", "Leaderboard"};
  Rgba colours[] = {kButtonGreen, kButtonOrange, kButtonBlue, kButtonPurple};
  for (int i = 0; i < 4; ++i) {
    float y = 360 + i * 90.0f;
    at(*MakeButton(260, 70, colours[i], false), 240, y);
    // Captions sit 3 design pixels above the centre of a raised button; on the pressed button of
    // the pause window it is 1, so the caption sinks with it.
    DrawLabel(sheet, art.fonts, labels[i], x0 + 240, y0 + y - 3, 0.5f);
  }
  Icon icons[] = {Icon::kMusic, Icon::kSpeaker, Icon::kFeedback, Icon::kSocial};
  for (int i = 0; i < 4; ++i) {
    float x = 90 + i * 100.0f;
    at(*MakeRoundButton(60, kButtonPink, false), x, 730);
    at(*MakeIcon(icons[i], 36), x, 728);
  }
  // Lies over the first icon, 14 right of and 14 below its centre, so it must be drawn after the
  // loop.
  at(*MakeIcon(Icon::kCross, 30), 90 + 14, 742);
}

void DrawPauseWindow(Canvas& sheet, const ArtSet& art, float x0, float y0) {
  auto at = [&](const engine::Texture& t, float x, float y) {
    DrawCentred(sheet, Half(t), x0 + x, y0 + y);
  };
  // Darkens whatever the sheet already has here, which is the sky gradient, so the window is shown
  // without a game screen behind it.
  Fill(sheet, Shape::RoundRect(x0, y0, 480, 800, 0), Rgba{0, 0, 0, 0.45f});
  at(*MakePanel(400, 420), 240, 380);
  DrawLabel(sheet, art.fonts, "Pause", x0 + 240, y0 + 220);
  at(*MakeButton(240, 64, kButtonGreen, false), 240, 330);
  DrawLabel(sheet, art.fonts, "resume", x0 + 240, y0 + 327, 0.5f);
  at(*MakeButton(240, 64, kButtonOrange, true), 240, 420);
  DrawLabel(sheet, art.fonts, "Menu", x0 + 240, y0 + 419, 0.5f);
  at(*MakeIcon(Icon::kTrophy, 56), 130, 520);
  at(*MakeIcon(Icon::kShopBag, 56), 240, 520);
  at(*MakeIcon(Icon::kClock, 56), 350, 520);
  DrawLabel(sheet, art.fonts1, "Refresh, Need 2 gems", x0 + 240, y0 + 700, 0.5f);
}

// The link trail, the row blast and the sparks, which no screen shows: the trail head with sparks
// shrinking behind it, the flash at the start, middle and end of its stretch, and the three spark
// pictures.
void DrawTrailAndBlast(Canvas& sheet, float y) {
  Band(sheet, y - 110, y + 110, Hex(0x1E3A6E), Hex(0x2A5298));
  auto spark = MakeStarSprite();
  for (int i = 0; i < 5; ++i) {
    // The sparks get smaller the further left they are, from a half down to a sixth of the
    // texture's width, but not below 4 pixels.
    const int size = std::max(4, spark->width / (2 + i));
    engine::Texture small = Resized(*spark, size, size);
    DrawCentred(sheet, small, 420 - i * 80.0f, y + 40 + (i % 2) * 24);
  }
  DrawCentred(sheet, *anim::MakeTrailHeadPicture(120, 36), 480, y - 10);
  auto flash = anim::MakeRowFlashPicture(240, 56);
  const float stretch[][2] = {{0.5f, 1}, {1.25f, 1.1f}, {2, 1.2f}};
  for (int i = 0; i < 3; ++i) {
    // The extra division by 2 brings the texture to design size: the first flash is a quarter of
    // the texture's width and half its height.
    engine::Texture s = Resized(*flash, static_cast<int>(flash->width * stretch[i][0] / 2),
                                static_cast<int>(flash->height * stretch[i][1] / 2));
    DrawCentred(sheet, s, 960, y - 70 + i * 70.0f);
  }
  const std::shared_ptr<engine::Texture> pictures[] = {anim::MakeTwinklePicture(34), spark,
                                                       MakeGlowDot(40, Hex(0x7FE6FF))};
  for (int k = 0; k < 3; ++k) DrawCentred(sheet, *pictures[k], 1400 + (k - 1) * 80.0f, y);
}

}  // namespace

// Returns false when the PNG cannot be written. The set is only read, but buttons, panels and some
// icons are made anew for the sheet.
bool WriteContactSheet(const ArtSet& art, const std::string& path, Vision v) {
  const float mid = kSheetWidth / 2.0f;
  Canvas sheet(kSheetWidth, kSheetHeight);
  Band(sheet, 0, kSheetHeight, kSkyTop, kSkyBottom);
  float y = 60;
  for (const char* text : {"START", "Highscore", "Leaderboard", "Level Complete!", "No More Link?",
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789,.!?"}) {
    DrawLabel(sheet, art.fonts, text, mid, y);
    y += 76;
  }
  // Drawn before the lines of text that lie on it, since those follow at the y left by the
  // captions.
  auto panel = MakePanel(560, 170, PanelStyle{Hex(0xA8683A), Hex(0x7A4421), Hex(0xFFE2A8)});
  DrawCentred(sheet, *panel, mid, y + 150);
  y += 55;
  for (const char* text : {"Getting rid of two blocks with", "  the same Fruit by linking them",
                           "with at most 3 lines.", "Refresh, Need 2 gems", "Search, Need 1 gem"}) {
    DrawLabel(sheet, art.fonts1, text, mid, y);
    y += 46;
  }
  y += 90;
  for (int d = 0; d < 10; ++d) {
    DrawCentred(sheet, *art.scoreNum[d].texture, 250 + d * art.scoreNum[d].advance * kPixelsPerUnit,
                y);
    DrawCentred(sheet, *art.gemNum[d].texture, 1000 + d * art.gemNum[d].advance * kPixelsPerUnit,
                y);
  }
  DrawCentred(sheet, *art.icons[static_cast<int>(Icon::kGem)], 920, y);
  y += 100;

  float cell = Px(56);
  Band(sheet, y - 20, y + 3 * cell + 120, kMeadowTop, kMeadowBottom);
  y += 50;
  // Runs one step past the last tile to add a selected example, built from the selected face and
  // picture 0. Rows hold 12, so index 12 starts the second row.
  for (size_t k = 0; k < art.tiles.size() + 1; ++k) {
    int col = static_cast<int>(k % 12), row = static_cast<int>(k / 12);
    float cx = 100 + col * cell, cy = y + row * cell;
    if (k < art.tiles.size()) {
      DrawCentred(sheet, *art.tiles[k], cx, cy);
    } else {
      DrawCentred(sheet, *art.tileFaceSelected, cx, cy);
      DrawCentred(sheet, *art.tilePictures[0], cx, cy);
    }
  }
  y += 2 * cell - 10;
  // The same tiles once more at design size, in a single row with the 56 pixel spacing of the
  // mock-up board.
  for (size_t k = 0; k < art.tiles.size(); ++k) {
    engine::Texture half = Half(*art.tiles[k]);
    DrawCentred(sheet, half, 100 + k * 56.0f, y);
  }
  y += 110;
  DrawSampleRoute(sheet, art, 100, y);
  // Four to a row: index 4 starts the second row, 150 lower.
  for (size_t k = 0; k < art.linkPieces.size(); ++k) {
    DrawCentred(sheet, *art.linkPieces[k], 800 + (k % 4) * 150.0f, y + (k / 4) * 150.0f);
  }
  y += 3 * cell + 40;

  const Rgba colours[] = {kButtonGreen, kButtonOrange, kButtonBlue, kButtonPink, kButtonPurple};
  for (int i = 0; i < kIconCount; ++i) {
    Icon icon = static_cast<Icon>(i);
    float cx = 90 + (i % 9) * 175.0f, cy = y + (i / 9) * 170.0f;
    // The first nine icons fill one row and are made at 44 to fit on buttons, whose five colours
    // repeat; the rest are shown bare at the size stored in the set.
    if (i < 9) {
      auto button = MakeRoundButton(72, colours[i % 5], false);
      DrawCentred(sheet, *button, cx, cy);
      auto small = MakeIcon(icon, 44);
      DrawCentred(sheet, *small, cx, cy - Px(2));
    } else {
      DrawCentred(sheet, *art.icons[i], cx, cy);
    }
  }
  // Takes the ninth column of what would be the third icon row, and shows an icon crossed out by a
  // smaller cross at its lower right.
  auto music = MakeRoundButton(72, kButtonBlue, false);
  DrawCentred(sheet, *music, 90 + 8 * 175.0f + 0, y + 340);
  DrawCentred(sheet, *MakeIcon(Icon::kMusic, 44), 90 + 8 * 175.0f, y + 340 - Px(2));
  DrawCentred(sheet, *MakeIcon(Icon::kCross, 40), 90 + 8 * 175.0f + Px(16), y + 340 + Px(16));
  y += 420;

  for (int i = 0; i < 3; ++i) {
    const char* labels[] = {"START", "Menu", "Next Level"};
    for (int pressed = 0; pressed < 2; ++pressed) {
      auto button = MakeButton(200, 64, colours[i], pressed == 1);
      float cx = 250 + i * 480.0f, cy = y + pressed * 150.0f;
      DrawCentred(sheet, *button, cx, cy);
      DrawLabel(sheet, art.fonts, labels[i], cx, cy - Px(pressed ? 1 : 3));
    }
  }
  y += 300;
  DrawCentred(sheet, *art.timerBarFrame, mid, y);
  // Starts at the frame's left edge, moved in by the inset in texture pixels. The fill is centred
  // half its width further on, so its left end meets that point.
  float fillLeft = mid - art.timerBarFrame->width / 2.0f + Px(kTimerFrameInset);
  for (float fraction : {1.0f}) {
    engine::Texture fill = *art.timerBarFill;
    DrawCentred(sheet, fill, fillLeft + fill.width * fraction / 2, y);
  }
  DrawCentred(sheet, *MakeIcon(Icon::kHeart, 40), fillLeft + art.timerBarFill->width, y);
  y += 130;
  DrawCentred(sheet, *art.starSprite, 160, y + 40);
  DrawCentred(sheet, *MakeStar(60, kGold), 300, y + 40);
  DrawCentred(sheet, *MakeCircle(50, kButtonPink), 440, y + 40);
  DrawCentred(sheet, *MakeGlowDot(40, Hex(0x7FE6FF)), 560, y + 40);
  auto fallback = MakeFallbackPictures();
  for (size_t k = 0; k < fallback.size(); ++k) {
    float cx = 700 + (k % 12) * 75.0f, cy = y + 10 + (k / 12) * 75.0f;
    // Each picture gets a plain face under it, at design size, to show it as it would look on a
    // tile.
    DrawCentred(sheet, Half(*art.tileFace), cx, cy);
    DrawCentred(sheet, Half(*fallback[k]), cx, cy);
  }
  y += 170;
  // Three pages 480 wide start 520 apart, leaving 40 between them and at both sides of the sheet.
  DrawGameScreen(sheet, art, 40, y);
  DrawMenuScreen(sheet, art, 560, y);
  DrawPauseWindow(sheet, art, 1080, y);
  // Placed from the bottom, not from y. The pages start at y = 2837 and end at 3637, and this band
  // begins at 3810, so about 170 pixels are left before added rows would run into it.
  DrawTrailAndBlast(sheet, kSheetHeight - 130);
  // The conversion works on the finished sheet, so it covers the mock-ups and backgrounds as well
  // as the single pictures.
  auto texture = SeenBy(v, *sheet.ToTexture("sheet"));
  return stbi_write_png(path.c_str(), texture->width, texture->height, 4, texture->rgba.data(),
                        texture->width * 4) != 0;
}

}  // namespace art
