/*
 * Raises the number by the screen fit's clip_height, then shows it through ShowOnKeptCounter,
 * which can reuse existing digits.
 */
#include "effects/ComboTxt.h"

#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "effects/EffectPool.h"

void ComboTxt::init(int Num) {
  // The shift adds to the present position, so the object must be placed afresh before each init.
  MoveBy(&gameObject(), ScreenAdaptation::clip_height);
  if (GameScoreScript* txt = Txt.get()) ShowOnKeptCounter(*txt, Num);
}

void ComboTxt::MoveBy(engine::SceneObject* Obj, float byNum) {
  if (!Obj) return;
  engine::Vec3 p = Obj->position();
  p.y += byNum;
  Obj->SetPosition(p);
}
