#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class MainPage;

// The play loop's part of the headless driver: the dump sections of the game screen's board and
// play state, and the world point of a board cell for the script command "tapcell".
class PlayLoopDump {
 public:
  // Registers "board", "score", "tmpScore", "combo", "endCount", "timer", "hint", "selected",
  // "isGame", "isPause" and "canSelect"; each is null while no game screen is up.
  static void Register();
  // The game screen in the scene, or nullptr.
  static MainPage* Screen(const engine::Scene& scene);
  // The centre of board cell (i, j) where the game screen shows it; none without a game screen
  // or for a cell outside the 10 x 12 map.
  static std::optional<engine::Vec2> CellPoint(const engine::Scene& scene, int i, int j);
};
