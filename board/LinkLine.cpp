/*
 * Draws the lit line along a found route. drawLink replaces the former line with a new parent
 * object, sets a stub on both end cells and a straight or corner piece on the cells between, then
 * starts the timer for the light.
 */
#include "board/PlayLoop.h"
#include "board/PlayScreen.h"
#include "data/GameConfig.h"

namespace {

// The angle of a stub on cell F pointing at its neighbour S on the route: 0 left, 90 up,
// 180 right, 270 down.
float StubAngle(const CellPair& F, const CellPair& S) {
  if (F[0] < S[0]) return 180;
  if (S[0] < F[0]) return 0;
  if (S[1] < F[1]) return 90;
  if (F[1] < S[1]) return 270;
  return 0;
}

// The piece of inner cell C between P and N on the route.
int PieceKind(const CellPair& P, const CellPair& C, const CellPair& N) {
  // Straight runs are sorted out first. Each corner has two tests, one per direction of travel:
  // from (2,3) over (3,3) to (3,4), and back, both give LDFLASH. The last comparison tells apart
  // the two corners that share the same ends.
  const int pc = P[0], pr = P[1], cc = C[0], nc = N[0], nr = N[1];
  if (pc == cc && cc == nc) return GameConfig::VFLASH;
  if (pr == C[1] && C[1] == nr) return GameConfig::HFLASH;
  if (pc < nc && pr < nr && pc < cc) return GameConfig::LDFLASH;
  if (nc < pc && nr < pr && nc < cc) return GameConfig::LDFLASH;
  if (nc < pc && pr < nr && cc < pc) return GameConfig::RDFLASH;
  if (pc < nc && nr < pr && cc < nc) return GameConfig::RDFLASH;
  if (pc < nc && nr < pr && pc < cc) return GameConfig::LUFLASH;
  if (nc < pc && pr < nr && nc < cc) return GameConfig::LUFLASH;
  if (nc < pc && nr < pr && cc < pc) return GameConfig::RUFLASH;
  if (pc < nc && pr < nr && cc < nc) return GameConfig::RUFLASH;
  return 0;
}

}  // namespace

void PlayLoop::drawLink(Tile*, Tile*, const LinkPath& path) {
  const int n = path.size();
  if (engine::SceneObject* old = _linkSprite.get()) old->Destroy();
  engine::SceneObject* line = screen.NewLinkLine();
  _linkSprite = line;
  auto piece = [&](int kind, const CellPair& cell) -> engine::SceneObject* {
    if (!line) return nullptr;
    return screen.NewLinkPiece(line, kind, CellWorld(cell[0], cell[1]));
  };
  if (n >= 2) {
    turnRotate(piece(GameConfig::HFLASH2, path[0]), 0, 0, StubAngle(path[0], path[1]));
    // The last stub looks back along the route, so its neighbour is the cell before it.
    turnRotate(piece(GameConfig::HFLASH2, path[n - 1]), 0, 0, StubAngle(path[n - 1], path[n - 2]));
  }
  for (int i = 1; i < n - 1; ++i) piece(PieceKind(path[i - 1], path[i], path[i + 1]), path[i]);
  screen.StartLightTimer(GameConfig::LightTime);
}

void PlayLoop::turnRotate(engine::SceneObject* ary_1, int, int, float ary_4) {
  if (!ary_1) return;
  ary_1->SetRotation(ary_4);
  engine::Vec3 p = ary_1->position();
  // The exact comparisons hold because StubAngle returns these whole numbers; the stub moves 0.24
  // towards its neighbour.
  if (ary_4 == 0)
    p.x -= 0.24f;
  else if (ary_4 == 90)
    p.y += 0.24f;
  else if (ary_4 == 180)
    p.x += 0.24f;
  else if (ary_4 == 270)
    p.y -= 0.24f;
  ary_1->SetPosition(p);
}
