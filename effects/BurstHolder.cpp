#include "effects/BurstHolder.h"

#include "engine/core/SceneObject.h"

void BurstHolder::Start() {
  // A routine runs only while its component lives, and with it the object.
  StartRoutine("Dispose", life_, [this] { ParkOrDestroy(gameObject()); });
}

void BurstHolder::Reuse() {
  engine::SceneObject& o = gameObject();
  o.SetLocalPosition({0, 0, 0});
  o.SetLocalScale({1, 1, 1});
  o.SetLocalRotation(0);
}
