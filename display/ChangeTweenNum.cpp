/*
 * Runs a counter up to a new value in small steps. Change adds to the amount still owed and
 * installs ScoreAddScore as the enter-frame callback by name, directly or through the delay
 * routine; each step then moves points from AddScore to score until none are left. init has to run
 * first, since it supplies the starting value and the callback.
 */
#include "display/ChangeTweenNum.h"

#include <algorithm>

void ChangeTweenNum::init(GameScoreScript* Target, int tScore, const engine::ParamsPtr& Value) {
  NumEffect::init(Target, tScore, Value);
  Callback = Value ? Value->GetString("Callback") : "";
  CallbackTarget = Value ? Value->Get("CallbackTarget").AsObject() : nullptr;
  AddScore = 0;
  ShowScore();
}

void ChangeTweenNum::Change(const engine::ParamsPtr& Value) {
  AddScore += Value->GetInt("Score");
  int add = Value->GetInt("add");
  tmp_add = add == 0 ? 5 : add;
  // Larger amounts count faster, so a big bonus does not keep the counter busy for long.
  DalayTime = AddScore <= 29 ? 0.2f : AddScore <= 99 ? 0.02f : 0.01f;
  // A count in progress stops here, so a new delay holds it back too; what it had left stays in
  // AddScore and is counted later.
  RemoveEnterFrame();
  if (Value->Has("delay")) delay = Value->GetFloat("delay");
  if (delay > 0) {
    StopRoutine(kDelayRoutine);
    DelayDoHandle();
  } else {
    onEnterFrame("ScoreAddScore");
  }
}

void ChangeTweenNum::ScoreAddScore() {
  if (AddScore > 0) {
    // The last step is cut to what remains: 12 points with step 5 go up as 5, 5 and 2.
    int step = std::min(tmp_add, AddScore);
    score += step;
    AddScore -= step;
    ShowScore();
    return;
  }
  // The handler is removed before the call, so a callback that starts a new count keeps its own.
  RemoveEnterFrame();
  AddScore = 0;
  if (engine::SceneObject* target = CallbackTarget.get(); target && !Callback.empty())
    target->Call(Callback);
}

void ChangeTweenNum::DelayDoHandle() {
  engine::Ref<ChangeTweenNum> self(this);
  StartRoutine(kDelayRoutine, delay, [self] {
    if (ChangeTweenNum* effect = self.get()) effect->onEnterFrame("ScoreAddScore");
  });
}

void ChangeTweenNum::reInit(int initScore) {
  score = 0;
  AddScore = 0;
  score = initScore;
  tmp_add = 5;
  ShowScore();
}

void ChangeTweenNum::Dispose() {
  StopRoutine(kDelayRoutine);
  Callback.clear();
  CallbackTarget.reset();
  NumEffect::Dispose();
}

const engine::MethodTable& ChangeTweenNum::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<ChangeTweenNum>(
      &NumEffect::Methods(),
      {{"ScoreAddScore", [](ChangeTweenNum& c, const engine::Value&) { c.ScoreAddScore(); }}});
  return table;
}
