#pragma once
#include <memory>
#include <vector>

#include "display/Sprite.h"
#include "effects/EffectPool.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class Star_Small;

// The hint's star ring: sixteen small stars spiral in towards the effect's centre while a centre
// star fades in, then the centre fades out and the effect removes itself. The creator places it,
// parents it and gives it the "Effect" sorting layer before init.
class Effect_StarRadius : public Sprite, public Pooled {
 public:
  Effect_StarRadius() { DalayTime = 0.03f; }

  // Starts the ring: a fresh NameTable and the begin steps every 0.03 s.
  void init();
  // One step of the spiral; hands over to UpdateEffectEnd when the ring has closed in.
  void UpdateEffectBegin();
  // One step of the centre's fade-out; disposes of the effect once it is invisible.
  void UpdateEffectEnd();
  // Drops NameTable and destroys the effect with its stars (at the end of the frame); a ring from a
  // pool goes back to it with its stars instead.
  void Dispose();
  // Back to the state of a new ring, before it is placed and started: its stars wait outside the
  // tree and are taken again, in the order they were made, where a new ring would make them.
  void Reuse();

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template StarObj;
  float radius = 1.8f;
  float angle = 0;
  float step = 0.03f;
  // The ring stars by name, "obj_1" to "obj_16".
  engine::ParamsPtr NameTable;
  engine::Ref<Star_Small> center;

 private:
  engine::SceneObject* MakeStar();
  // The stars of the last use, out of the tree, in the order they were made.
  std::vector<std::unique_ptr<engine::SceneObject>> keptStars_;
  size_t nextKept_ = 0;
};
