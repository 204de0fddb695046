#include <algorithm>
#include <cmath>

#include "PlayLoopFixture.h"

namespace {

using LinkLine = PlayLoopFixture;

// One drawn piece: its kind, the cell it stands on, its turn and how far it is pushed off the
// cell's centre (world units).
struct Piece {
  int kind;
  int i, j;
  float angle = 0;
  float dx = 0, dy = 0;
  friend bool operator==(const Piece& a, const Piece& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) < 1e-4f; };
    return a.kind == b.kind && a.i == b.i && a.j == b.j && near(a.angle, b.angle) &&
           near(a.dx, b.dx) && near(a.dy, b.dy);
  }
  friend std::ostream& operator<<(std::ostream& o, const Piece& p) {
    return o << "kind " << p.kind << " at " << p.i << "," << p.j << " turned " << p.angle
             << " pushed " << p.dx << "," << p.dy;
  }
};

struct LineCase {
  const char* name;
  std::vector<std::string> board;
  int ai, aj, bi, bj;
  std::vector<Piece> pieces;  // stubs on the first and last cell, then the inner cells in order
};

TEST_F(LinkLine, PiecesAlongTheRoute) {
  const int H = GameConfig::HFLASH, V = GameConfig::VFLASH, S = GameConfig::HFLASH2;
  const LineCase cases[] = {
      {"neighbours", {"aa", "bb"}, 1, 1, 2, 1, {{S, 1, 1, 180, 0.24f}, {S, 2, 1, 0, -0.24f}}},
      {"straight",
       {"a...a", "bb"},
       1,
       1,
       5,
       1,
       {{S, 1, 1, 180, 0.24f}, {S, 5, 1, 0, -0.24f}, {H, 2, 1}, {H, 3, 1}, {H, 4, 1}}},
      // The c's close the shorter route with two turns, so the route turns once, at (3, 1).
      {"one corner",
       {"a..", "bca", "bc"},
       1,
       1,
       3,
       2,
       {{S, 1, 1, 180, 0.24f}, {S, 3, 2, 90, 0, 0.24f}, {H, 2, 1}, {GameConfig::LDFLASH, 3, 1}}},
      {"vertical, down",
       {"ab", ".b", "a"},
       1,
       1,
       1,
       3,
       {{S, 1, 1, 270, 0, -0.24f}, {S, 1, 3, 90, 0, 0.24f}, {V, 1, 2}}},
      // Column 2 is full, so the a's join round the outside, through ring column 0.
      {"through the ring",
       {"ac", "bd", "ac", "bd"},
       1,
       1,
       1,
       3,
       {{S, 1, 1, 0, -0.24f},
        {S, 1, 3, 0, -0.24f},
        {GameConfig::RDFLASH, 0, 1},
        {V, 0, 2},
        {GameConfig::RUFLASH, 0, 3}}},
      // From the left, then up: the d closes the route up column 2.
      {"left and up",
       {"bba", "cd.", "a..", "cd"},
       1,
       3,
       3,
       1,
       {{S, 1, 3, 180, 0.24f},
        {S, 3, 1, 270, 0, -0.24f},
        {H, 2, 3},
        {GameConfig::LUFLASH, 3, 3},
        {V, 3, 2}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(c.board);
    Tap(c.ai, c.aj);
    Tap(c.bi, c.bj);
    engine::SceneObject* line = page->play._linkSprite.get();
    ASSERT_NE(line, nullptr);
    std::vector<Piece> drawn;
    for (size_t k = 0; k < line->childCount(); ++k) {
      engine::SceneObject* p = line->child(k);
      const int kind = std::stoi(p->name().substr(std::string("LinkPiece").size()));
      // The cell whose centre is nearest, 56 design pixels apart.
      const engine::Vec3 at = p->position();
      const engine::Vec3 origin = page->play.CellWorld(0, 0);
      const int i = static_cast<int>(std::lround((at.x - origin.x) / 0.56f));
      const int j = static_cast<int>(std::lround((origin.y - at.y) / 0.56f));
      const engine::Vec3 centre = page->play.CellWorld(i, j);
      float angle = std::fmod(p->rotation() + 360.0f, 360.0f);
      drawn.push_back({kind, i, j, angle, at.x - centre.x, at.y - centre.y});
    }
    EXPECT_EQ(drawn, c.pieces);
    RunFor(0.2);
  }
}

}  // namespace
