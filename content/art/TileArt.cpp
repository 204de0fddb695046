/*
 * Makes the textures of the game's tiles: the block in its plain and highlighted looks, the
 * pictures, and the two laid together. The Make and Compose functions ask PictureBook for a key
 * and hand it a drawing function to run when no baked picture answers. The drawing functions in
 * the unnamed namespaces do the painting on a Canvas and turn it into a texture. Pictures for a
 * font other than the default skip PictureBook altogether.
 */
#include "content/art/TileArt.h"

#include "content/art/ArtScale.h"
#include "content/art/EmojiPictures.h"
#include "content/art/FallbackPictures.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"
#include "engine/core/Log.h"

namespace art {
namespace {

struct FaceColours {
  Rgba top, bottom, lip, border, glow;
};

}  // namespace

// Paints from back to front: glow and shadow first so the block covers their inner part, then the
// body, the top face, the sheen and the bevel, with the border last so that nothing overlaps it.
void DrawTileFace(Canvas& canvas, float x, float y, float scale, bool selected) {
  FaceColours c =
      selected ? FaceColours{Hex(0xFFFBD6), Hex(0xFFD966), Hex(0xE89A1C), Hex(0xD9730B),
                             Hex(0xFFB300, 0.85f)}
               : FaceColours{Hex(0xFFFEF8), Hex(0xF6E7C8), Hex(0xD9B57E), Hex(0xA87A45), Hex(0, 0)};
  // The lower 4 design pixels of the block are its visible side.
  float w = kTileBlockWidth * scale, h = kTileBlockHeight * scale, lip = 4 * scale, r = 10 * scale;
  Shape body = Shape::RoundRect(x, y, w, h, r);
  Shape top = Shape::RoundRect(x, y, w, h - lip, r);
  if (selected) Glow(canvas, body.Grown(0.5f * scale), c.glow, 4 * scale);
  Shadow(canvas, body, 0, 1.5f * scale, 3 * scale, 0.35f);
  // At scale 1 this gradient runs from y + 47 to y + 55, but the top face covers the body down to
  // y + 51, so the lip shows mainly the darker half.
  Fill(canvas, body,
       VerticalGradient(y + h - lip * 2, Shade(c.lip, 0.1f), y + h, Shade(c.lip, -0.25f)));
  Fill(canvas, top, VerticalGradient(y, c.top, y + h - lip, c.bottom));
  // A soft sheen over the upper part of the face.
  Fill(canvas,
       Shape::RoundRect(x + 4 * scale, y + 2.5f * scale, w - 8 * scale, (h - lip) * 0.42f,
                        8 * scale),
       VerticalGradient(y, Rgba{1, 1, 1, 0.75f}, y + (h - lip) * 0.45f, Rgba{1, 1, 1, 0}),
       1.5f * scale);
  Bevel(canvas, top, 2 * scale, 0.7f, 0.12f);
  Stroke(canvas, body, WithAlpha(c.border, selected ? 1.0f : 0.75f),
         (selected ? 2.2f : 1.2f) * scale);
}

namespace {

// The margins centre the block in design pixels: (64 - 53) / 2 = 5.5 and (64 - 55) / 2 = 4.5.
std::shared_ptr<engine::Texture> DrawFaceTexture(bool selected) {
  int size = static_cast<int>(Px(kTileTextureDesign));
  Canvas canvas(size, size);
  // The block sits around the cell centre, which is the texture centre.
  DrawTileFace(canvas, Px(5.5f), Px(4.5f), kArtScale, selected);
  return canvas.ToTexture(selected ? "TileFaceSelected" : "TileFace");
}

std::vector<std::shared_ptr<engine::Texture>> DrawTilePictures(const std::string& emojiFontPath) {
  auto pictures = MakeEmojiPictures(emojiFontPath);
  // Any other count discards the whole set, so emoji and drawn shapes are never mixed and callers
  // can rely on the index.
  if (static_cast<int>(pictures.size()) == kTilePictureCount) return pictures;
  engine::Log::Write("art: no colour emoji font at " + emojiFontPath +
                     ", tiles show drawn shapes instead");
  return MakeFallbackPictures();
}

std::shared_ptr<engine::Texture> DrawTile(const engine::Texture& face,
                                          const engine::Texture& picture, const std::string& name) {
  Canvas canvas = Canvas::FromTexture(face);
  // Centres the picture; two textures of equal size give an offset of 0.
  canvas.Draw(Canvas::FromTexture(picture), (face.width - picture.width) / 2,
              (face.height - picture.height) / 2);
  return canvas.ToTexture(name);
}

}  // namespace

std::shared_ptr<engine::Texture> MakeTileFace(bool selected) {
  return PictureBook::Get(Key("tile face", selected), [&] { return DrawFaceTexture(selected); });
}

std::vector<std::shared_ptr<engine::Texture>> MakeTilePictures(const std::string& emojiFontPath) {
  // The baked pictures are those of the default font; any other font is drawn.
  if (emojiFontPath != kEmojiFontPath) return DrawTilePictures(emojiFontPath);
  return PictureBook::GetSet("tile picture", kTilePictureCount,
                             [&] { return DrawTilePictures(emojiFontPath); });
}

// The key holds the name and the face's size but nothing about the pixels of either texture. Tiles
// that differ only in face or picture therefore need different names, or a baked folder answers
// both with the same picture.
std::shared_ptr<engine::Texture> ComposeTile(const engine::Texture& face,
                                             const engine::Texture& picture,
                                             const std::string& name) {
  // A tile is named after its picture type ("Tile_1"): the name is the key.
  return PictureBook::Get(Key("tile " + name, face.width, face.height),
                          [&] { return DrawTile(face, picture, name); });
}

}  // namespace art
