/*
 * Works out a curved flight and makes the timer that steps it. PlanFlight measures the distance in
 * world units but builds the splines in design pixels, and stores the end point in the table for
 * the landing. The caller starts the timer itself with that table and duration.
 */
#include "effects/FlightPlan.h"

#include <cmath>
#include <string>

#include "display/CoordinateSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "events/IntervalTimer.h"

FlightPlan PlanFlight(engine::Vec3 b_pos, engine::Vec3 e_pos, float spread, float xBase,
                      float maxTime) {
  FlightPlan plan;
  const float angle = engine::Random::Range(0.0f, 2.0f);
  const float dist = std::hypot(e_pos.x - b_pos.x, e_pos.y - b_pos.y);
  const float bx = CoordinateSystem::WorldXToFlashX(b_pos.x * 100);
  const float by = CoordinateSystem::WorldYToFlashY(b_pos.y * 100);
  const float ex = CoordinateSystem::WorldXToFlashX(e_pos.x * 100);
  const float ey = CoordinateSystem::WorldYToFlashY(e_pos.y * 100);
  // Drawn in separate statements, which fixes the order; as arguments of one call it would be
  // unspecified.
  const float r1 = engine::Random::Range(-spread, spread);
  const float r2 = engine::Random::Range(-spread, spread);
  // A factor near 1 puts the middle point near the start: from 100 to 300, 1.02 gives 96, just
  // behind it.
  plan.spX = std::make_unique<Spline>(bx, ex + (bx - ex) * (xBase + r1), ex);
  plan.spY = std::make_unique<Spline>(by, ey + (by - ey) * (1.04f + r2), ey);
  plan.table = engine::Params::Make({{"endX", ex},
                                     {"endY", ey},
                                     {"angle", angle},
                                     {"c_size", false},
                                     {"c_alpha", false},
                                     {"c_rotation", false}});
  // With maxTime 1, a distance of 2 takes 0.5 s; below 1.6 the 0.4 floor holds, above 4 the cap.
  plan.duration = maxTime * dist * 0.25f;
  if (plan.duration < 0.4f)
    plan.duration = 0.4f;
  else if (plan.duration > maxTime)
    plan.duration = maxTime;
  return plan;
}

IntervalTimer* MakeFlightTimer(const engine::Template& timerLink, engine::SceneObject& owner) {
  engine::SceneObject* obj = timerLink.Instantiate(&owner);
  if (!obj) return nullptr;
  obj->SetName("Timer_" + std::to_string(IntervalTimer::ID));
  IntervalTimer* timer = obj->GetComponent<IntervalTimer>();
  if (timer) timer->ClearInterval();
  return timer;
}
