/*
 * Leads a separate trail object along a random curve; this object stays where it is and just owns
 * the flight. init makes the trail beside it, plans the path and starts the timer, whose steps
 * move and turn the trail. At the end the trail is told to finish by itself and this object is
 * disposed of.
 */
#include "effects/TrailLine1.h"

#include <cmath>
#include <string>

#include "display/CoordinateSystem.h"
#include "display/Motion.h"
#include "effects/FlightPlan.h"
#include "effects/TrailLine_style.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "events/IntervalTimer.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

const engine::MethodTable& TrailLine1::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<TrailLine1>(
      &Sprite::Methods(),
      {{"OnMoveFonting",
        [](TrailLine1& t, const engine::Value& v) { t.OnMoveFonting(v.AsParams()); }},
       {"OnMoveFontComplete",
        [](TrailLine1& t, const engine::Value& v) { t.OnMoveFontComplete(v.AsParams()); }},
       {"Dispose", [](TrailLine1& t, const engine::Value&) { t.Dispose(); }}});
  return table;
}

void TrailLine1::init(engine::Vec3 b_pos, engine::Vec3 e_pos) {
  if (Motion::Reduced()) return Dispose();
  // Beside the trail, not under it: the trail object fades after the trail has gone.
  if (engine::SceneObject* obj =
          TrailLine_Link.Instantiate(gameObject().parent(), {b_pos.x, b_pos.y, 0})) {
    TrailLineObj = obj->GetComponent<TrailLine_style>();
    if (TrailLineObj) TrailLineObj->init();
  }
  // The first heading is measured from the start point, so these must be set before the timer
  // runs.
  old_x = b_pos.x;
  old_y = b_pos.y;
  // The wide spread bends the curve more than the flying score's: the x factor runs from 0.55 to
  // 1.55, the y factor from 0.54 to 1.54. With a maxTime of 1 the flight lasts 0.4 to 1 s.
  FlightPlan plan = PlanFlight(b_pos, e_pos, 0.5f, 1.05f, 1);
  spX = std::move(plan.spX);
  spY = std::move(plan.spY);
  const engine::ParamsPtr flight = plan.table;
  const float duration = plan.duration;

  if (!moving2) moving2 = MakeFlightTimer(TimerLink, gameObject());
  if (IntervalTimer* timer = moving2.get())
    timer->StartIntervalLoopInTimer("OnMoveFonting", flight, &gameObject(), "OnMoveFontComplete",
                                    flight, duration, 0);
}

void TrailLine1::OnMoveFonting(const engine::ParamsPtr& Para) {
  if (!Para || !spX || !spY) return;
  const float p = Para->GetFloat("Percent");
  const float x = CoordinateSystem::FlashXToWorldX(spX->getPoint(p)) / 100;
  const float y = CoordinateSystem::FlashYToWorldY(spY->getPoint(p)) / 100;
  TrailLine_style* trail = TrailLineObj.get();
  if (trail) trail->ChangePos(x, y);
  // The heading from every second step: single steps are too short to give a steady angle.
  if (++tmpNum == 2) {
    tmpNum = 0;
    // atan2 covers the full circle and accepts a zero x difference; equal steps right and up give
    // 45 degrees.
    if (trail) trail->SetHeadEulerAngles(std::atan2(y - old_y, x - old_x) * kDegreesPerRadian);
    old_x = x;
    old_y = y;
  }
}

void TrailLine1::OnMoveFontComplete(const engine::ParamsPtr& Para) {
  if (IntervalTimer* timer = moving2.get()) timer->ClearInterval();
  if (TrailLine_style* trail = TrailLineObj.get()) {
    // Puts the trail on the exact end point before it is released, wherever the last timer step
    // left it.
    if (Para)
      trail->ChangePos(CoordinateSystem::FlashXToWorldX(Para->GetFloat("endX")) / 100,
                       CoordinateSystem::FlashYToWorldY(Para->GetFloat("endY")) / 100);
    trail->ReadyToDispose();
  }
  if (IntervalTimer* timer = moving2.get()) timer->Dispose();
  moving2.reset();
  Dispose();
}

void TrailLine1::Dispose() {
  // Lets go of the trail without destroying it: as a sibling it outlives this object and can
  // finish its fade.
  TrailLineObj.reset();
  Sprite::Dispose();
}
