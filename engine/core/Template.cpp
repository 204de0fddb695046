/*
 * Runs a template's builder and delivers the OnEnable calls held back meanwhile, once the
 * outermost build has returned.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject* Template::Instantiate(SceneObject* parent) const {
  Scene* scene = parent ? &parent->scene() : Scene::Current();
  if (!build_ || !scene) {
    Log::Write("Template: cannot instantiate \"" + name_ + "\"" +
               (build_ ? " without a scene" : ": empty"));
    return nullptr;
  }
  ++scene->building_;
  SceneObject* root = build_(*scene, parent);
  --scene->building_;
  // A builder may instantiate other templates; those inner calls see a count above 0 and leave the
  // queue to the outermost one.
  if (scene->building_ == 0) {
    std::vector<Ref<Component>> pending;
    // Swapped out first, because an OnEnable may instantiate again and work through the queue
    // itself.
    pending.swap(scene->pendingEnable_);
    for (auto& ref : pending) {
      Component* c = ref.get();
      if (c && !c->enabledNotified_ && c->isActiveAndEnabled()) {
        c->enabledNotified_ = true;
        c->OnEnable();
      }
    }
  }
  return root;
}

SceneObject* Template::Instantiate(SceneObject* parent, Vec3 worldPosition) const {
  SceneObject* root = Instantiate(parent);
  // OnEnable has normally run by now, so it saw the builder's position.
  if (root) root->SetPosition(worldPosition);
  return root;
}

}  // namespace engine
