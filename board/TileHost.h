#pragma once
#include <string>

class Tile;

// What a tile asks of the game screen that laid it. The game screen mixes this into its own
// component; the tile keeps a handle to that component and casts, so a gone screen reads as none.
class TileHost {
 public:
  virtual ~TileHost() = default;

  // The player touched a tile that is still in play.
  virtual void selectTile(Tile& tile) = 0;
  // A tile vanished at world (x, y): show the removal effect for its tile type.
  virtual void showExpAtPos(float x, float y, int Type) = 0;
  // A tile is being disposed: drop it from the board's tile table.
  virtual void RemoveTile(const std::string& name) = 0;
  // A shuffle flight landed: the tile now stands in the cell of that name.
  virtual void SufferComplete(const std::string& name, Tile& tile) = 0;
  // The tile name of cell (i, j).
  virtual std::string FindName(int i, int j) = 0;
};
