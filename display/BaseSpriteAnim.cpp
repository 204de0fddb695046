/*
 * Runs an idle animation on its scene object: a bob (type 1), a scale pulse (type 3) or repeated
 * shakes (type 4). init reads the parameters and rest value and registers the step by name; each
 * step then asks PhaseTime how long the phase has run. Move_Direct is the phase, tmp_time its
 * start (0 when not started) and StartDelay a wait served first. For the bob and the pulse, a
 * pause takes hold only at the end of a cycle, near the rest value.
 */
#include "display/BaseSpriteAnim.h"

#include <algorithm>
#include <string>

#include "display/Motion.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StateRegistry.h"
#include "engine/tween/Tween.h"

int BaseSpriteAnim::Base_Id = 0;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kBaseSpriteAnimReset(&BaseSpriteAnim::Reset);

const engine::MethodTable& BaseSpriteAnim::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<BaseSpriteAnim>(
      &BaseSprite::Methods(), {{"UpdateAnimhandle", [](BaseSpriteAnim& a, const engine::Value&) {
                                  a.UpdateAnimhandle();
                                }}});
  return table;
}

void BaseSpriteAnim::init(const engine::ParamsPtr& Para) {
  // The count is shared by all instances, so the names run BaseSprite0, BaseSprite1 and so on.
  gameObject().SetName("BaseSprite" + std::to_string(Base_Id));
  Base_Id += 1;
  // Null parameters act as an empty set, and the fields keep their own defaults.
  const engine::Params empty;
  const engine::Params& p = Para ? *Para : empty;
  Anim_Type = p.GetInt("Type");
  StartDelay = p.GetFloat("StartDelay", StartDelay);
  CenterPaused = p.GetFloat("CenterPaused", CenterPaused);
  // The presence of the key counts, whatever its value; the animation then stands still until
  // ResumeAnim.
  if (p.Has("Pause")) {
    isPause = true;
    RealPause = true;
    PauseRuning = true;
  }
  if (Anim_Type == 1) {
    RanPos = p.GetInt("RanPos", RanPos);
    UpDis = p.GetFloat("UpDis", UpDis);
    DownDis = p.GetFloat("DownDis", DownDis);
    UpTime = p.GetFloat("UpTime", UpTime);
    DownTime = p.GetFloat("DownTime", DownTime);
    // The object must be in its resting place before init, since later steps compute y from this
    // value.
    Source_Loc_Y = gameObject().localPosition().y;
    // Keeps the given distances, so that each random variation is drawn around them and not around
    // the last result.
    if (RanPos == 1) {
      S_UpDis = UpDis;
      S_DownDis = DownDis;
    }
  } else if (Anim_Type == 3) {
    ScaleBig = p.GetFloat("ScaleBig", ScaleBig);
    ScaleSmall = p.GetFloat("ScaleSmall", ScaleSmall);
    BigTime = p.GetFloat("BigTime", BigTime);
    SmallTime = p.GetFloat("SmallTime", SmallTime);
    Source_Loc_Scale = gameObject().localScale().x;
  } else if (Anim_Type != 4) {
    return;
  }
  tmp_time = engine::Clock::Now();
  onEnterFrame("UpdateAnimhandle");
}

void BaseSpriteAnim::UpdateAnimhandle() {
  if (Anim_Type == 1)
    MoveUpAndDown();
  else if (Anim_Type == 3)
    ScaleAnim();
  else if (Anim_Type == 4)
    ShakeHandle();
}

// Only asks for the pause; the steps decide when it takes hold.
void BaseSpriteAnim::PauseAnim() { isPause = true; }

void BaseSpriteAnim::ResumeAnim() {
  isPause = false;
  // The pause had not taken hold yet, so the running cycle goes on with its clock untouched.
  if (!RealPause) {
    PauseRuning = false;
    return;
  }
  PauseRuning = false;
  RealPause = false;
  // Starts a new cycle from the first phase, after a wait of at least CenterPaused, and of at
  // least 0.3 s for the pulse.
  Move_Direct = 0;
  tmp_time = 0;
  StartDelay = std::max(StartDelay, CenterPaused);
  if (Anim_Type == 3) StartDelay = std::max(StartDelay, 0.3f);
}

// Returns -1 when the step must not move anything: the clock has just started or the wait is still
// on. When the wait ends, tmp_time is cleared as well, so the next step starts the phase at 0 and
// the waiting time does not count as movement.
double BaseSpriteAnim::PhaseTime() {
  const double now = engine::Clock::Now();
  if (tmp_time == 0) {
    tmp_time = now;
    return -1;
  }
  const double t = now - tmp_time;
  if (StartDelay > 0) {
    if (t > StartDelay) {
      tmp_time = 0;
      StartDelay = 0;
    }
    return -1;
  }
  return t;
}

