#include "content/art/DrawLink.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"

namespace art {
namespace {

// The piece's centre line, in design pixels of its cell (0..56, y downward).
std::vector<Point> CentreLine(int kind) {
  constexpr float e = 0, c = kLinkCellDesign / 2, f = kLinkCellDesign;
  switch (kind) {
    case 1:
      return {{e, c}, {f, c}};
    case 2:
      return {{c, e}, {c, f}};
    case 3:
      return {{e, c}, {c, c}, {c, e}};
    case 4:
      return {{e, c}, {c, c}, {c, f}};
    case 5:
      return {{f, c}, {c, c}, {c, e}};
    case 6:
      return {{f, c}, {c, c}, {c, f}};
    case 7:
      return {{c - 16, c}, {c + 16, c}};  // faded from 4 to 18 either side, see below
    default:
      return {};
  }
}

}  // namespace

void DrawLinkLine(Canvas& canvas, const std::vector<Point>& line, float scale) {
  Shape path = Shape::Polyline(line, 0);
  // Glow, a deep blue rim that keeps the line readable on the light tiles, a bright band and
  // a white-hot core.
  Glow(canvas, path.Grown(5 * scale), Hex(0x1E9BFF, 0.7f), 7 * scale);
  Fill(canvas, path.Grown(5.5f * scale), Hex(0x1565E8));
  Fill(canvas, path.Grown(4.3f * scale), Hex(0x5FE6FF));
  Fill(canvas, path.Grown(2.3f * scale), Hex(0xFFFFFF));
}

namespace {

// The white-hot flash of a piece as it lights up: a wide white glow round a white core.
void DrawLinkFlare(Canvas& canvas, const std::vector<Point>& line, float scale) {
  Shape path = Shape::Polyline(line, 0);
  Glow(canvas, path.Grown(6 * scale), Hex(0xE8FBFF, 0.9f), 9 * scale);
  Fill(canvas, path.Grown(6 * scale), Hex(0xF4FDFF));
}

std::shared_ptr<engine::Texture> DrawLinkPiece(int kind, bool flare) {
  int size = static_cast<int>(Px(kLinkCellDesign));
  Canvas canvas(size, size);
  std::vector<Point> line = CentreLine(kind);
  for (Point& p : line) p = {Px(p.x), Px(p.y)};
  if (!line.empty()) {
    // The stub's ends are round; straight ends run off the texture and are cut by its edge.
    if (flare)
      DrawLinkFlare(canvas, line, kArtScale);
    else
      DrawLinkLine(canvas, line, kArtScale);
  }
  if (kind == 7) {
    // The stub fades out both ways: towards the tile centre the line seems to come out of the
    // tile, and past the cell edge it melts into the next piece whichever is drawn on top.
    Canvas fade(size, size);
    float c = size / 2.0f, solid = Px(4), gone = Px(18);
    Fill(fade, Shape::RoundRect(0, 0, size, size, 0), [=](float x, float) {
      float t = std::clamp((std::fabs(x - c) - solid) / (gone - solid), 0.0f, 1.0f);
      return Rgba{1, 1, 1, 1 - t * t * (3 - 2 * t)};
    });
    canvas.MaskBy(fade);
  }
  return canvas.ToTexture((flare ? "LinkFlare" : "LinkPiece") + std::to_string(kind));
}

}  // namespace

std::shared_ptr<engine::Texture> MakeLinkPiece(int kind) {
  return PictureBook::Get(Key("link piece", kind), [&] { return DrawLinkPiece(kind, false); });
}

std::shared_ptr<engine::Texture> MakeLinkFlare(int kind) {
  return PictureBook::Get(Key("link flare", kind), [&] { return DrawLinkPiece(kind, true); });
}

}  // namespace art
