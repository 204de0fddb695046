#pragma once
#include "display/Sprite.h"
#include "engine/core/Object.h"

class GameScoreScript;

// A score that pops up in place: grows in 0.3 s, drifts upward for 12 steps 0.05 s apart while
// flickering on steps 9 to 11, then shrinks away in 0.3 s and destroys itself.
class PopScore_style : public Sprite {
 public:
  PopScore_style() { DalayTime = 0.05f; }

  // Shows score and starts the grow tween, which installs the drift when it completes.
  void init(int score);
  // Installs updateFrame as the enter-frame handler.
  void ScoreShow();
  // One step of the drift; the twelfth starts the shrink.
  void updateFrame();
  // Sprite::Dispose.
  void Dispose();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Ref<GameScoreScript> Txt;
  int frame = 0;
  // Rise per step in world units; shrinks by Jian_add every step.
  float yJian = 0.015f;
  float Jian_add = 0.0004f;
  // Current world y.
  float y2 = 0;
};
