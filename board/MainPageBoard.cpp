/*
 * Gives the page its board operations by passing them to the BoardModel it holds, and turns cells
 * into tiles and world points. Name lookups and tile changes do nothing without a board or a tile
 * map, whereas the plain cell queries go straight to the board and need one to exist.
 */
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "display/CoordinateSystem.h"
#include "game_screen/MainPage.h"

std::string MainPage::FindName(int i, int j) { return BoardModel::FindName(i, j); }

int MainPage::FindI(const std::string& Name) const { return BoardModel::FindI(Name); }

int MainPage::FindJ(const std::string& Name) const { return BoardModel::FindJ(Name); }

Tile* MainPage::GetTile(const std::string& Name) const {
  if (!board || !hasTileMap) return nullptr;
  engine::SceneObject* o = board->GetTile(Name).get();
  return o ? o->GetComponent<Tile>() : nullptr;
}

void MainPage::SetTile(const std::string& Name, Tile* g) {
  if (board && hasTileMap) board->SetTile(Name, g ? &g->gameObject() : nullptr);
}

void MainPage::RemoveTile(const std::string& Name) {
  if (board && hasTileMap) board->RemoveTile(Name);
}

int MainPage::GetMapXY(int i, int j) const { return board->GetMapXY(i, j); }

int MainPage::Get2AryInt(std::span<const CellPair> tmpAry, int rowIndex, int colIndex) {
  return BoardModel::Get2AryInt(tmpAry, rowIndex, colIndex);
}

void MainPage::Set2AryInt(std::span<CellPair> tmpAry, int rowIndex, int colIndex, int str) {
  BoardModel::Set2AryInt(tmpAry, rowIndex, colIndex, str);
}

bool MainPage::check1(int i, int j, int k) const { return board->check1(i, j, k); }

std::optional<std::vector<CellPair>> MainPage::getTypeMap(int Type) const {
  return board->getTypeMap(Type);
}

std::optional<LinkPath> MainPage::isLinkable(int ary_1, int ary_2, int ary_3, int ary_4) const {
  return board->isLinkable(ary_1, ary_2, ary_3, ary_4);
}

std::vector<std::vector<CellPair>> MainPage::pathFilter(
    const std::vector<std::vector<CellPair>>& ary_1) const {
  return board->pathFilter(ary_1);
}

std::optional<LinkPair> MainPage::getLink() const {
  // An empty cell map counts as having no link, so the search is not started on it.
  if (!board || board->mapData.empty()) return std::nullopt;
  return board->getLink();
}

std::vector<Tile*> MainPage::Tiles() const {
  std::vector<Tile*> out;
  if (!board || !hasTileMap) return out;
  // Names whose object is gone, or has no Tile on it, are passed over, so the list can be shorter
  // than the map.
  for (const auto& [name, ref] : board->TileMap)
    if (engine::SceneObject* o = ref.get())
      if (Tile* t = o->GetComponent<Tile>()) out.push_back(t);
  return out;
}

engine::Vec3 MainPage::CellWorld(int i, int j) const {
  // Columns and rows count from the corner at mapX, mapY: cell (2, 1) lies two tile widths and one
  // tile height from it before the conversion.
  return {CoordinateSystem::FlashXToWorldX(GameConfig::mapX + i * tWidth) / 100,
          CoordinateSystem::FlashYToWorldY(GameConfig::mapY + j * tHeight) / 100, 0};
}
