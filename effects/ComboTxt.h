#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class GameScoreScript;

// The number inside the combo tip.
class ComboTxt : public engine::Component {
 public:
  // Moves this object up by ScreenAdaptation::clip_height and shows Num in digits (kept ones
  // when the number is used again).
  void init(int Num);
  // Adds byNum world units to the y of Obj's world position.
  static void MoveBy(engine::SceneObject* Obj, float byNum);

  engine::Ref<GameScoreScript> Txt;
};
