#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

// Keeps the objects of a short-lived effect once they are done and hands them out again, so a
// flying score does not make and destroy its tree of digits every time. A kept object is
// inactive; taken again it is made the newest child of its parent, so it draws, updates and is
// listed as a new one would be. The effect resets its own state on reuse.
class EffectPool {
 public:
  using Parking = std::vector<engine::Ref<engine::SceneObject>>;

  // An object of the template under parent: a kept one (fresh false) or a new one.
  engine::SceneObject* Take(const engine::Template& t, engine::SceneObject* parent, bool& fresh);
  // What the effect keeps to give itself back; it may outlive the pool.
  std::weak_ptr<Parking> parking() const { return parked_; }
  // Objects kept now.
  size_t kept() const;

  // Gives the object back through a parking: true when it was taken (the object is inactive
  // now), false when the pool is gone and the object is to be destroyed as before.
  static bool Park(const std::weak_ptr<Parking>& parking, engine::SceneObject& o);

 private:
  std::shared_ptr<Parking> parked_ = std::make_shared<Parking>();
};
