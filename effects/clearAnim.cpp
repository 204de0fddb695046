/*
 * Start schedules the object's end through a Ref, checked again when the delay is over.
 */
#include "effects/clearAnim.h"

#include "engine/core/SceneObject.h"

void clearAnim::Start() {
  engine::Ref<engine::SceneObject> self(&gameObject());
  StartRoutine("Dispose", kLifeTime, [self] {
    if (engine::SceneObject* o = self.get()) o->Destroy();
  });
}
