#include "content/art/TileArt.h"

#include "content/art/ArtScale.h"
#include "content/art/EmojiPictures.h"
#include "content/art/FallbackPictures.h"
#include "content/art/Fill.h"
#include "engine/core/Log.h"

namespace art {
namespace {

struct FaceColours {
  Rgba top, bottom, lip, border, glow;
};

}  // namespace

std::shared_ptr<engine::Texture> MakeTileFace(bool selected) {
  FaceColours c =
      selected ? FaceColours{Hex(0xFFFBD6), Hex(0xFFD966), Hex(0xE89A1C), Hex(0xD9730B),
                             Hex(0xFFB300, 0.85f)}
               : FaceColours{Hex(0xFFFEF8), Hex(0xF6E7C8), Hex(0xD9B57E), Hex(0xA87A45), Hex(0, 0)};
  int size = static_cast<int>(Px(kTileTextureDesign));
  Canvas canvas(size, size);
  // Block 53 x 55 design pixels around the cell centre; the lower 4 are its visible side.
  float x = Px(5.5f), y = Px(4.5f), w = Px(53), h = Px(55), lip = Px(4), r = Px(10);
  Shape body = Shape::RoundRect(x, y, w, h, r);
  Shape top = Shape::RoundRect(x, y, w, h - lip, r);
  if (selected) Glow(canvas, body.Grown(Px(0.5f)), c.glow, Px(4));
  Shadow(canvas, body, 0, Px(1.5f), Px(3), 0.35f);
  Fill(canvas, body,
       VerticalGradient(y + h - lip * 2, Shade(c.lip, 0.1f), y + h, Shade(c.lip, -0.25f)));
  Fill(canvas, top, VerticalGradient(y, c.top, y + h - lip, c.bottom));
  // A soft sheen over the upper part of the face.
  Fill(canvas, Shape::RoundRect(x + Px(4), y + Px(2.5f), w - Px(8), (h - lip) * 0.42f, Px(8)),
       VerticalGradient(y, Rgba{1, 1, 1, 0.75f}, y + (h - lip) * 0.45f, Rgba{1, 1, 1, 0}),
       Px(1.5f));
  Bevel(canvas, top, Px(2), 0.7f, 0.12f);
  Stroke(canvas, body, WithAlpha(c.border, selected ? 1.0f : 0.75f), Px(selected ? 2.2f : 1.2f));
  return canvas.ToTexture(selected ? "TileFaceSelected" : "TileFace");
}

std::vector<std::shared_ptr<engine::Texture>> MakeTilePictures(const std::string& emojiFontPath) {
  auto pictures = MakeEmojiPictures(emojiFontPath);
  if (static_cast<int>(pictures.size()) == kTilePictureCount) return pictures;
  engine::Log::Write("art: no colour emoji font at " + emojiFontPath +
                     ", tiles show drawn shapes instead");
  return MakeFallbackPictures();
}

std::shared_ptr<engine::Texture> ComposeTile(const engine::Texture& face,
                                             const engine::Texture& picture,
                                             const std::string& name) {
  Canvas canvas = Canvas::FromTexture(face);
  canvas.Draw(Canvas::FromTexture(picture), (face.width - picture.width) / 2,
              (face.height - picture.height) / 2);
  return canvas.ToTexture(name);
}

}  // namespace art
