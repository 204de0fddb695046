#pragma once
#include <memory>

#include "display/Spline.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class IntervalTimer;

// The curved flight shared by the flying score and the link trail: the two splines (design
// pixels) through a randomised middle point, the flight table and the clamped duration. The
// random draws come in this order: the table's angle, then the x and then the y spread.
struct FlightPlan {
  std::unique_ptr<Spline> spX, spY;
  engine::ParamsPtr table;
  float duration = 0;
};

// spread: the half range of the middle point's random factors; xBase: the x factor's centre
// (the y factor's is 1.04); the duration is maxTime x distance x 0.25, at least 0.4, else at most
// maxTime.
FlightPlan PlanFlight(engine::Vec3 b_pos, engine::Vec3 e_pos, float spread, float xBase,
                      float maxTime);

// The timer that steps a flight: made from its template under the flying object, named
// "Timer_<id>" like every interval timer, and stopped until the flight starts it.
IntervalTimer* MakeFlightTimer(const engine::Template& timerLink, engine::SceneObject& owner);
