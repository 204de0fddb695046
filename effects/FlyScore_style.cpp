/*
 * Carries a score number along two splines, one for x and one for y, under an interval timer. init
 * plans the path and starts the timer, OnMoveFonting turns "Percent" into a world position, and
 * OnMoveFontComplete lands, reports the score and calls Dispose. A pooled score then waits until
 * Reuse and a further init.
 */
#include "effects/FlyScore_style.h"

#include <cmath>
#include <string>

#include "display/CoordinateSystem.h"
#include "display/GameScoreScript.h"
#include "effects/FlightPlan.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"
#include "events/IntervalTimer.h"

const engine::MethodTable& FlyScore_style::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<FlyScore_style>(
      &Sprite::Methods(),
      {{"OnMoveFonting",
        [](FlyScore_style& f, const engine::Value& v) { f.OnMoveFonting(v.AsParams()); }},
       {"OnMoveFontComplete",
        [](FlyScore_style& f, const engine::Value& v) { f.OnMoveFontComplete(v.AsParams()); }},
       {"Dispose", [](FlyScore_style& f, const engine::Value&) { f.Dispose(); }}});
  return table;
}

void FlyScore_style::init(int score, engine::Vec3 b_pos, engine::Vec3 e_pos,
                          const engine::ParamsPtr& Para2) {
  Score = score;
  if (GameScoreScript* txt = Txt.get()) ShowOnKeptCounter(*txt, score);

  float maxTime = 1;
  float delay = 0;
  if (Para2) {
    if (Para2->Has("maxTime")) maxTime = Para2->GetFloat("maxTime");
    if (Para2->Has("delay")) delay = Para2->GetFloat("delay");
  }
  FlightPlan plan = PlanFlight(b_pos, e_pos, 0.2f, 1.02f, maxTime);
  spX = std::move(plan.spX);
  spY = std::move(plan.spY);
  const engine::ParamsPtr flight = plan.table;
  const float duration = plan.duration;

  // Landing disposes of the timer and clears this reference, so a score that has landed gets a new
  // timer on its next flight.
  if (!moving2) moving2 = MakeFlightTimer(TimerLink, gameObject());
  gameObject().SetPosition({b_pos.x, b_pos.y, 0});
  if (IntervalTimer* timer = moving2.get())
    timer->StartIntervalLoopInTimer("OnMoveFonting", flight, &gameObject(), "OnMoveFontComplete",
                                    flight, duration, delay);
}

void FlyScore_style::OnMoveFonting(const engine::ParamsPtr& Para) {
  // Reuse drops the splines, so a step that came before the next init would do nothing.
  if (!Para || !spX || !spY) return;
  const float p = Para->GetFloat("Percent");
  const float x = spX->getPoint(p);
  const float y = spY->getPoint(p);
  gameObject().SetPosition(
      {CoordinateSystem::FlashXToWorldX(x) / 100, CoordinateSystem::FlashYToWorldY(y) / 100, 0});
  // PlanFlight sets the three flags to false, so the score keeps its size, alpha and turn until it
  // lands. With c_size set, s runs from 1 to MaxScale: 0.9 half way to 0.8.
  if (Para->GetBool("c_size")) {
    const float s = 1 - p * (1 - MaxScale);
    gameObject().SetLocalScale({s, s, s});
    if (Para->GetBool("c_alpha")) alpha(s);
  }
  // For an angle of 0 to 2 the full turn at the end lies between 90 and -270 degrees; 0.5 gives
  // none.
  if (Para->GetBool("c_rotation"))
    gameObject().SetRotation(p * (1 - 2 * Para->GetFloat("angle")) * 90);
}

void FlyScore_style::OnMoveFontComplete(const engine::ParamsPtr& Para) {
  if (IntervalTimer* timer = moving2.get()) timer->ClearInterval();
  if (Para) {
    gameObject().SetPosition({CoordinateSystem::FlashXToWorldX(Para->GetFloat("endX")) / 100,
                              CoordinateSystem::FlashYToWorldY(Para->GetFloat("endY")) / 100, 0});
  }
  gameObject().SetLocalScale({MaxScale, MaxScale, MaxScale});
  if (IntervalTimer* timer = moving2.get()) timer->Dispose();
  moving2.reset();
  // Sent before Dispose, while the score is not yet parked or destroyed and Score still holds its
  // value.
  dispatchEvent(GameEvent::FLY_SCORE_END, std::make_shared<FlyEvent>(Score));
  Dispose();
}

void FlyScore_style::Dispose() {
  RemoveEnterFrame();
  ParkOrDestroy(gameObject());
}

void FlyScore_style::Reuse() {
  PlaceAsNew(gameObject());
  alpha(1);
  spX.reset();
  spY.reset();
  Score = 0;
}
