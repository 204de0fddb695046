/*
 * Charges gems for power-ups and takes tile pairs off the board for the hammer and the bomb.
 * CanyDrag both decides whether a power-up may be used and takes its price; ResumeGemsNum gives
 * the price back. HumerToTile charges nothing itself. Both removals go through CrushPair, lower
 * endCount by 2 and only then call AfterCrush, because the end-of-level test there reads endCount.
 */
#include "board/PlayLoop.h"
#include "board/PlayScreen.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// The gem price of a power-up; 0 for a name that is none.
int PriceOf(const std::string& Name) {
  if (Name == "Frush") return GameConfig::Frush_UseNum;
  if (Name == "Humber") return GameConfig::Humber_UseNum;
  if (Name == "Bomb") return GameConfig::Bomb_UseNum;
  if (Name == "Search") return GameConfig::Search_UseNum;
  return 0;
}

// Tells a real power-up from an unknown name, which PriceOf alone cannot do: its 0 would pass the
// gem check in CanyDrag as a free item.
bool IsPowerUp(const std::string& Name) {
  return Name == "Frush" || Name == "Humber" || Name == "Bomb" || Name == "Search";
}

}  // namespace

bool PlayLoop::CanyDrag(const std::string& Name) {
  if (!_isGame || !can_select || isPause || _isHint || _hammer_in_hand) return false;
  if (!IsPowerUp(Name)) return false;
  const int price = PriceOf(Name);
  if (GameConfig::GEMNUM < price) {
    screen.ShowShopWin();
    return false;
  }
  // A search needs a known pair to show. Testing this before the price is taken means a refusal
  // needs no refund.
  if (Name == "Search" && (!hintA || !hintB)) return false;
  GameConfig::GEMNUM -= price;
  GameData::SaveGemNum(true);
  screen.GemsChanged();
  return true;
}

// Does not check that a price was paid, so call it once for a CanyDrag that returned true and came
// to nothing.
void PlayLoop::ResumeGemsNum(const std::string& Name) {
  if (!IsPowerUp(Name)) return;
  GameConfig::GEMNUM += PriceOf(Name);
  GameData::SaveGemNum(true);
  screen.GemsChanged();
}

Tile* PlayLoop::GetTileByPostion(engine::Vec3 pos) const {
  for (Tile* t : Tiles()) {
    if (t->removed) continue;
    const engine::Vec3 p = t->gameObject().position();
    if (p.x - 0.25f < pos.x && pos.x < p.x + 0.25f && p.y - 0.25f < pos.y && pos.y < p.y + 0.25f)
      return t;
  }
  return nullptr;
}

// Leaves endCount to the caller. The cells become -1 at once, while the tile objects go later
// through Bomb.
void PlayLoop::CrushPair(Tile& a, Tile& b) {
  if (board && !board->mapData.empty()) {
    board->mapData[a.xIndex + a.yIndex * xLen] = -1;
    board->mapData[b.xIndex + b.yIndex * xLen] = -1;
  }
  a.Selected(false);
  b.Selected(false);
  a.Bomb(0);
  b.Bomb(0);
  screen.PlaySound(GameConfig::CrushClip, 1.0f, 0.1f);
}

void PlayLoop::AfterCrush() {
  // The gems are already saved as spent; the board must be too.
  screen.BoardChanged();
  EndIfDone();
}

void PlayLoop::HumerToTile(Tile& tmp) {
  Tile* partner = GetAnotherTile(tmp);
  if (!partner) {
    engine::Log::Write("erro=====HumerToTile=========");
    _hammer_in_hand = false;
    return;
  }
  CrushPair(tmp, *partner);
  _hammer_in_hand = false;
  endCount -= 2;
  AfterCrush();
}

Tile* PlayLoop::GetRamTile() const {
  std::vector<Tile*> tiles = Tiles();
  // Removed tiles may still be listed while their link is shown, and drawing one would take the
  // same pair twice.
  std::erase_if(tiles, [](Tile* t) { return t->removed; });
  if (tiles.empty()) return nullptr;
  return tiles[engine::Random::Range(0, static_cast<int>(tiles.size()))];
}

void PlayLoop::BombHandle() {
  if (!CanyDrag("Bomb")) return;
  Tile* tile = GetRamTile();
  if (!tile) {
    ResumeGemsNum("Bomb");
    return;
  }
  Tile* partner = GetAnotherTile(*tile);
  if (!partner) return;
  CrushPair(*tile, *partner);
  endCount -= 2;
  screen.AddTime(1);
  AfterCrush();
}
