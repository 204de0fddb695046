#include <algorithm>

#include "board/LevelData.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "effects/Effect_StarRadius.h"
#include "engine/core/Log.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "windows/NoMoreLink.h"

void MainPage::setHitTile(int Type) {
  if (std::optional<LinkPair> pair = getLink()) {
    hintA = (*pair)[0];
    hintB = (*pair)[1];
    NoMoreTimes = 0;
    if (Type == 1) {
      isPause = false;
      if (GameTimer* t = gameTimer.get()) t->unPause();
    }
    return;
  }
  engine::Log::Write("No Link, need Feflash");
  const int n = NoMoreTimes;
  NoMoreTimes = n + 1;
  if (n >= 2)
    timeOutHandle();
  else
    showNoMoreUI();
}

void MainPage::SearchHandle() {
  if (!CanyDrag("Search")) return;
  PlaySound(GameConfig::HintClip, 1.0f);
  _isHint = true;
  CreateHint();
}

void MainPage::CreateHint() {
  const std::optional<CellPair>* cells[] = {&hintA, &hintB};
  const char* errors[] = {"=====error====CreateHint1=======", "=====error====CreateHint2======="};
  for (int k = 0; k < 2; ++k) {
    if (!*cells[k]) continue;
    const CellPair c = **cells[k];
    const engine::Vec3 pos = CellWorld(c[0], c[1]);
    if (Tile* tile = GetTile(FindName(c[0], c[1])))
      tile->Selected(true);
    else
      engine::Log::Write(errors[k]);
    engine::SceneObject* star = StarRadius_link.Instantiate(&gameObject(), pos);
    if (!star) continue;
    star->SetRotation(0);
    if (engine::SpriteRenderer* r = star->renderer()) r->sortingLayer = "Effect";
    if (auto* effect = star->GetComponent<Effect_StarRadius>()) effect->init();
  }
  if (GameTimer* t = gameTimer.get()) t->addTime(1);
}

Tile* MainPage::GetAnotherTile(const Tile& tmp) const {
  for (Tile* t : Tiles())
    if (t != &tmp && !t->removed && t->Type == tmp.Type) return t;
  return nullptr;
}

void MainPage::showNoMoreUI() {
  PlaySound(GameConfig::NoMoreClip, 0.5f);
  isPause = true;
  if (GameTimer* t = gameTimer.get()) t->pause();
  if (engine::SceneObject* old = NomoreObj.get())
    if (auto* w = old->GetComponent<NoMoreLink>()) w->Dispose();
  NomoreObj.reset();
  engine::SceneObject* o = Nomore_link.Instantiate(&gameObject());
  NoMoreLink* notice = o ? o->GetComponent<NoMoreLink>() : nullptr;
  if (!notice) {
    engine::Log::Write("=====error====Nomore_link=======");
    if (o) o->Destroy();
    CloseNoMore();
    return;
  }
  NomoreObj = o;
  notice->Game = Self();
  notice->init();
}

void MainPage::CloseNoMore() {
  if (engine::SceneObject* o = NomoreObj.get())
    if (auto* w = o->GetComponent<NoMoreLink>()) w->Dispose();
  NomoreObj.reset();
  reflash();
}

void MainPage::reflash() {
  PlaySound(GameConfig::FrushClip, 1.0f, 0.1f);
  isPause = true;
  if (GameTimer* t = gameTimer.get()) t->pause();
  // Tiles of a pair that is still vanishing are no longer on the board.
  std::vector<Tile*> tiles = Tiles();
  std::erase_if(tiles, [](Tile* t) { return t->removed; });
  const int n = static_cast<int>(tiles.size());
  if (board) {
    board->mapData.clear();
    board->TileMap.clear();
  }
  hasTileMap = false;
  if (Tile* a = selectA.get()) a->Selected(false);
  if (Tile* b = selectB.get()) b->Selected(false);
  selectA.reset();
  selectB.reset();
  sufferNum = 0;
  if (n == 0) return;
  std::vector<Tile*> order;
  if (std::optional<std::vector<int>> perm = LevelData::getRandom(n, n))
    for (int k : *perm) order.push_back(tiles[k]);
  else
    order = tiles;
  for (int k = 0; k + 1 < n; k += 2) {
    Tile* a = order[k];
    Tile* b = order[k + 1];
    const engine::Vec3 pa = a->gameObject().position();
    const engine::Vec3 pb = b->gameObject().position();
    const int ai = a->xIndex, aj = a->yIndex, bi = b->xIndex, bj = b->yIndex;
    a->SufferTo(pb.x, pb.y, bi, bj);
    b->SufferTo(pa.x, pa.y, ai, aj);
  }
}

void MainPage::SufferComplete(const std::string& Name, Tile& tile) {
  if (!board) return;
  if (!hasTileMap) {
    board->TileMap.clear();
    hasTileMap = true;
  }
  if (board->mapData.empty()) board->mapData.assign(xLen * yLen, -1);
  board->mapData[tile.xIndex + tile.yIndex * xLen] = tile.Type - 1;
  SetTile(Name, &tile);
  if (++sufferNum == endCount) setHitTile(1);
}

void MainPage::FrushBoard() {
  if (CanyDrag("Frush")) reflash();
}
