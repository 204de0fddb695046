/*
 * Shifts a scene object vertically by reading its position, adding to y and writing it back; null
 * is ignored.
 */
#include "display/AdapteInterface.h"

void AdapteInterface::MoveBy(engine::SceneObject* Obj, float byNum) {
  if (!Obj) return;
  engine::Vec3 p = Obj->position();
  p.y += byNum;
  Obj->SetPosition(p);
}

void AdapteInterface::MoveLocalBy(engine::SceneObject* Obj, float byNum) {
  if (!Obj) return;
  engine::Vec3 p = Obj->localPosition();
  p.y += byNum;
  Obj->SetLocalPosition(p);
}
