/*
 * A delayed routine destroys the object after kLifeTime, if its Ref still resolves.
 */
#include "effects/RemoveExplision.h"

#include "engine/core/SceneObject.h"

void RemoveExplision::Start() {
  engine::Ref<engine::SceneObject> self(&gameObject());
  StartRoutine("Dispose", kLifeTime, [self] {
    if (engine::SceneObject* o = self.get()) o->Destroy();
  });
}
