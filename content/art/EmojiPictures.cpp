#include "content/art/EmojiPictures.h"

#include <stb/stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/FontCache.h"
#include "content/art/TileArt.h"

namespace art {
namespace {

// NotoColorEmoji is a bitmap font: every size gives its one 136 x 128 strike.
constexpr int kEmojiStrikeSize = 109;
// The largest side of a picture, design pixels.
constexpr float kPictureDesign = 42;
// The outline around each picture: its width, design pixels, and its ink.
constexpr float kOutlineDesign = 1.5f;
constexpr Rgba kOutlineInk = Hex(0x3B2412);

struct Crop {
  int x0, y0, x1, y1;  // ink box, x1 and y1 exclusive
};

Crop InkBox(const std::vector<uint8_t>& rgba, int w, int h) {
  Crop c{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 8) {
        c.x0 = std::min(c.x0, x);
        c.y0 = std::min(c.y0, y);
        c.x1 = std::max(c.x1, x + 1);
        c.y1 = std::max(c.y1, y + 1);
      }
    }
  }
  return c;
}

// The silhouette of c grown by `radius` pixels, in colour `ink`.
Canvas Outline(const Canvas& c, int radius, Rgba ink) {
  Canvas out(c.width(), c.height());
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      float a = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          if (dx * dx + dy * dy > radius * radius + radius) continue;
          a = std::max(a, c.At(x + dx, y + dy).a);
        }
      }
      out.Blend(x, y, ink, a);
    }
  }
  return out;
}

}  // namespace

const std::array<uint32_t, 23>& TileEmoji() {
  // Chosen, with their outlines, so that no two come close as seen with a dichromacy or in grey:
  // one berry cluster (grapes), three greens of different lightness and shape (pear, pea pod,
  // broccoli), one long orange diagonal (carrot). The menu title shows pictures 3 and 11 and the
  // help page 7 and 12: fruit there.
  static const std::array<uint32_t, 23> emoji = {
      0x1F34E,  // red apple
      0x1F350,  // pear
      0x1F34B,  // lemon
      0x1F34C,  // banana
      0x1F349,  // watermelon
      0x1F347,  // grapes
      0x1F353,  // strawberry
      0x1F96D,  // mango
      0x1FAD8,  // beans
      0x1F34D,  // pineapple
      0x1F965,  // coconut
      0x1F352,  // cherries
      0x1F346,  // eggplant
      0x1F954,  // potato
      0x1F966,  // broccoli
      0x1F955,  // carrot
      0x1F33D,  // corn
      0x1F360,  // roasted sweet potato
      0x1F9C5,  // onion
      0x1F344,  // mushroom
      0x1F330,  // chestnut
      0x1FADA,  // ginger root
      0x1FADB,  // pea pod
  };
  return emoji;
}

std::shared_ptr<engine::Texture> MakeEmojiPicture(const std::string& path, uint32_t codepoint) {
  TTF_Font* font = FontCache::Get(path, kEmojiStrikeSize);
  if (!font) return nullptr;
  int size = static_cast<int>(Px(kTileTextureDesign));
  int box = static_cast<int>(Px(kPictureDesign));
  int w = 0, h = 0;
  std::vector<uint8_t> glyph = RenderColourGlyph(font, codepoint, &w, &h);
  if (glyph.empty()) return nullptr;
  Crop c = InkBox(glyph, w, h);
  if (c.x1 <= c.x0 || c.y1 <= c.y0) return nullptr;
  // Cropped to the ink first, so small emoji (berries) fill the tile as well as large ones.
  int cw = c.x1 - c.x0, ch = c.y1 - c.y0;
  float scale = static_cast<float>(box) / std::max(cw, ch);
  int ow = std::max(1, static_cast<int>(std::lround(cw * scale)));
  int oh = std::max(1, static_cast<int>(std::lround(ch * scale)));
  std::vector<uint8_t> scaled(static_cast<size_t>(ow) * oh * 4);
  stbir_resize_uint8_srgb(glyph.data() + (static_cast<size_t>(c.y0) * w + c.x0) * 4, cw, ch, w * 4,
                          scaled.data(), ow, oh, 0, 4, 3, 0);
  // The picture sits on the face's top surface, a little above the cell centre.
  int x = (size - ow) / 2, y = (size - oh) / 2 - static_cast<int>(Px(2));
  Canvas art(size, size);
  art.DrawRgba8(scaled.data(), ow, oh, ow * 4, x, y);
  Canvas picture(size, size);
  picture.Draw(art.Silhouette({0.25f, 0.12f, 0.0f, 0.35f}).Blurred(static_cast<int>(Px(1))), 0,
               static_cast<int>(Px(1.5f)));
  // A dark outline keeps pale pictures (banana, onion, pear) apart from the cream face in every
  // kind of colour vision and in grey, and sharpens each outline at tile size.
  picture.Draw(Outline(art, static_cast<int>(Px(kOutlineDesign)), kOutlineInk), 0, 0);
  picture.Draw(art, 0, 0);
  char name[32];
  std::snprintf(name, sizeof name, "TilePicture_%X", codepoint);
  return picture.ToTexture(name);
}

std::vector<std::shared_ptr<engine::Texture>> MakeEmojiPictures(const std::string& path) {
  std::vector<std::shared_ptr<engine::Texture>> pictures;
  for (uint32_t cp : TileEmoji()) {
    auto picture = MakeEmojiPicture(path, cp);
    if (!picture) return {};
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace art
