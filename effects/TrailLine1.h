#pragma once
#include <memory>

#include "display/Spline.h"
#include "display/Sprite.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class IntervalTimer;
class TrailLine_style;

// The link trail: flies a trail head from one point to another along a randomised curve, like a
// flying score, then leaves the trail object to fade for half a second and removes itself.
class TrailLine1 : public Sprite {
 public:
  // Starts the flight from b_pos to e_pos (world units; z ignored): 0.25 s per world unit,
  // at least 0.4 s and at most 1 s. With reduced motion there is no trail and it goes at once.
  void init(engine::Vec3 b_pos, engine::Vec3 e_pos);
  // The flight timer's update call with the flight table and its "Percent".
  void OnMoveFonting(const engine::ParamsPtr& Para);
  // The flight timer's completion call: the trail object lands and fades, the trail goes.
  void OnMoveFontComplete(const engine::ParamsPtr& Para);
  // Forgets the trail object and destroys the trail (at the end of the frame).
  void Dispose();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template TimerLink;
  engine::Template TrailLine_Link;
  engine::Ref<IntervalTimer> moving2;
  // x and y of the flight path in design pixels; made by init.
  std::unique_ptr<Spline> spX;
  std::unique_ptr<Spline> spY;
  float MaxScale = 0.8f;
  engine::Ref<TrailLine_style> TrailLineObj;
  float old_x = 0;
  float old_y = 0;
  int tmpNum = 0;
};
