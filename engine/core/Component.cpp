/*
 * Works out whether a component is active from its own flags and its object's, and packs routines
 * into records that the scene keeps and runs. Routines need an attached owner, since the scene is
 * reached through it.
 */
#include "engine/core/Component.h"

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const {
  // owner_ is tested before it is used, so an unattached component answers false.
  return enabled_ && !destroyPending_ && owner_ && !owner_->destroyPending() &&
         owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->NotifyActivation();
}

void Component::StartRoutine(const std::string& name, double seconds, std::function<void()> fn) {
  Scene::Routine r;
  r.owner = this;
  r.name = name;
  r.wakeAt = Clock::Now() + seconds;
  r.fn = std::move(fn);
  // The scene skips a routine during its startFrame, so even zero seconds waits for a later frame.
  r.startFrame = Clock::Frame();
  scene().AddRoutine(std::move(r));
}

void Component::StartRoutineUntil(const std::string& name, std::function<bool()> ready,
                                  std::function<void()> fn) {
  Scene::Routine r;
  r.owner = this;
  r.name = name;
  // With ready set, the scene asks it and ignores wakeAt.
  r.ready = std::move(ready);
  r.fn = std::move(fn);
  r.startFrame = Clock::Frame();
  scene().AddRoutine(std::move(r));
}

void Component::StopRoutine(const std::string& name) { scene().StopRoutines(this, &name); }
void Component::StopAllRoutines() { scene().StopRoutines(this, nullptr); }

}  // namespace engine
