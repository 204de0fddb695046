#pragma once
#include <string>

#include "engine/core/Scene.h"

// Builds the scene the program runs at start-up, the same for the window and headless runs.
class GameScene {
 public:
  static void Build(engine::Scene& scene);
  // A key of the desktop window: Escape pauses a level in play.
  static void KeyPressed(engine::Scene& scene, const std::string& key);
};
