/*
 * Builds and drops the board of a level, lays its tiles and passes cell and link queries to the
 * board model. InitSizes must run before NewBoard, which sizes the board from xNum and yNum, and
 * initMap fills the board that NewBoard made. Tile lookups go by name and find nothing while
 * hasTileMap is false. Effects and sounds are passed on to the screen.
 */
#include "board/PlayLoop.h"

#include "board/PlayScreen.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "display/CoordinateSystem.h"
#include "engine/core/Log.h"

void PlayLoop::InitSizes() {
  xNum = GameConfig::xNum;
  yNum = GameConfig::yNum;
  // One ring cell is added on each side: with xNum 8, xLen is 10 and tiles stand in columns 1 to
  // 8.
  xLen = xNum + 2;
  yLen = yNum + 2;
  tWidth = GameConfig::tileWidth;
  tHeight = GameConfig::tileHeigh;
  combtimer = GameConfig::combtimer;
  mapWidth = xLen * tWidth;
  mapHeight = yLen * tHeight;
}

// The new board has no tiles yet, and endCount keeps its old value until initMap counts again.
void PlayLoop::NewBoard(std::shared_ptr<Level> level) {
  board = std::make_unique<BoardModel>(xNum, yNum);
  hasTileMap = true;
  NoMoreTimes = 0;
  isPause = true;
  isGameEnd = false;
  _hammer_in_hand = false;
  selectA.reset();
  selectB.reset();
  hintA.reset();
  hintB.reset();
  can_select = false;
  curLevel = std::move(level);
}

void PlayLoop::Clear() {
  selectA.reset();
  selectB.reset();
  board.reset();
  hasTileMap = false;
  curLevel.reset();
  hintA.reset();
  hintB.reset();
}

void PlayLoop::initMap(const std::vector<int>& ary_map, const engine::Template& Tile_link,
                       engine::SceneObject* parent, engine::Ref<engine::Component> host) {
  if (!board) return;
  endCount = 0;
  size_t k = 0;
  for (int j = 0; j < yLen; ++j) {
    for (int i = 0; i < xLen; ++i) {
      int& cell = board->mapData[i + j * xLen];
      // Ring cells use up no entry of ary_map, so entry 0 lands in cell (1, 1) and, with xNum 8,
      // entry 8 starts the next row at (1, 2). A map that is too short leaves the remaining cells
      // empty.
      if (i == 0 || j == 0 || i == xLen - 1 || j == yLen - 1 || k >= ary_map.size()) {
        cell = -1;
        continue;
      }
      const int v = ary_map[k++];
      cell = v;
      if (v == -1) continue;
      engine::SceneObject* o = Tile_link.Instantiate(parent);
      Tile* tile = o ? o->GetComponent<Tile>() : nullptr;
      if (!tile) continue;
      tile->setPer(v, i, j, tWidth, tHeight);
      tile->Game = host;
      tile->SetFlashPostion(GameConfig::mapX + i * tile->tWidth,
                            GameConfig::mapY + j * tile->tHeight);
      tile->xIndex = i;
      tile->yIndex = j;
      const std::string name = FindName(i, j);
      o->SetName(name);
      ++endCount;
      SetTile(name, tile);
    }
  }
  // Tiles leave in pairs, so an odd count could never be cleared.
  if (GameData::IsDebug && endCount % 2 == 1)
    engine::Log::Write("error fruit num=========================" + std::to_string(endCount));
}

std::string PlayLoop::FindName(int i, int j) { return BoardModel::FindName(i, j); }

void PlayLoop::showExpAtPos(float x, float y, int Type) { screen.showExpAtPos(x, y, Type); }

void PlayLoop::PlaySound(int SoundId, float v, float wait) { screen.PlaySound(SoundId, v, wait); }

int PlayLoop::FindI(const std::string& Name) { return BoardModel::FindI(Name); }

int PlayLoop::FindJ(const std::string& Name) { return BoardModel::FindJ(Name); }

// The model stores scene objects, so the Tile is looked up on each call; an unknown name, a gone
// object or one without a Tile gives null.
Tile* PlayLoop::GetTile(const std::string& Name) const {
  if (!board || !hasTileMap) return nullptr;
  engine::SceneObject* o = board->GetTile(Name).get();
  return o ? o->GetComponent<Tile>() : nullptr;
}

void PlayLoop::SetTile(const std::string& Name, Tile* g) {
  if (board && hasTileMap) board->SetTile(Name, g ? &g->gameObject() : nullptr);
}

void PlayLoop::RemoveTile(const std::string& Name) {
  if (board && hasTileMap) board->RemoveTile(Name);
}

int PlayLoop::Get2AryInt(std::span<const CellPair> tmpAry, int rowIndex, int colIndex) {
  return BoardModel::Get2AryInt(tmpAry, rowIndex, colIndex);
}

void PlayLoop::Set2AryInt(std::span<CellPair> tmpAry, int rowIndex, int colIndex, int str) {
  BoardModel::Set2AryInt(tmpAry, rowIndex, colIndex, str);
}

std::optional<std::vector<CellPair>> PlayLoop::getTypeMap(int Type) const {
  return board->getTypeMap(Type);
}

// Like getTypeMap and pathFilter, this does not check for a board; call it only between NewBoard
// and Clear.
std::optional<LinkPath> PlayLoop::isLinkable(int ary_1, int ary_2, int ary_3, int ary_4) const {
  return board->isLinkable(ary_1, ary_2, ary_3, ary_4);
}

std::vector<std::vector<CellPair>> PlayLoop::pathFilter(
    const std::vector<std::vector<CellPair>>& ary_1) const {
  return board->pathFilter(ary_1);
}

std::optional<LinkPair> PlayLoop::getLink() const {
  // A shuffle drops the map data while the board itself stays, so both are checked.
  if (!board || board->mapData.empty()) return std::nullopt;
  return board->getLink();
}

// The order is that of the names as text, not of the columns: "gamessY10X1" comes before
// "gamessY2X1". Entries whose object or Tile is gone are skipped.
std::vector<Tile*> PlayLoop::Tiles() const {
  std::vector<Tile*> out;
  if (!board || !hasTileMap) return out;
  for (const auto& [name, ref] : board->TileMap)
    if (engine::SceneObject* o = ref.get())
      if (Tile* t = o->GetComponent<Tile>()) out.push_back(t);
  return out;
}

// Starts from the same map offset and cell step as initMap, so the two must change together.
engine::Vec3 PlayLoop::CellWorld(int i, int j) const {
  return {CoordinateSystem::FlashXToWorldX(GameConfig::mapX + i * tWidth) / 100,
          CoordinateSystem::FlashYToWorldY(GameConfig::mapY + j * tHeight) / 100, 0};
}
