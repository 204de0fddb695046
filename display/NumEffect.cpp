/*
 * Holds a counter and a value, and hands the value to the counter when ShowScore is called;
 * without a counter that call does nothing.
 */
#include "display/NumEffect.h"

#include "display/GameScoreScript.h"

void NumEffect::init(GameScoreScript* Target, int score, const engine::ParamsPtr& Value) {
  this->Target = Target;
  this->score = score;
}

void NumEffect::reInit() { score = 0; }

void NumEffect::ShowScore() {
  if (GameScoreScript* counter = Target.get()) counter->setNumber(score);
}

const engine::MethodTable& NumEffect::Methods() {
  static const engine::MethodTable table =
      engine::MethodTable::Of<NumEffect>(&Sprite::Methods(), {});
  return table;
}
