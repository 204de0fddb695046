#pragma once
#include "display/NumEffect.h"

// Shows a counter's new value at once and pulses the whole counter: out to 1.5 times its size
// and back, SaledoTime each way. The first pulse waits SaleDelay.
class SaleTweenNum : public NumEffect {
 public:
  SaleTweenNum() {
    Name = "SaleTweenNum";
    DalayTime = 0.01f;
  }

  // Seconds of each half of the pulse.
  float SaledoTime = 0.3f;
  // Clock at the start of the current phase; 0 = not started.
  double SaleCurTime = 0;
  // The pulse is on its way back.
  bool DoBack = false;
  // Wait before the first pulse.
  float SaleDelay = 0;

  // Stores the counter and value; SaleDelay = "SaleDelay", or random in [0, 0.8] without it.
  void init(GameScoreScript* Target, int tScore, const engine::ParamsPtr& Value);
  // Shows "Score" at once and starts a pulse.
  void Change(const engine::ParamsPtr& Value);
  // One pulse step (the enter-frame handler).
  void UpdateTween();
  // From start to end as value goes from 0 to 1 (clamped).
  static float linear(float start, float end, float value);
  // Forgets the value: score = 0.
  void reInit() { NumEffect::reInit(); }

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
