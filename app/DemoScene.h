#pragma once
#include "engine/core/Scene.h"

// A small scene that shows the engine working: coloured rectangles in several sorting layers, a
// turning translucent square, a square that grows in with a tween, and "DemoButton".
class DemoScene {
 public:
  static void Build(engine::Scene& scene);
};
