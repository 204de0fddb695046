#pragma once
#include <vector>

#include "display/Sprite.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

// A spark: a picture that spins, shrinks and drifts along one axis until it is too small to see,
// then removes itself. The creator places it; init reads the spark table ("Type" required,
// "ShowPer", "power_direct" with "power_add", "Scale_begin", "Scale_Cha").
class Effect_starDis : public Sprite {
 public:
  // Set-up from the spark table. A "Type" that is missing or does not index Bg, a random drop
  // (an integer in [0, 10) at most "ShowPer") and reduced motion end the spark at once.
  void init(const engine::ParamsPtr& Para);
  // One step: drift, turn and shrink; disposes of the spark once its scale is below 0.01.
  void UpdateEffectBegin();
  // Sprite::Dispose: removed with its picture at the end of the frame.
  void Dispose();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  float pos_tmp = 0;
  float Rot = 0;
  float Rot_add = 12;
  float Scale = 1;
  float Scale_add = 0.04f;
  float pos_add = -0.04f;
  std::vector<engine::Template> Bg;
  engine::Ref<engine::SceneObject> BG;
  int power_direct = 1;
};
