#pragma once
#include "display/Sprite.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class IntervalTimer;

// The row blast: for 0.4 s a flash stretches along a row (or a column) with a slight overshoot,
// fades over its last 40 % and throws one spark a step that drifts outwards; then it removes
// itself while its sparks live on. The creator places it.
class Effect_RowBomb : public Sprite {
 public:
  // Direct 1 along a row, 2 along a column; starts the blast.
  void init(int Direct);
  // The blast timer's update call with its "Percent".
  void OnMoveFonting(const engine::ParamsPtr& Para);
  // The blast timer's completion call: Dispose.
  void OnMoveFontComplete(const engine::ParamsPtr& Para);
  // The back curve with overshoot 1 from start to end at value in [0, 1].
  static float easeOutBack(float start, float end, float value);
  // A spark at world (tmp_x, tmp_y, 0) drifting along the blast's axis by pow_add. It is made
  // under the blast's parent, so it outlives the blast; none with reduced motion.
  void CreateDisStar(float tmp_x, float tmp_y, float pow_add);
  // Destroys the flash and the blast (at the end of the frame).
  void Dispose();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template StarDis_link;
  engine::Template TimerLink;
  engine::Template RowBomb_BG_link;
  engine::Ref<IntervalTimer> moving2;
  engine::Ref<Sprite> RowBomb_BG_Obj;
  float MaxScaleX = 2;
  float MaxScaleY = 1.2f;
  float InitScaleX = 0.5f;
  float InitScaleY = 1;
  int Bomb_direct = 1;
};
