#include "content/art/DrawLink.h"

#include <string>
#include <vector>

#include "content/art/ArtScale.h"
#include "content/art/Fill.h"

namespace art {
namespace {

// The piece's centre line, in design pixels of its cell (0..56, y downward).
std::vector<Point> CentreLine(int kind) {
  constexpr float e = 0, c = kLinkCellDesign / 2, f = kLinkCellDesign;
  switch (kind) {
    case 1: return {{e, c}, {f, c}};
    case 2: return {{c, e}, {c, f}};
    case 3: return {{e, c}, {c, c}, {c, e}};
    case 4: return {{e, c}, {c, c}, {c, f}};
    case 5: return {{f, c}, {c, c}, {c, e}};
    case 6: return {{f, c}, {c, c}, {c, f}};
    case 7: return {{c - 16, c}, {c + 16, c}};
    default: return {};
  }
}

}  // namespace

std::shared_ptr<engine::Texture> MakeLinkPiece(int kind) {
  int size = static_cast<int>(Px(kLinkCellDesign));
  Canvas canvas(size, size);
  std::vector<Point> line = CentreLine(kind);
  for (Point& p : line) p = {Px(p.x), Px(p.y)};
  if (!line.empty()) {
    // The stub's ends are round; straight ends run off the texture and are cut by its edge.
    Shape path = Shape::Polyline(line, 0);
    Glow(canvas, path.Grown(Px(3.5f)), Hex(0x2BB8FF, 0.75f), Px(8));
    Fill(canvas, path.Grown(Px(4.5f)), Hex(0x8DF3FF));
    Fill(canvas, path.Grown(Px(2.2f)), Hex(0xFFFFFF));
  }
  return canvas.ToTexture("LinkPiece" + std::to_string(kind));
}

}  // namespace art
