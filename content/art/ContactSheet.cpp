#include "content/art/ContactSheet.h"

#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <cctype>
#include <cstring>

#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/DrawBackground.h"
#include "content/art/DrawButton.h"
#include "content/art/DrawIcons.h"
#include "content/art/DrawLink.h"
#include "content/art/DrawPanel.h"
#include "content/art/DrawShapes.h"
#include "content/art/DrawTimerBar.h"
#include "content/art/Fill.h"

namespace art {
namespace {

constexpr int kSheetWidth = 1600;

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
  stbir_resize_uint8_srgb(texture.rgba.data(), texture.width, texture.height, 0, half.rgba.data(),
                          half.width, half.height, 0, 4, 3, 0);
  return half;
}

// Lays a label out as the game's bitmap-font label does: the first glyph half its advance
// right of the start, each next one the previous glyph's advance further, centred on cx.
void DrawLabel(Canvas& sheet, const std::vector<Glyph>& glyphs, const std::string& text, float cx,
               float cy, float scale = 1) {
  float width = 0;
  std::vector<std::pair<int, float>> placed;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (ch == ' ') {
      width += 0.1f;
      continue;
    }
    const char* at = std::strchr(kFontString, ch);
    if (!at || ch == 0) continue;
    int g = static_cast<int>(at - kFontString);
    float w = glyphs[g].advance * scale;
    if (placed.empty() && width == 0) width = w * 0.5f;
    placed.push_back({g, width});
    width += w;
  }
  float left = cx - width * 0.5f * kPixelsPerUnit * scale / scale;
  for (auto [g, x] : placed) {
    const engine::Texture& t = *glyphs[g].texture;
    if (scale == 1) {
      DrawCentred(sheet, t, left + x * kPixelsPerUnit, cy);
    } else {
      engine::Texture half = Half(t);
      DrawCentred(sheet, half, left + x * kPixelsPerUnit, cy);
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
      int tx = texture.height - 1 - y, ty = x;
      for (int k = 0; k < 4; ++k) {
        turned.rgba[(static_cast<size_t>(ty) * turned.width + tx) * 4 + k] =
            texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4 + k];
      }
    }
  }
  return turned;
}

void Band(Canvas& sheet, float y0, float y1, Rgba top, Rgba bottom) {
  Fill(sheet, Shape::RoundRect(0, y0, kSheetWidth, y1 - y0, 0), VerticalGradient(y0, top, y1,
                                                                                   bottom));
}

// A small board with a linked pair and its route, drawn the way the game places the pieces.
void DrawSampleRoute(Canvas& sheet, const ArtSet& art, float x0, float y0) {
  float cell = Px(kLinkCellDesign);
  auto at = [&](int col, int row) { return Point{x0 + col * cell, y0 + row * cell}; };
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 5; ++col) {
      if (col == 2 || (col == 1 && row == 0) || (col == 4 && row == 1)) continue;
      int k = (row * 5 + col * 3) % static_cast<int>(art.tiles.size());
      if ((col == 0 && row == 0) || (col == 3 && row == 2)) k = 6;
      Point p = at(col, row);
      DrawCentred(sheet, *art.tiles[k], p.x, p.y);
    }
  }
  // Route (0,0) (1,0) (2,0) (2,1) (2,2) (3,2): stubs pushed 24 px towards the route.
  engine::Texture stub = *art.linkPieces[6];
  DrawCentred(sheet, stub, at(0, 0).x + Px(24), at(0, 0).y);
  DrawCentred(sheet, stub, at(3, 2).x - Px(24), at(3, 2).y);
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

}  // namespace

