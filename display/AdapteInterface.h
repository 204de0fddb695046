#pragma once
#include "display/Sprite.h"
#include "engine/core/SceneObject.h"

// The base of screens that move their bottom controls up on screens wider than the design.
// A screen declares its own Adaptation, which returns at once when Adapted is set, sets it and
// moves its controls by multiples of ScreenAdaptation::clip_height.
class AdapteInterface : public Sprite {
 public:
  // Does nothing here.
  void Adaptation() {}
  // Adds byNum world units to the y of Obj's world position.
  static void MoveBy(engine::SceneObject* Obj, float byNum);
  // Adds byNum to the y of Obj's position relative to its parent.
  static void MoveLocalBy(engine::SceneObject* Obj, float byNum);
  // Sprite::Dispose.
  void Dispose() { Sprite::Dispose(); }

  bool Adapted = false;
};
