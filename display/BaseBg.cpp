/*
 * Plays a hop or a scale pulse on its own scene object, one step per enter-frame callback. runAnim
 * records the rest value and registers the step by its name in the method table. Each phase counts
 * its time from tmp_time; setting that to 0 makes the next step restart the clock without moving
 * anything. The hop ends itself through StopAnim, while the pulse goes on until it is stopped.
 */
#include "display/BaseBg.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

const engine::MethodTable& BaseBg::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<BaseBg>(
      &Sprite::Methods(),
      {{"UpdateAnimhandle", [](BaseBg& b, const engine::Value&) { b.UpdateAnimhandle(); }}});
  return table;
}

void BaseBg::runAnim(int type) {
  DalayTime = 0.008f;
  // Must come before Anim_Type changes and the rest value is read: it restores by the old type, so
  // a restart in mid-hop does not record a raised y as the rest.
  StopAnim();
  Anim_Type = type;
  if (type == 1) {
    Source_Loc_Y = gameObject().localPosition().y;
  } else if (type == 3) {
    Source_Loc_Scale = gameObject().localScale().x;
  } else {
    return;
  }
  isAnim = true;
  tmp_time = engine::Clock::Now();
  onEnterFrame("UpdateAnimhandle");
}

void BaseBg::StopAnim() {
  // Without this check, a stop before any run would write the unset rest value 0.
  if (!isAnim) return;
  isAnim = false;
  Move_Direct = 0;
  tmp_time = 0;
  if (Anim_Type == 3) {
    gameObject().SetLocalScale({Source_Loc_Scale, Source_Loc_Scale, 0});
  } else if (Anim_Type == 1) {
    const engine::Vec3 p = gameObject().localPosition();
    gameObject().SetLocalPosition({p.x, Source_Loc_Y, 0});
  }
  RemoveEnterFrame();
}

void BaseBg::UpdateAnimhandle() {
  if (Anim_Type == 3)
    ScaleAnim();
  else if (Anim_Type == 1)
    MoveUpAndDown();
}

double BaseBg::PhaseTime() {
  const double now = engine::Clock::Now();
  if (tmp_time == 0) {
    tmp_time = now;
    return -1;
  }
  return now - tmp_time;
}

void BaseBg::MoveUpAndDown() {
  const double elapsed = PhaseTime();
  if (elapsed < 0) return;
  const float t = static_cast<float>(elapsed);
  const float Y0 = Source_Loc_Y;
  const engine::Vec3 p = gameObject().localPosition();
  // With the default distances, 0.075 s into the rise the tile is 0.06 above its rest, half of
  // UpDis.
  if (Move_Direct == 0) {
    if (t > UpTime) {
      Move_Direct = 1;
      tmp_time = 0;
    } else {
      gameObject().SetLocalPosition({p.x, Y0 + t / UpTime * UpDis, 0});
    }
    return;
  }
  if (t > UpTime)
    StopAnim();
  else
    gameObject().SetLocalPosition({p.x, Y0 + UpDis - t / UpTime * UpDis, 0});
}

void BaseBg::ScaleAnim() {
  const double elapsed = PhaseTime();
  if (elapsed < 0) return;
  const float t = static_cast<float>(elapsed);
  const float S0 = Source_Loc_Scale;
  float s;
  // From a scale of 1 the defaults give 1 to 1.05 to 1 in 0.2 s each, then to 0.78 and back in 0.5
  // s each. A break means the phase has run out.
  switch (Move_Direct) {
    case 0:
      if (t > BigTime) break;
      s = S0 + t / BigTime * ScaleBig;
      gameObject().SetLocalScale({s, s, 0});
      return;
    case 1:
      if (t > BigTime) break;
      s = S0 + ScaleBig - t / BigTime * ScaleBig;
      gameObject().SetLocalScale({s, s, 0});
      return;
    case 2:
      if (t > SmallTime) break;
      s = S0 - t / SmallTime * ScaleSmall;
      gameObject().SetLocalScale({s, s, 0});
      return;
    default:
      if (t > SmallTime) break;
      s = S0 - ScaleSmall + t / SmallTime * ScaleSmall;
      gameObject().SetLocalScale({s, s, 0});
      return;
  }
  // The phase is over: the next step restarts the clock, and the pulse loops with no rest.
  Move_Direct = (Move_Direct + 1) % 4;
  tmp_time = 0;
}
