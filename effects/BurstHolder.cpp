#include "effects/BurstHolder.h"

#include "engine/core/SceneObject.h"

void BurstHolder::Start() {
  // A routine runs only while its component lives, and with it the object.
  StartRoutine("Dispose", life_, [this] { ParkOrDestroy(gameObject()); });
}

void BurstHolder::Reuse() { PlaceAsNew(gameObject()); }
