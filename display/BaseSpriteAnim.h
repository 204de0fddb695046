#pragma once
#include "display/BaseSprite.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Value.h"

// An idle animation for as long as the object lives, stepped by the enter-frame callback and
// linear in engine time: a bob up and down (type 1), a scale pulse (type 3) or a periodic shake
// (type 4), with a rest between cycles; it can pause at the end of a cycle and resume.
class BaseSpriteAnim : public BaseSprite {
 public:
  // Names the object "BaseSprite<Base_Id>", reads the set-up table ("Type" and that type's keys)
  // and starts the animation; an unknown type leaves the object still.
  void init(const engine::ParamsPtr& Para);
  // One step of the animation of Anim_Type; called by name from the enter-frame callback.
  void UpdateAnimhandle();
  // Asks for a pause at the end of the current cycle (the next step for a shake).
  void PauseAnim();
  // Ends a pause; a real pause restarts the cycle after at least CenterPaused seconds.
  void ResumeAnim();
  // Do nothing.
  void PauseEffect() {}
  void ResumeEffect() {}

  // Puts Base_Id back to 0 (tests start clean).
  static void Reset() { Base_Id = 0; }
  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  static int Base_Id;
  int Anim_Type = 1;
  float Source_Loc_Y = 0;
  float Source_Loc_Scale = 0;
  float S_UpDis = 0;
  float S_DownDis = 0;
  float UpDis = 0.08f;
  float DownDis = 0.08f;
  float UpTime = 0.8f;
  float DownTime = 0.8f;
  float ScaleBig = 0.1f;
  float ScaleSmall = 0.08f;
  float BigTime = 0.4f;
  float SmallTime = 0.3f;
  int RanPos = 0;
  int Move_Direct = 0;
  // Engine clock at the start of the current phase; 0 while the phase clock has not started.
  double tmp_time = 0;
  float StartDelay = 0;
  float CenterPaused = 0;
  bool isPause = false;
  bool RealPause = false;

 private:
  // The time into the current phase, or a negative value when this step only ran the clock
  // (started it or waited out StartDelay).
  double PhaseTime();
  // The end of a bob or pulse cycle: pause when asked, else rest CenterPaused seconds.
  void EndCycle();
  void MoveUpAndDown();
  void ScaleAnim();
  void ShakeHandle();
  void SetLocalY(float y);
  void SetScale(float s);
};
