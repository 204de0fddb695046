/*
 * Change displays the value at once and then registers UpdateTween as the frame handler, which
 * runs a wait, a growing half and a shrinking half. The phases share one clock, SaleCurTime:
 * setting it to 0 ends a phase, and the next step stamps the start of the following one. The
 * handler removes itself after the way back.
 */
#include "display/SaleTweenNum.h"

#include <algorithm>

#include "display/GameScoreScript.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

void SaleTweenNum::init(GameScoreScript* Target, int tScore, const engine::ParamsPtr& Value) {
  // Counters made together would pulse in step; a random first wait spreads them out.
  SaleDelay = Value && Value->Has("SaleDelay") ? Value->GetFloat("SaleDelay")
                                               : engine::Random::Range(0.0f, 0.8f);
  NumEffect::init(Target, tScore, Value);
}

void SaleTweenNum::Change(const engine::ParamsPtr& Value) {
  // Without parameters the stored value is shown again and the pulse still runs.
  score = Value ? Value->GetInt("Score") : score;
  ShowScore();
  // A Change during a pulse starts over with the growing half.
  SaleCurTime = 0;
  DoBack = false;
  onEnterFrame("UpdateTween");
}

void SaleTweenNum::UpdateTween() {
  double now = engine::Clock::Now();
  // The first step of a phase takes the current time as its start, so t is 0 on that step.
  if (SaleCurTime == 0) SaleCurTime = now;
  float t = static_cast<float>(now - SaleCurTime);
  // The slack keeps a phase that lands a hair short in binary from taking one more step.
  const float slack = static_cast<float>(engine::kTimeEpsilon);
  if (SaleDelay > 0) {
    if (t + slack >= SaleDelay) {
      SaleCurTime = 0;
      // The wait is used up once; later calls of Change pulse without it.
      SaleDelay = 0;
    }
    return;
  }
  GameScoreScript* counter = Target.get();
  engine::SceneObject* holder = counter ? &counter->gameObject() : nullptr;
  if (t + slack < SaledoTime) {
    // With SaledoTime 0.3 and t 0.15, both directions give 1 + 0.25 = 1.25.
    float s = 1 + (DoBack ? linear(0.5f, 0, t / SaledoTime) : linear(0, 0.5f, t / SaledoTime));
    if (holder) holder->SetLocalScale({s, s, s});
  } else if (!DoBack) {
    // No scale is set on the turning step; the next one begins the way back at t 0, which gives
    // 1.5.
    DoBack = true;
    SaleCurTime = 0;
  } else {
    // Sets the exact size, because the last step inside the phase stops a little above 1.
    if (holder) holder->SetLocalScale({1, 1, 1});
    RemoveEnterFrame();
  }
}

float SaleTweenNum::linear(float start, float end, float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  return start + (end - start) * value;
}

const engine::MethodTable& SaleTweenNum::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<SaleTweenNum>(
      &NumEffect::Methods(),
      {{"UpdateTween", [](SaleTweenNum& c, const engine::Value&) { c.UpdateTween(); }}});
  return table;
}
