#pragma once
#include "engine/Scene.h"

// Builds the scene the program runs at start-up, the same for the window and headless runs.
class GameScene {
 public:
  static void Build(engine::Scene& scene);
};
