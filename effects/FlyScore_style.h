#pragma once
#include <memory>

#include "display/Spline.h"
#include "display/Sprite.h"
#include "effects/EffectPool.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class GameScoreScript;
class IntervalTimer;

// The score of a removed pair: flies from where the pair was along a randomised curve to the
// score counter, then dispatches GameEvent::FLY_SCORE_END with a FlyEvent and destroys itself.
class FlyScore_style : public Sprite, public Pooled {
 public:
  // Shows score and starts the flight from b_pos to e_pos (world units; z ignored). Para2 may
  // hold "maxTime" (default 1) and "delay" (default 0). Add the arrival listener before this.
  void init(int score, engine::Vec3 b_pos, engine::Vec3 e_pos,
            const engine::ParamsPtr& Para2 = nullptr);
  // The flight timer's update call with the flight table and its "Percent".
  void OnMoveFonting(const engine::ParamsPtr& Para);
  // The flight timer's completion call: lands, reports Score and disposes of the score.
  void OnMoveFontComplete(const engine::ParamsPtr& Para);
  // Sprite::Dispose: the score and its timer are destroyed at the end of the frame; a score
  // from a pool goes back to it instead.
  void Dispose();
  // Back to the state of a new score (placement, size, turn, alpha, digits), before init.
  void Reuse();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template TimerLink;
  engine::Ref<GameScoreScript> Txt;
  engine::Ref<IntervalTimer> moving2;
  // x and y of the flight path in design pixels; made by init.
  std::unique_ptr<Spline> spX;
  std::unique_ptr<Spline> spY;
  float MaxScale = 0.8f;
  int Score = 0;
};