bool WriteContactSheet(const ArtSet& art, const std::string& path) {
  const float mid = kSheetWidth / 2.0f;
  Canvas sheet(kSheetWidth, 3000);
  Band(sheet, 0, 3000, kSkyTop, kSkyBottom);
  float y = 60;
  for (const char* text : {"START", "Highscore", "Leaderboard", "Level Complete!", "No More Link?",
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789,.!?"}) {
    DrawLabel(sheet, art.fonts, text, mid, y);
    y += 76;
  }
  auto panel = MakePanel(560, 170, PanelStyle{Hex(0xA8683A), Hex(0x7A4421), Hex(0xFFE2A8)});
  DrawCentred(sheet, *panel, mid, y + 150);
  y += 55;
  for (const char* text :
       {"Getting rid of two blocks with", "  the same Fruit by linking them",
        "with less than 3 lines.", "Refresh, Need 2 Gems", "Search, Need 1 Gems"}) {
    DrawLabel(sheet, art.fonts1, text, mid, y);
    y += 46;
  }
  y += 90;
  for (int d = 0; d < 10; ++d) {
    DrawCentred(sheet, *art.scoreNum[d].texture,
                250 + d * art.scoreNum[d].advance * kPixelsPerUnit, y);
    DrawCentred(sheet, *art.gemNum[d].texture, 1000 + d * art.gemNum[d].advance * kPixelsPerUnit,
                y);
  }
  DrawCentred(sheet, *art.icons[static_cast<int>(Icon::kGem)], 920, y);
  y += 100;

  float cell = Px(56);
  Band(sheet, y - 20, y + 3 * cell + 120, kMeadowTop, kMeadowBottom);
  y += 50;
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
  for (size_t k = 0; k < art.tiles.size(); ++k) {
    engine::Texture half = Half(*art.tiles[k]);
    DrawCentred(sheet, half, 100 + k * 56.0f, y);
  }
  y += 110;
  DrawSampleRoute(sheet, art, 100, y);
  for (size_t k = 0; k < art.linkPieces.size(); ++k) {
    DrawCentred(sheet, *art.linkPieces[k], 800 + (k % 4) * 150.0f, y + (k / 4) * 150.0f);
  }
  y += 3 * cell + 40;

  const Rgba colours[] = {kButtonGreen, kButtonOrange, kButtonBlue, kButtonPink, kButtonPurple};
  for (int i = 0; i < kIconCount; ++i) {
    Icon icon = static_cast<Icon>(i);
    float cx = 90 + (i % 9) * 175.0f, cy = y + (i / 9) * 170.0f;
    if (i < 9) {
      auto button = MakeRoundButton(72, colours[i % 5], false);
      DrawCentred(sheet, *button, cx, cy);
      auto small = MakeIcon(icon, 44);
      DrawCentred(sheet, *small, cx, cy - Px(2));
    } else {
      DrawCentred(sheet, *art.icons[i], cx, cy);
    }
  }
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
  float fillLeft = mid - art.timerBarFrame->width / 2.0f + Px(kTimerFrameInset);
  for (float fraction : {1.0f}) {
    engine::Texture fill = *art.timerBarFill;
    DrawCentred(sheet, fill, fillLeft + fill.width * fraction / 2, y);
  }
  DrawCentred(sheet, *MakeIcon(Icon::kHeart, 40), fillLeft + art.timerBarFill->width, y);
  y += 130;
  auto panel2 = MakePanel(300, 200);
  DrawCentred(sheet, *panel2, 250, y + 100);
  DrawLabel(sheet, art.fonts, "Pause", 250, y + 60);
  DrawCentred(sheet, *art.starSprite, 560, y + 40);
  DrawCentred(sheet, *MakeStar(60, kGold), 700, y + 40);
  DrawCentred(sheet, *MakeCircle(50, kButtonPink), 840, y + 40);
  DrawCentred(sheet, *MakeGlowDot(40, Hex(0x7FE6FF)), 960, y + 40);
  int bx = 1060;
  for (auto [top, bottom] : {std::pair{kSkyTop, kSkyBottom}, std::pair{kMeadowTop, kMeadowBottom},
                            std::pair{kDuskTop, kDuskBottom}}) {
    engine::Texture half = Half(*MakeBackground(240, 400, top, bottom));
    DrawCentred(sheet, half, bx + half.width / 2.0f, y + 200);
    bx += half.width + 20;
  }
  auto texture = sheet.ToTexture("sheet");
  return stbi_write_png(path.c_str(), texture->width, texture->height, 4, texture->rgba.data(),
                        texture->width * 4) != 0;
}

}  // namespace art
