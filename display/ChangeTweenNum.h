#pragma once
#include <string>

#include "display/NumEffect.h"
#include "engine/core/SceneObject.h"

// Counts a counter up to its new value in steps; quick successive changes add up. The step
// interval follows the amount to count; an optional delay waits before counting starts, and a
// method is called by name one step after the last increase.
class ChangeTweenNum : public NumEffect {
 public:
  // Name of the routine that waits before counting.
  static constexpr const char* kDelayRoutine = "DelayDoHandle";

  ChangeTweenNum() { Name = "ChangeTweenNum"; }

  // Amount still to count up.
  int AddScore = 0;
  // Method called on CallbackTarget when counting ends; empty for none.
  std::string Callback;
  // Receiver of Callback.
  engine::Ref<engine::SceneObject> CallbackTarget;
  // Step size.
  int tmp_add = 5;
  // Seconds to wait before counting; kept for later changes.
  float delay = 0;

  // Stores the counter and value, reads "Callback" and "CallbackTarget", shows the value.
  void init(GameScoreScript* Target, int tScore, const engine::ParamsPtr& Value);
  // Adds "Score" to what is left to count with step "add" (0: 5) and (re)starts counting, after
  // "delay" seconds when set (the delay is kept for later changes).
  void Change(const engine::ParamsPtr& Value);
  // One counting step (the enter-frame handler); the step after the last increase ends the
  // counting and makes the callback.
  void ScoreAddScore();
  // Waits delay seconds, then installs ScoreAddScore (the routine kDelayRoutine).
  void DelayDoHandle();
  // Drops what is left to count and shows initScore at once.
  void reInit(int initScore);
  // Stops the delay, forgets the callback and destroys the object.
  void Dispose();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
