#pragma once
#include "display/Sprite.h"
#include "effects/EffectPool.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

class ComboTxt;
class IntervalTimer;

// The combo tip: drops in from three times its size with a bounce (InTimes), stays half a
// second, then shrinks and fades out (OutTimes) and disposes of itself.
class EffectTip : public Sprite, public Pooled {
 public:
  EffectTip() { DalayTime = 0.008f; }

  // Places the tip near the top of the view, makes its combo number showing txtType and starts
  // the drop-in.
  void init(int txtType);
  // One step of the drop-in: scale from In_scale to 1 and alpha up, along easeOutBounce.
  void UpdateInAnimhandle();
  // One step of the fade-out: scale from 1 towards Out_scale and alpha down.
  void UpdateOutAnimhandle();
  // Ends the drop-in and starts the 0.5 s dismiss wait.
  void StopInAnim();
  // The dismiss timer's call: clears the timer and starts the fade-out.
  void WaitDissComplete();
  // Starts the fade-out.
  void HideOut();
  // Ends the fade-out at once and disposes of the tip.
  void StopOutAnim();
  // The bounce curve the drop-in follows.
  static float easeOutBounce(float start, float end, float value);
  // Disposes of the dismiss timer, then destroys the tip with its number (end of the frame); a
  // tip from a pool goes back to it with its number instead.
  void Dispose();
  // Back to the state of a new tip (placement, size, alpha, clocks), before init; init then
  // shows the kept number instead of making one.
  void Reuse();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template Timer_link;
  engine::Template EffectTxt_link;
  engine::Ref<IntervalTimer> DimissTime;
  // The combo number init made or took.
  engine::Ref<ComboTxt> Number;
  // Engine clock at the start of the current animation; 0 = not started.
  double tmp_time = 0;
  float InTimes = 0.3f;
  float In_scale = 3;
  float OutTimes = 0.1f;
  float Out_scale = 0.2f;

 private:
  // The number of the last use, for init to take.
  engine::Ref<engine::SceneObject> keptNumber;
};