void BaseSpriteAnim::EndCycle() {
  Move_Direct = 0;
  tmp_time = 0;
  // No new wait is set here, because ResumeAnim sets it.
  if (isPause) {
    PauseRuning = true;
    RealPause = true;
    return;
  }
  StartDelay = CenterPaused;
  if (Anim_Type == 1 && RanPos == 1) {
    // With a given distance of 0.2 the next cycle uses a value between 0.1 and 0.3.
    UpDis = S_UpDis + engine::Random::Range(-S_UpDis / 2, S_UpDis / 2);
    DownDis = S_DownDis + engine::Random::Range(-S_DownDis / 2, S_DownDis / 2);
  }
}

void BaseSpriteAnim::MoveUpAndDown() {
  if (RealPause) return;
  const double elapsed = PhaseTime();
  if (elapsed < 0) return;
  const float t = static_cast<float>(elapsed);
  const float Y0 = Source_Loc_Y;
  // The path is Y0, Y0 + UpDis, Y0, Y0 - DownDis, Y0, with UpTime for each of the first two parts
  // and DownTime for each of the last two. A step past the end of a part changes the phase without
  // moving the object.
  switch (Move_Direct) {
    case 0:
      if (t > UpTime) {
        Move_Direct = 1;
        tmp_time = 0;
      } else {
        SetLocalY(Y0 + t / UpTime * UpDis);
      }
      break;
    case 1:
      if (t > UpTime) {
        Move_Direct = 2;
        tmp_time = 0;
      } else {
        SetLocalY(Y0 + UpDis - t / UpTime * UpDis);
      }
      break;
    case 2:
      if (t > DownTime) {
        Move_Direct = 3;
        tmp_time = 0;
      } else {
        SetLocalY(Y0 - t / DownTime * DownDis);
      }
      break;
    default:
      if (t > DownTime)
        EndCycle();
      else
        SetLocalY(Y0 - DownDis + t / DownTime * DownDis);
      break;
  }
}

void BaseSpriteAnim::ScaleAnim() {
  if (RealPause) return;
  const double elapsed = PhaseTime();
  if (elapsed < 0) return;
  const float t = static_cast<float>(elapsed);
  const float S0 = Source_Loc_Scale;
  // The same four phases as the bob, applied to the scale around S0.
  switch (Move_Direct) {
    case 0:
      if (t > BigTime) {
        Move_Direct = 1;
        tmp_time = 0;
      } else {
        SetScale(S0 + t / BigTime * ScaleBig);
      }
      break;
    case 1:
      if (t > BigTime) {
        Move_Direct = 2;
        tmp_time = 0;
      } else {
        SetScale(S0 + ScaleBig - t / BigTime * ScaleBig);
      }
      break;
    case 2:
      if (t > SmallTime) {
        Move_Direct = 3;
        tmp_time = 0;
      } else {
        SetScale(S0 - t / SmallTime * ScaleSmall);
      }
      break;
    default:
      if (t > SmallTime)
        EndCycle();
      else
        SetScale(S0 - ScaleSmall + t / SmallTime * ScaleSmall);
      break;
  }
}

void BaseSpriteAnim::ShakeHandle() {
  if (RealPause) return;
  // A shake has no cycle to finish, so the pause holds from the next step on.
  if (isPause) {
    PauseRuning = true;
    RealPause = true;
  }
  if (PhaseTime() < 0) return;
  // The engine's shake tween jitters the position by up to "amount" and ends where it began.
  engine::Params shake{{"amount", engine::Vec3{0.25f, 0.25f, 0}}, {"time", 0.2f}};
  // With reduced motion just the tween is left out; the timing goes on as usual.
  if (!Motion::Reduced()) engine::Tween::ShakePosition(gameObject(), shake);
  // The next wait lies between half and all of CenterPaused: 2 gives 1 to 2 s. A wait of 0 would
  // start a shake on every step, so 0.3 s replaces it.
  const float h = CenterPaused * 0.5f;
  StartDelay = h + engine::Random::Range(0.0f, h);
  if (StartDelay == 0) StartDelay = 0.3f;
}

void BaseSpriteAnim::SetLocalY(float y) {
  const engine::Vec3 p = gameObject().localPosition();
  gameObject().SetLocalPosition({p.x, y, 0});
}

void BaseSpriteAnim::SetScale(float s) { gameObject().SetLocalScale({s, s, 0}); }
