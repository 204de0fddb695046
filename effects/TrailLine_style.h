#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

// The trail object of a link trail: it carries the head picture (which leaves the trail behind
// it) and outlives the trail's flight by half a second so the trail can fade.
class TrailLine_style : public engine::Component {
 public:
  // Creates the head from TrailHead_link as a child.
  void init();
  // Moves the trail object to world (pox, poy, 0).
  void ChangePos(float pox, float poy);
  // Turns the head to the world rotation (0, 0, angle) degrees.
  void SetHeadEulerAngles(float angle);
  // Starts Dispose: the head and the trail object go 0.5 s later.
  void ReadyToDispose();
  // Waits 0.5 s, then destroys the head and the trail object.
  void Dispose();
  // A spark at world (tmp_x, tmp_y, 0) drifting along y by pow_add, made beside the trail object
  // so it lives on after it; none with reduced motion.
  void CreateDisStar(float tmp_x, float tmp_y, float pow_add);

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  engine::Template StarDis_link;
  engine::Template TrailHead_link;
  engine::Ref<engine::SceneObject> TrailHeadObj;
};
