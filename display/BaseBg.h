#pragma once
#include "display/Sprite.h"
#include "engine/core/MethodTable.h"

// The base of the board tile: a one-off hop (type 1) or an endless scale pulse (type 3), stepped
// every 0.008 s and linear in engine time; stopping puts the rest position or scale back.
class BaseBg : public Sprite {
 public:
  // Stops a running animation, records the rest value anew and starts the given one; another
  // type leaves the object still.
  void runAnim(int type);
  // Ends a running animation and puts the rest scale (pulse) or rest y (hop) back.
  void StopAnim();
  // One step of the animation of Anim_Type; called by name from the enter-frame callback.
  void UpdateAnimhandle();
  // Do nothing.
  void PauseEffect() {}
  void ResumeEffect() {}
  // Sprite::Dispose.
  void Dispose() { Sprite::Dispose(); }

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  int Anim_Type = 1;
  bool isAnim = false;
  float Source_Loc_Y = 0;
  float Source_Loc_Scale = 0;
  float UpDis = 0.12f;
  float UpTime = 0.15f;
  float ScaleBig = 0.05f;
  float ScaleSmall = 0.22f;
  float BigTime = 0.2f;
  float SmallTime = 0.5f;
  int Move_Direct = 0;
  // Engine clock at the start of the current phase; 0 while the phase clock has not started.
  double tmp_time = 0;

 private:
  // The time into the current phase, or a negative value when this step only started the clock.
  double PhaseTime();
  void MoveUpAndDown();
  void ScaleAnim();
};
