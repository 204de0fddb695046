/*
 * Runs a tip through its life: init places it and starts the bounce in, a timer then waits, and
 * the fade out ends in Dispose, which parks or destroys the object. The frame handlers and the
 * timer call the steps by name through the method table. Both animations share tmp_time, where 0
 * means not started, so each hand-over clears it. A tip taken from a pool needs Reuse before init.
 */
#include "effects/EffectTip.h"

#include <string>

#include "display/BaseEase.h"
#include "display/ScreenAdaptation.h"
#include "effects/ComboTxt.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "events/IntervalTimer.h"

const engine::MethodTable& EffectTip::Methods() {
  // These names must match the strings given to onEnterFrame and the timer.
  static const engine::MethodTable table = engine::MethodTable::Of<EffectTip>(
      &Sprite::Methods(),
      {{"UpdateInAnimhandle", [](EffectTip& t, const engine::Value&) { t.UpdateInAnimhandle(); }},
       {"UpdateOutAnimhandle", [](EffectTip& t, const engine::Value&) { t.UpdateOutAnimhandle(); }},
       {"WaitDissComplete", [](EffectTip& t, const engine::Value&) { t.WaitDissComplete(); }},
       {"Dispose", [](EffectTip& t, const engine::Value&) { t.Dispose(); }}});
  return table;
}

void EffectTip::init(int txtType) {
  DalayTime = 0.008f;
  // The number is placed at this point and then raised by clip_height: with 0.4 the tip is at y
  // 2.8 and the number at 3.2.
  gameObject().SetPosition({0, 3.2f - ScreenAdaptation::clip_height, 0});

  if (!DimissTime) {
    if (engine::SceneObject* obj = Timer_link.Instantiate(&gameObject())) {
      obj->SetName("Timer_" + std::to_string(IntervalTimer::ID));
      DimissTime = obj->GetComponent<IntervalTimer>();
      if (DimissTime) DimissTime->ClearInterval();
    }
  }

  // A kept number comes after the new timer, as a new one would.
  engine::SceneObject* num = keptNumber.get();
  // Cleared at once, so a kept number is used for one init only.
  keptNumber.reset();
  if (num)
    num->Renew();
  else
    num = EffectTxt_link.Instantiate(&gameObject());
  if (num) {
    const engine::Vec3 at = gameObject().position();
    num->SetPosition({at.x, at.y, 0});
    if (ComboTxt* txt = num->GetComponent<ComboTxt>()) {
      Number = txt;
      txt->init(txtType);
    }
  }

  // Set after the number has its world position, so the starting scale also applies to the
  // number's offset from the tip.
  gameObject().SetLocalScale({In_scale, In_scale, 0});
  onEnterFrame("UpdateInAnimhandle");
}

void EffectTip::UpdateInAnimhandle() {
  const double now = engine::Clock::Now();
  // The first call only stamps the start; the animation moves from the next frame on.
  if (tmp_time == 0) {
    tmp_time = now;
    return;
  }
  const float t = static_cast<float>(now - tmp_time);
  // Sets the end values exactly, because the last step within InTimes need not reach them.
  if (t > InTimes) {
    tmp_time = 0;
    alpha(1);
    gameObject().SetLocalScale({1, 1, 0});
    StopInAnim();
    return;
  }
  const float b = easeOutBounce(0, 1, t / InTimes);
  alpha(b);
  // Maps the bounce onto the scale: b 0 gives In_scale, b 1 gives full size, and b 0.5 lies
  // halfway between.
  const float s = In_scale + b * (1 - In_scale);
  gameObject().SetLocalScale({s, s, 0});
}

void EffectTip::StopInAnim() {
  tmp_time = 0;
  RemoveEnterFrame();
  if (IntervalTimer* timer = DimissTime.get()) {
    // Cleared before starting, so an earlier interval cannot also trigger the way out.
    timer->ClearInterval();
    timer->StartIntervalOneTime("WaitDissComplete", nullptr, &gameObject(), 0.5, 0);
  }
}

void EffectTip::WaitDissComplete() {
  if (IntervalTimer* timer = DimissTime.get()) timer->ClearInterval();
  HideOut();
}

void EffectTip::HideOut() {
  tmp_time = 0;
  // The handler was removed when the way in ended, so the way out registers its own.
  onEnterFrame("UpdateOutAnimhandle");
}

void EffectTip::UpdateOutAnimhandle() {
  const double now = engine::Clock::Now();
  if (tmp_time == 0) {
    tmp_time = now;
    return;
  }
  const float t = static_cast<float>(now - tmp_time);
  if (t > OutTimes) {
    StopOutAnim();
    return;
  }
  const float a = t / OutTimes;
  alpha(1 - a);
  // Shrinks in step with the fade: with an Out_scale of 0.5, say, the scale is 0.75 halfway
  // through.
  const float s = 1 - a * (1 - Out_scale);
  gameObject().SetLocalScale({s, s, 0});
}

void EffectTip::StopOutAnim() {
  tmp_time = 0;
  alpha(0);
  gameObject().SetLocalScale({1, 1, 0});
  RemoveEnterFrame();
  Dispose();
}

float EffectTip::easeOutBounce(float start, float end, float value) {
  return BaseEase::easeOutBounce(start, end, value);
}

void EffectTip::Dispose() {
  if (IntervalTimer* timer = DimissTime.get()) timer->Dispose();
  // Dispose can also be called by name during an animation, so the handler is removed here as
  // well.
  RemoveEnterFrame();
  // Comes last, because parking makes the object inactive and takes it out of the tree.
  ParkOrDestroy(gameObject());
}

void EffectTip::Reuse() {
  PlaceAsNew(gameObject());
  alpha(1);
  tmp_time = 0;
  // The timer was disposed of with the last use.
  DimissTime.reset();
  // Held for the next init, which renews it; if the number is gone this is null and init makes a
  // new one.
  keptNumber = Number.get() ? &Number->gameObject() : nullptr;
  Number.reset();
}
