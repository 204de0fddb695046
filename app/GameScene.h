#pragma once
#include <string>

#include "engine/core/Scene.h"

// Builds the scene the program runs at start-up, the same for the window and headless runs.
class GameScene {
 public:
  static void Build(engine::Scene& scene);
  // A key press heard by the keyboard play at once, outside the frame (the window's keys come
  // through the engine's input step instead).
  static void KeyPressed(engine::Scene& scene, const std::string& key);
};
