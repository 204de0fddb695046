/*
 * Finds the next linkable pair for hints, shows it on request, and reshuffles the board when
 * asked. A found pair is kept in hintA and hintB for CreateHint to read. A shuffle empties the
 * cell map and the tile map and sends tiles to each other's places in twos; the landings reported
 * to SufferComplete fill both maps again. When their number reaches endCount, setHitTile searches
 * the new board and lifts the pause if it finds a link.
 */
#include <algorithm>
#include <string>

#include "board/BoardSolver.h"
#include "board/LevelData.h"
#include "board/PlayLoop.h"
#include "board/PlayScreen.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "data/GameSettings.h"
#include "engine/core/Log.h"

void PlayLoop::setHitTile(int Type) {
  if (std::optional<LinkPair> pair = getLink()) {
    hintA = (*pair)[0];
    hintB = (*pair)[1];
    NoMoreTimes = 0;
    if (Type == 1) {
      isPause = false;
      screen.ResumeTime();
    }
    return;
  }
  engine::Log::Write("No Link, need Feflash");
  // The count before this failure decides: starting from 0, the first and second failures in a row
  // show the notice and the third, with n at 2, ends in timeOutHandle. A found link sets it back
  // to 0.
  const int n = NoMoreTimes;
  NoMoreTimes = n + 1;
  if (n >= 2)
    screen.timeOutHandle();
  else
    showNoMoreUI();
}

void PlayLoop::SearchHandle() {
  if (!CanyDrag("Search")) return;
  screen.PlaySound(GameConfig::HintClip, 1.0f);
  _isHint = true;
  CreateHint();
}

void PlayLoop::CreateHint() {
  const std::optional<CellPair>* cells[] = {&hintA, &hintB};
  const char* errors[] = {"=====error====CreateHint1=======", "=====error====CreateHint2======="};
  for (int k = 0; k < 2; ++k) {
    if (!*cells[k]) continue;
    const CellPair c = **cells[k];
    const engine::Vec3 pos = CellWorld(c[0], c[1]);
    if (Tile* tile = GetTile(FindName(c[0], c[1]))) {
      tile->Selected(true);
      tile->ShowHint();
    } else
      engine::Log::Write(errors[k]);
    screen.ShowHintStar(pos);
  }
  screen.AddTime(1);
}

Tile* PlayLoop::GetAnotherTile(const Tile& tmp) const {
  for (Tile* t : Tiles())
    if (t != &tmp && !t->removed && t->Type == tmp.Type) return t;
  return nullptr;
}

void PlayLoop::showNoMoreUI() {
  screen.PlaySound(GameConfig::NoMoreClip, 0.5f);
  isPause = true;
  screen.PauseTime();
  screen.ShowNoMoreNotice();
}

void PlayLoop::reflash() {
  screen.PlaySound(GameConfig::FrushClip, 1.0f, 0.1f);
  isPause = true;
  screen.PauseTime();
  // Tiles of a pair that is still vanishing are no longer on the board.
  std::vector<Tile*> tiles = Tiles();
  std::erase_if(tiles, [](Tile* t) { return t->removed; });
  const int n = static_cast<int>(tiles.size());
  if (board) {
    board->mapData.clear();
    board->TileMap.clear();
  }
  // With the flag down, tile lookups by name give none until the first landing raises it again.
  hasTileMap = false;
  if (Tile* a = selectA.get()) a->Selected(false);
  if (Tile* b = selectB.get()) b->Selected(false);
  selectA.reset();
  selectB.reset();
  sufferNum = 0;
  if (n == 0) return;
  const std::vector<Tile*> order = ShuffleOrder(tiles);
  for (int k = 0; k + 1 < n; k += 2) {
    Tile* a = order[k];
    Tile* b = order[k + 1];
    // Places and indices of both tiles are read before either is sent off, so the second call
    // still gets the first tile's old place.
    const engine::Vec3 pa = a->gameObject().position();
    const engine::Vec3 pb = b->gameObject().position();
    const int ai = a->xIndex, aj = a->yIndex, bi = b->xIndex, bj = b->yIndex;
    a->SufferTo(pb.x, pb.y, bi, bj);
    b->SufferTo(pa.x, pa.y, ai, aj);
  }
}

std::vector<Tile*> PlayLoop::ShuffleOrder(const std::vector<Tile*>& tiles) const {
  const int n = static_cast<int>(tiles.size());
  const bool solvable = GameSettings::IsOn(GameSettings::kSolvableDeals);
  std::vector<Tile*> order;
  for (int tries = 1;; ++tries) {
    order.clear();
    if (std::optional<std::vector<int>> perm = LevelData::getRandom(n, n))
      for (int k : *perm) order.push_back(tiles[k]);
    else
      order = tiles;
    if (!solvable) return order;
    // The board as it will be once every pair of the order has changed places.
    BoardModel after;
    for (int k = 0; k + 1 < n; k += 2) {
      // Map values are one below Type: if a tile of Type 5 trades with one of Type 3, the first
      // one's cell gets 2 and the second one's gets 4.
      after.mapData[order[k]->xIndex + order[k]->yIndex * after.xLen] = order[k + 1]->Type - 1;
      after.mapData[order[k + 1]->xIndex + order[k + 1]->yIndex * after.xLen] = order[k]->Type - 1;
    }
    if (BoardSolver().Solve(after).outcome == BoardSolver::Outcome::Solved) return order;
    if (tries == LevelData::kDealTries) {
      engine::Log::Write("no clearable shuffle in " + std::to_string(tries) + " tries");
      return order;
    }
  }
}

void PlayLoop::SufferComplete(const std::string& Name, Tile& tile) {
  if (!board) return;
  if (!hasTileMap) {
    board->TileMap.clear();
    hasTileMap = true;
  }
  // Cells where no tile lands keep -1, the value for no tile.
  if (board->mapData.empty()) board->mapData.assign(xLen * yLen, -1);
  board->mapData[tile.xIndex + tile.yIndex * xLen] = tile.Type - 1;
  SetTile(Name, &tile);
  if (++sufferNum == endCount) {
    setHitTile(1);
    // The last tile of a paid shuffle has landed: a kill from now on keeps the new board.
    screen.BoardChanged();
  }
}

void PlayLoop::FrushBoard() {
  if (CanyDrag("Frush")) reflash();
}
